// vextral-initdb: creates the recording database that the station writes its
// records into. The station makes it the same way when it finds none.
#include "platform/db_make.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Prints to `out`; the exit code is 2 for misuse on stderr and 0 for --help on stdout.
int usage(std::FILE* out = stderr)
{
    std::fprintf(out, "usage: vextral-initdb [--replace] PATH\n"
                      "Creates the recording database PATH (and its folders). An existing\n"
                      "file is left alone unless --replace is given.\n");
    return out == stderr ? 2 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool replace = false;
    fs::path path;
    // Accepts one --replace and one path; a second of either, an empty argument or any other dash
    // option stops with usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return usage(stdout);
        if (std::strcmp(argv[i], "--version") == 0)
            return std::puts("vextral-initdb " VEXTRAL_VERSION) < 0;
        if (std::strcmp(argv[i], "--replace") == 0 && !replace)
            replace = true;
        else if (path.empty() && argv[i][0] != '\0' && argv[i][0] != '-')
            path = argv[i];
        else
            return usage();
    }
    if (path.empty()) return usage();

    const MadeDatabase made = makeRecordingDatabase(path, replace);
    // Names what left the companion files removed beside the path.
    const char* whose = replace ? "the file replaced" : "a removed database file";
    for (const fs::path& companion : made.removed)
        std::printf("vextral-initdb: removed %s, left by %s\n", companion.c_str(), whose);
    // Reports the failure; when the file already exists, the message adds the hint about --replace
    // and that its records would be lost.
    if (!made.made)
        std::fprintf(stderr, "vextral-initdb: %s%s\n", made.error.c_str(),
                     made.exists ? "; --replace makes it anew, and its records are lost" : "");
    // Exit status 0 when the database was made, else 1.
    return made.made ? 0 : 1;
}
