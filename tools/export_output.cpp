#include "export_output.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exporter {

namespace {

namespace fs = std::filesystem;

struct Companion {
    const char* suffix;
    const char* what;
};

// The files SQLite keeps beside a database, named after it.
constexpr std::array<Companion, 4> kCompanions{{
    {"", "the recording database"},
    {"-wal", "the recording database's write-ahead log"},
    {"-shm", "the recording database's shared memory"},
    {"-journal", "the recording database's rollback journal"},
}};

// Links followed this often at most, as the system follows them.
constexpr int kMostLinks = 40;

// Where a path leads once the links of its last part are followed: the
// folder (device and inode) and the name in it; empty when the folder does
// not exist.
struct Place {
    dev_t device;
    ino_t inode;
    std::string name;
    bool operator==(const Place&) const = default;
};

std::optional<Place> placeOf(fs::path path)
{
    for (int i = 0; i < kMostLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    struct stat s {};
    if (stat(folder.c_str(), &s) != 0) return std::nullopt;
    return Place{s.st_dev, s.st_ino, path.filename().string()};
}

// The companion of `database` that `matches` finds, by the database's path
// as given and as its links resolve (SQLite names the log after the file
// its links lead to).
template <class Match>
std::optional<std::string> findCompanion(const fs::path& database, Match matches)
{
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(database, ec);
    for (const fs::path& base : {database, ec ? database : resolved})
        for (const Companion& c : kCompanions)
            if (matches(fs::path(base.string() + c.suffix))) return std::string(c.what);
    return std::nullopt;
}

std::optional<std::string> sameFileAs(const struct stat& out, const fs::path& database)
{
    return findCompanion(database, [&](const fs::path& file) {
        struct stat s {};
        return stat(file.c_str(), &s) == 0 && s.st_dev == out.st_dev && s.st_ino == out.st_ino;
    });
}

std::string refused(const std::string& path, const std::string& what)
{
    return path + " is " + what + "; it is only read";
}

} // namespace

std::optional<std::string> databaseFileOf(int fd, const fs::path& database)
{
    struct stat s {};
    if (fstat(fd, &s) != 0) return std::nullopt;
    return sameFileAs(s, database);
}

std::optional<std::string> whyRefused(const std::string& path, const fs::path& database)
{
    const auto refusal = [&](const std::string& what) { return refused(path, what); };
    const auto place = placeOf(path);
    const auto named = findCompanion(
        database, [&](const fs::path& file) { return place && placeOf(file) == place; });
    if (named) return refusal(*named);
    struct stat s {};
    if (stat(path.c_str(), &s) != 0) return std::nullopt;
    if (const auto same = sameFileAs(s, database)) return refusal(*same);
    return std::nullopt;
}

int openOutput(const std::string& path, const fs::path& database, std::string& why)
{
    if (const auto reason = whyRefused(path, database)) {
        why = *reason;
        return -1;
    }
    // Opened without emptying it, so that a file that has become one of the
    // database's since it was looked at is left as it is.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = path + ": cannot write: " + std::strerror(errno);
        return -1;
    }
    if (const auto what = databaseFileOf(fd, database)) {
        ::close(fd);
        why = refused(path, *what);
        return -1;
    }
    struct stat s {};
    if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && ftruncate(fd, 0) != 0) {
        why = path + ": cannot write: " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace exporter
