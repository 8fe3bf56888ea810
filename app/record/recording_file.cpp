#include "record/recording_file.h"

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
}

std::optional<RecordingFile::FileId> RecordingFile::idOf(const std::filesystem::path& file)
{
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

void RecordingFile::open(DbConnection& connection)
{
    connection.open(connectionString_);
    if (path_) seen_ = idOf(*path_);
}

void RecordingFile::check(DbConnection& connection)
{
    if (!path_) return;
    const auto now = idOf(*path_);
    if (now != seen_) {
        say(!now     ? "was removed; recording goes on once vextral-initdb makes it anew"
            : !seen_ ? "is there now; recording begins"
                     : "was replaced by another file; recording goes on in the new one");
        close(connection);
        seen_ = now;
    }
    if (now && !connection.isOpen()) open(connection);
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

void RecordingFile::say(const char* what) const
{
    std::fprintf(stderr, "vextral: recording database %s: the file %s %s\n", dataSource_.c_str(),
                 path_->c_str(), what);
}
