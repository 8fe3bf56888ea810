// The export's output files, never one of the recording database's own: the
// database, its write-ahead log, its shared memory or its rollback journal.
// Files are compared, not names: a path that reaches one of them through a
// link, or a hard link to one, is refused, and so is a path that would make
// one of them (a log that does not exist yet, by any name that resolves to
// its place).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace exporter {

// Why `path` may not be written: it is one of the files of `database`, or
// would make one; empty when it may.
std::optional<std::string> whyRefused(const std::string& path,
                                      const std::filesystem::path& database);

// Opens `path` for writing, emptied, when it is none of the files of
// `database`; else -1 with the reason in `why`. Nothing is made or emptied
// before the file is known.
int openOutput(const std::string& path, const std::filesystem::path& database, std::string& why);

// Whether an open descriptor (standard output) is one of the files of
// `database`: the reason, else empty.
std::optional<std::string> databaseFileOf(int fd, const std::filesystem::path& database);

} // namespace exporter
