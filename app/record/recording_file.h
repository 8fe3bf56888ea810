#pragma once
#include "platform/db.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Keeps a connection on the file that its connection string names, when that
// file is replaced (vextral-initdb --replace, or a user who moves it away and
// puts a new one in its place), removed, or missing at start. Without it the
// connection would go on writing into a file that no path names any more,
// and every later record would be lost.
//
// A file is known by its device and inode. A missing file is made, as
// vextral-initdb makes it; a path that names something else (a directory, a
// FIFO, a device) is left alone. A change is said once on standard error;
// the connection is then closed and opened on the file at the path.
class RecordingFile {
public:
    explicit RecordingFile(std::string_view connectionString);

    // Makes the file when the path names nothing, and says so: that it
    // `what` ("was missing", "was removed") and is made anew.
    void makeIfMissing(const char* what);
    // Opens the connection (making the file first when it is missing) and
    // notes which file it has open.
    void open(DbConnection& connection);
    // Follows the path when it no longer names the file that the connection
    // has open; one stat() when nothing changed.
    void check(DbConnection& connection);

    // A few words on why nothing can be recorded at the path: empty while
    // it names a file, or while the fault lies in the file itself.
    std::string_view pathFault() const { return pathFault_; }

private:
    struct FileId {
        dev_t device;
        ino_t inode;
        bool operator==(const FileId&) const = default;
    };
    static std::optional<FileId> idOf(const std::filesystem::path& file);

    void close(DbConnection& connection);
    void say(const std::string& what) const;

    std::string connectionString_;
    std::string dataSource_;
    std::optional<std::filesystem::path> path_;
    std::optional<FileId> seen_; // the file at the path when last looked at
    std::string pathFault_;
    std::string madeFault_; // why the file could not be made, as last said
};
