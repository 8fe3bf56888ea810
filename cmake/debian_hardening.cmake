# The hardening flags of dpkg-buildflags alone: its optimisation and debug flags are left to the
# build type, its reproducibility flags to the package build.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# The words dpkg-buildflags gives for `flag` (CPPFLAGS, CXXFLAGS, CFLAGS, LDFLAGS) into `out`.
function(debian_hardening_flags flag out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            "DEB_${flag}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${flag}
    OUTPUT_VARIABLE words OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(words UNIX_COMMAND "${words}")
  set(${out} ${words} PARENT_SCOPE)
endfunction()

debian_hardening_flags(CPPFLAGS cpp_flags)
debian_hardening_flags(CFLAGS c_flags)
debian_hardening_flags(CXXFLAGS cxx_flags)
debian_hardening_flags(LDFLAGS ld_flags)
add_compile_options(${cpp_flags} "$<$<COMPILE_LANGUAGE:C>:${c_flags}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${cxx_flags}>")
add_link_options(${ld_flags})
message(STATUS "Debian hardening: ${cpp_flags} ${cxx_flags} ${ld_flags}")
