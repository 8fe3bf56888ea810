#pragma once
// The one routine that makes a recording database (its tables are
// platform/db_schema.h's): vextral-initdb runs it, and so does the station
// when its file is missing. What a path names when it is no such file is told here too, so
// that both say it alike.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What stands at a path, links followed.
enum class PathKind {
    Missing,
    File, // a regular file
    Directory,
    Fifo,
    CharDevice,
    BlockDevice,
    Socket,
    LinkLoop,
    DanglingLink,
    Unreachable, // a folder on the way cannot be read, or is a file
};
PathKind pathKind(const std::filesystem::path& path);
// "a directory", "a FIFO", ...: what stands at a path that names no regular
// file; empty for Missing and File.
std::string_view pathKindText(PathKind kind);

struct MadeDatabase {
    bool made = false;
    std::string error;   // when not made: "PATH: why", for one line of the caller's
    bool exists = false; // not made because a file of that name is there
    // Write-ahead log, shared memory and journal of an earlier file of that
    // name, removed before the new file took the name.
    std::vector<std::filesystem::path> removed;
};

// Makes the recording database at `path`, its folders included: the three
// tables with their columns in order, sl_void's one row of zeros, the ring
// tables' time index, in WAL mode. The file is made beside the path and put
// in place whole, so nobody ever sees half a database. An existing file is
// left alone unless `replace`; a path that names anything but a regular file
// or nothing is refused. A log, shared memory or journal at the name belongs
// to the file that had it before (a connection may still use them, and a new
// file would take them for its own), so they are removed first.
MadeDatabase makeRecordingDatabase(const std::filesystem::path& path, bool replace);
