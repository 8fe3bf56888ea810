# Run by CPack on the package it made. CPack gives a package with any library below /usr/lib a
# postinst and a postrm that call ldconfig; liblinkra.so lies in the package's private folder,
# which the dynamic linker never searches, and the station loads it by its path. The package
# has no other maintainer scripts, so those two are taken out again.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  foreach(script ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
    if(EXISTS ${script})
      file(STRINGS ${script} calls REGEX "ldconfig")
      if(NOT calls)
        message(FATAL_ERROR "${script} does more than CPack's ldconfig call: keep it")
      endif()
      file(REMOVE ${script})
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${deb} OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
