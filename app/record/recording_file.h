#pragma once
#include "platform/db.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Keeps a connection on the file that its connection string names, when that
// file is replaced (vextral-initdb --replace, or a user who moves it away and
// puts a new one in its place), removed, or missing at start and made later.
// Without it the connection would go on writing into a file that no path
// names any more, and every later record would be lost.
//
// A file is known by its device and inode. A change is said once on standard
// error; the connection is then closed and opened on the file at the path, if
// there is one. Nothing is created here: the file comes from vextral-initdb.
class RecordingFile {
public:
    explicit RecordingFile(std::string_view connectionString);

    // Opens the connection and notes which file it has open.
    void open(DbConnection& connection);
    // Follows the path when it no longer names the file that the connection
    // has open; one stat() when nothing changed.
    void check(DbConnection& connection);

private:
    struct FileId {
        dev_t device;
        ino_t inode;
        bool operator==(const FileId&) const = default;
    };
    static std::optional<FileId> idOf(const std::filesystem::path& file);

    void close(DbConnection& connection);
    void say(const char* what) const;

    std::string connectionString_;
    std::string dataSource_;
    std::optional<std::filesystem::path> path_;
    std::optional<FileId> seen_; // the file at the path when last looked at
};
