#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The value of the key `key` (case-insensitive) in an OLE DB style connection
// string "Key=Value;Key=Value", blanks around keys and values trimmed; empty
// when the key is missing.
std::string connectionStringValue(std::string_view connection, std::string_view key);

// The folder under which drive letter folders stand: $VEXTRAL_DRIVES, else
// $XDG_DATA_HOME/vextral/drives, else ~/.local/share/vextral/drives. Empty when
// none of these variables is set.
std::filesystem::path drivesFolder();

// Maps a Windows path such as "d:\Pvlog\Rdatabj.mdb" onto this machine:
// <drives folder>/d/Pvlog/Rdatabj.mdb. Fails, with the reason in `why`, for a
// path without a drive letter and for one that would leave the drive folder.
std::optional<std::filesystem::path> mapWindowsPath(std::string_view windowsPath, std::string& why);
