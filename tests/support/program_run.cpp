/*
 * Runs a program to its end with standard input from /dev/null and its two outputs in files of a
 * temporary directory. It returns the exit status and both outputs as text.
 */
#include "program_run.h"

#include "temp_dir.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args)
{
    // Files, not pipes: a program that says much never waits for the reader.
    TempDir dir;
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    // argv[0] is the program path itself, which posix_spawn uses as given, without a PATH search.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ProgramRun run;
    pid_t pid = 0;
    int status = 0;
    // The status stays -1 when the spawn or the wait fails or the child ends by a signal. The
    // outputs are still read, and a file that was never made reads as empty.
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    posix_spawn_file_actions_destroy(&files);
    run.out = contents(out);
    run.err = contents(err);
    return run;
}
