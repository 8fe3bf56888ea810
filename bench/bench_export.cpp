// vextral-export as it is run: the program itself on a ring of 1000 and of a
// full 65500 one-second records, the CSV streamed to /dev/null and the chart
// drawn into a PNG. Time is the program's whole run; peak_rss_MB its peak
// resident memory, which should stay the same for any number of rows.
#include "record/recording.h"
#include "temp_db.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
    double seconds = 0;
    double peakMb = 0;
    bool ok = false;
};

// VmHWM of a process, in MB: the peak of its own memory since its exec,
// which the rusage of a spawned child does not give (it counts the memory
// of the process it was forked from, too).
double peakOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// Runs vextral-export with `args`, its output to /dev/null, and reads its
// peak memory when it stops on its way out.
Run runExport(std::vector<std::string> args)
{
    args.insert(args.begin(), VEXTRAL_EXPORT_PATH);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2); // a skipped record is said there
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(VEXTRAL_EXPORT_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0); // stopped at its exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) run.peakMb = peakOf(pid);
        const int signal = WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP ? WSTOPSIG(status) : 0;
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal)));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Runs the export on `db` with `extra` for each iteration; its peak memory.
double runEach(benchmark::State& state, const TempDb& db, const std::vector<std::string>& extra)
{
    std::vector<std::string> args{"--db", db.file().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    double peak = 0;
    for (auto _ : state) {
        const Run run = runExport(args);
        if (!run.ok) {
            state.SkipWithError("vextral-export failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMb);
    }
    return peak;
}

// A ring of state.range(0) one-second records; `extra` names the output.
void exportRing(benchmark::State& state, const std::vector<std::string>& extra)
{
    TempDb db;
    db.fillRing("pv_data", 1, int(state.range(0)), {QDate(2024, 5, 17), QTime(6, 0, 0)}, 1);
    state.counters["peak_rss_MB"] = runEach(state, db, extra);
    state.counters["rows"] = double(state.range(0));
}

void BM_ExportCsv(benchmark::State& state)
{
    exportRing(state, {"--csv", "-"});
}

void BM_ExportPng(benchmark::State& state)
{
    TempDir out;
    exportRing(state, {"--png", (out / "chart.png").string()});
}

// The widest span there is: two records, of 1 January 1900 and of 31
// December 9999 (and one of an absurd date, skipped), and the whole range of
// the years asked for. The chart's labels and the time it takes stay those
// of any other chart.
void exportWideSpan(benchmark::State& state, std::vector<std::string> extra)
{
    TempDb db;
    db.exec("insert into pv_data values (1, 2, 0, 1, 2, 3, 0, 0, 0, 0, 0)");
    db.exec("insert into pv_data values (2, 2958465, 0.5, 1, 2, 3, 0, 0, 0, 0, 0)");
    db.exec("insert into pv_data values (3, 1e300, 0.5, 1, 2, 3, 0, 0, 0, 0, 0)");
    db.exec("update sl_void set w_cur = 3, w_cur2 = 3");
    TempDir out;
    extra.insert(extra.end(), {"--png", (out / "chart.png").string()});
    runEach(state, db, extra);
}

void BM_ExportWideSpanPng(benchmark::State& state)
{
    exportWideSpan(state, {});
}

void BM_ExportWholeYearsRangePng(benchmark::State& state)
{
    exportWideSpan(state, {"--from", "1900-01-01", "--to", "9999-12-31 23:59:59", "--csv", "-"});
}

BENCHMARK(BM_ExportCsv)->Arg(1000)->Arg(ID_RING)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng)->Arg(1000)->Arg(ID_RING)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWideSpanPng)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWholeYearsRangePng)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
