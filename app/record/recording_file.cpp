#include "record/recording_file.h"

#include "platform/db_make.h"
#include "platform/db_path.h"

#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>

RecordingFile::RecordingFile(std::string_view connectionString)
    : connectionString_(connectionString),
      dataSource_(connectionStringValue(connectionString, "Data Source"))
{
    std::string why; // the connection says it when it fails to open
    path_ = mapWindowsPath(dataSource_, why);
    if (!path_) pathFault_ = "no path for the file";
}

std::optional<RecordingFile::FileId> RecordingFile::idOf(const std::filesystem::path& file)
{
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

void RecordingFile::makeIfMissing(const char* what)
{
    if (!path_) return;
    const PathKind kind = pathKind(*path_);
    pathFault_.clear();
    if (kind == PathKind::File) return;
    if (kind != PathKind::Missing) {
        // The connection says what it found there when it tries to open it.
        pathFault_ = std::string(pathKindText(kind)) + " at its path";
        return;
    }
    const MadeDatabase made = makeRecordingDatabase(*path_, false);
    if (made.made) {
        say(std::string(what) + "; it is made anew, empty, and the records go into it");
        madeFault_.clear();
        return;
    }
    pathFault_ = "the file cannot be made";
    if (made.error != madeFault_) say(std::string(what) + " and cannot be made: " + made.error);
    madeFault_ = made.error;
}

void RecordingFile::open(DbConnection& connection)
{
    makeIfMissing("was missing");
    connection.open(connectionString_);
    if (path_) seen_ = idOf(*path_);
}

void RecordingFile::check(DbConnection& connection)
{
    if (!path_) return;
    auto now = idOf(*path_);
    if (!now) {
        if (seen_) close(connection);
        makeIfMissing(seen_ ? "was removed" : "was missing");
        now = idOf(*path_);
    } else if (now != seen_) {
        say(!seen_ ? "is there now; recording begins"
                   : "was replaced by another file; recording goes on in the new one");
        close(connection);
    }
    seen_ = now;
    // Something at the path that is no file is named by the connection, once.
    if (!connection.isOpen() && pathKind(*path_) != PathKind::Missing)
        connection.open(connectionString_);
}

// Puts the records still in the write-ahead log into the file the connection
// has open, wherever it was moved, and leaves the log at the path empty.
// SQLite does neither when it closes a connection on a file that went, and a
// full log left at the path would be laid over the new file's pages.
void RecordingFile::close(DbConnection& connection)
{
    if (connection.isOpen())
        sqlite3_wal_checkpoint_v2(connection.handle(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                  nullptr);
    connection.close();
}

void RecordingFile::say(const std::string& what) const
{
    std::fprintf(stderr, "vextral: recording database %s: the file %s %s\n", dataSource_.c_str(),
                 path_->c_str(), what.c_str());
}
