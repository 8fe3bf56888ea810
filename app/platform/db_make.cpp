/*
 * Makes a new recording database at a path and tells what kind of thing a path names.
 * makeRecordingDatabase refuses anything but a missing name or a regular file and creates the
 * parent directories. It then builds the schema in a temporary file beside the path and installs
 * that file: by link(), which never overwrites an existing name, or with `replace` by rename()
 * after removing the old file's companions. pathKind and pathKindText give the kinds and the words
 * that the error messages use.
 */
#include "platform/db_make.h"

#include "platform/db_schema.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct KindText {
    PathKind kind;
    const char* text;
};

// Missing and File have no text here, so pathKindText gives an empty view for them.
constexpr KindText kKindTexts[] = {
    {PathKind::Directory, "a directory"},
    {PathKind::Fifo, "a FIFO"},
    {PathKind::CharDevice, "a character device"},
    {PathKind::BlockDevice, "a block device"},
    {PathKind::Socket, "a socket"},
    {PathKind::LinkLoop, "a symbolic link that loops"},
    {PathKind::DanglingLink, "a symbolic link to nothing"},
    {PathKind::Unreachable, "a path that cannot be looked at"},
};

std::string failure(const fs::path& path, const std::string& why)
{
    return path.string() + ": " + why;
}

// Creates the database at `path`; the reason when it cannot.
std::string create(const fs::path& path)
{
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* error = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, std::string(schema::kCreate).c_str(), nullptr, nullptr, &error);
    std::string why;
    if (rc != SQLITE_OK) why = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    // A failing close becomes the reason only when nothing failed before it, so the first reason
    // is the one reported.
    if (sqlite3_close(db) != SQLITE_OK && why.empty()) why = "it cannot be finished";
    return why.empty() ? why : failure(path, why);
}

// Removes the companions of the file that had the name, noting each in `made`.
bool removeCompanions(const fs::path& path, MadeDatabase& made)
{
    // Companions left by the file that had the name would otherwise be taken by SQLite as the new
    // file's.
    for (const char* end : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = path.string() + end;
        std::error_code ec;
        // A companion that is not there is no error: fs::remove then returns false and leaves `ec`
        // clear.
        if (fs::remove(companion, ec)) {
            made.removed.push_back(companion);
        } else if (ec) {
            made.error = failure(companion, ec.message());
            return false;
        }
    }
    return true;
}

// Puts the new file in place: beside an existing one only with `replace`.
bool install(const fs::path& file, const fs::path& path, bool replace, MadeDatabase& made)
{
    if (!replace) {
        // Beside a missing file they can only be a removed file's.
        if (pathKind(path) == PathKind::Missing && !removeCompanions(path, made)) return false;
        // link() refuses an existing name, so a file made meanwhile is safe too.
        if (link(file.c_str(), path.c_str()) != 0) {
            // `exists` tells a name that was already taken apart from any other failure of link().
            made.exists = errno == EEXIST;
            made.error = failure(path, std::strerror(errno));
            return false;
        }
        return true;
    }
    if (!removeCompanions(path, made)) return false;
    std::error_code ec;
    fs::rename(file, path, ec);
    if (ec) made.error = failure(path, ec.message());
    return !ec;
}

} // namespace

PathKind pathKind(const fs::path& path)
{
    struct stat st {};
    // stat follows links; when it finds nothing, lstat still finding the name means a link to
    // nothing rather than a missing path.
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP) return PathKind::LinkLoop;
        if (errno != ENOENT) return PathKind::Unreachable;
        return lstat(path.c_str(), &st) == 0 ? PathKind::DanglingLink : PathKind::Missing;
    }
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (S_ISDIR(st.st_mode)) return PathKind::Directory;
    if (S_ISFIFO(st.st_mode)) return PathKind::Fifo;
    if (S_ISCHR(st.st_mode)) return PathKind::CharDevice;
    if (S_ISBLK(st.st_mode)) return PathKind::BlockDevice;
    if (S_ISSOCK(st.st_mode)) return PathKind::Socket;
    return PathKind::Unreachable;
}

std::string_view pathKindText(PathKind kind)
{
    for (const KindText& k : kKindTexts)
        if (k.kind == kind) return k.text;
    return {};
}

MadeDatabase makeRecordingDatabase(const fs::path& path, bool replace)
{
    MadeDatabase made;
    const PathKind kind = pathKind(path);
    if (kind != PathKind::Missing && kind != PathKind::File) {
        made.error = failure(path, "it is " + std::string(pathKindText(kind)) +
                                       ", not a database file; it is left as it is");
        return made;
    }
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        made.error = failure(path.parent_path(), ec.message());
        return made;
    }
    // The process id keeps two processes making the same path from sharing one temporary file; a
    // leftover of an earlier run with the same id is removed first.
    const fs::path file = path.string() + ".new-" + std::to_string(getpid());
    fs::remove(file, ec);
    made.error = create(file);
    made.made = made.error.empty() && install(file, path, replace, made);
    // After link() the temporary name is only a second name of the installed file, so removing it
    // leaves the database in place; after a failure it removes the unfinished file.
    fs::remove(file, ec);
    return made;
}
