/*
 * Turns the simulator's command line into Options, or reports on standard error and yields
 * nothing. getopt_long accepts only long options; numeric ones are checked against a table of
 * ranges and stored by each entry's own function, and parity is matched by name. readFaults runs
 * the same parser on the words of a fault file and accepts the result only when nothing but the
 * fault fields differs from the defaults. printUsage writes the help text.
 */
#include "options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sim {

namespace {

// The ids start at 256 so that none equals a character that getopt_long can return, such as '?'.
enum Option {
    Link = 256,
    Device,
    Slave,
    Baud,
    Parity,
    LineDelay,
    Step,
    Seed,
    Silent,
    BadCrc,
    FaultFile,
    Exception,
    Slow,
    Help,
    Version
};

// getopt_long stops at the all-zero entry; with a null flag pointer it returns each entry's id.
const option kOptions[] = {
    {"link", required_argument, nullptr, Link},
    {"device", required_argument, nullptr, Device},
    {"slave", required_argument, nullptr, Slave},
    {"baud", required_argument, nullptr, Baud},
    {"parity", required_argument, nullptr, Parity},
    {"line-delay", no_argument, nullptr, LineDelay},
    {"step", required_argument, nullptr, Step},
    {"seed", required_argument, nullptr, Seed},
    {"silent", no_argument, nullptr, Silent},
    {"bad-crc", required_argument, nullptr, BadCrc},
    {"fault-file", required_argument, nullptr, FaultFile},
    {"exception", required_argument, nullptr, Exception},
    {"slow", required_argument, nullptr, Slow},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// The whole text as a decimal number in lo..hi, else nothing.
std::optional<long long> number(const char* text, long long lo, long long hi)
{
    // errno is cleared first because strtoll sets it only on a range error. The whole text must be
    // a number: "12x" stops at 'x' and "" leaves end at text, so both are refused, and "248" is
    // refused for --slave because it is above 247.
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return std::nullopt;
    return v;
}

// One numeric option: its getopt id, its name for the message, its inclusive bounds, and the
// function that stores the checked value.
struct NumberOption {
    int id;
    const char* name;
    long long lo, hi;
    void (*store)(Options&, long long);
};

// The seed may go up to 4294967295, the largest uint32_t, so its cast keeps the value; the other
// bounds fit in int.
const NumberOption kNumbers[] = {
    {Slave, "--slave", 1, 247, [](Options& o, long long v) { o.slave = static_cast<int>(v); }},
    {Baud, "--baud", 50, 4000000, [](Options& o, long long v) { o.baud = static_cast<int>(v); }},
    {Step, "--step", 1, 60000, [](Options& o, long long v) { o.stepMs = static_cast<int>(v); }},
    {Seed, "--seed", 0, 4294967295LL,
     [](Options& o, long long v) { o.seed = static_cast<uint32_t>(v); }},
    {BadCrc, "--bad-crc", 1, 1000000,
     [](Options& o, long long v) { o.faults.badCrcEvery = static_cast<int>(v); }},
    {Exception, "--exception", 1, 255,
     [](Options& o, long long v) { o.faults.exceptionCode = static_cast<int>(v); }},
    {Slow, "--slow", 0, 60000,
     [](Options& o, long long v) { o.faults.slowMs = static_cast<int>(v); }},
};

// Stores a numeric option; false after saying what is wrong.
bool setNumber(Options& o, int id, const char* text)
{
    // Linear search by id; the first row with a matching id checks and stores the value.
    for (const NumberOption& n : kNumbers) {
        if (n.id != id) continue;
        auto v = number(text, n.lo, n.hi);
        if (!v) {
            std::fprintf(stderr,
                         "tz7315-sim: %s needs a whole number from %lld to %lld, not '%s'\n",
                         n.name, n.lo, n.hi, text);
            return false;
        }
        n.store(o, *v);
        return true;
    }
    return false;
}

// The names must match exactly and are case-sensitive, so "Even" is refused.
bool setParity(Options& o, const char* text)
{
    const struct {
        const char* name;
        char code;
    } parities[] = {{"none", 'N'}, {"even", 'E'}, {"odd", 'O'}};
    for (const auto& p : parities) {
        if (std::strcmp(text, p.name) == 0) {
            o.parity = p.code;
            return true;
        }
    }
    std::fprintf(stderr, "tz7315-sim: --parity is none, even or odd, not '%s'\n", text);
    return false;
}

} // namespace

void printUsage()
{
    std::fputs("usage: tz7315-sim [options]\n"
               "A simulated TZ7315 controller, a Modbus RTU slave. Without --device it serves\n"
               "a new pseudo-terminal and prints its path on standard output; every write it\n"
               "takes follows as a line such as \"write holding 3 255\" or \"write coil 1 1\".\n"
               "\n"
               "  --link PATH       also make the symbolic link PATH to the pseudo-terminal\n"
               "                    (removed at exit)\n"
               "  --device PATH     serve this serial device instead\n"
               "  --slave N         slave address, 1..247 (default 1)\n"
               "  --baud N          line rate in bit/s (default 19200)\n"
               "  --parity P        none, even or odd (default even)\n"
               "  --line-delay      hold each reply for the time its bytes take on the line\n"
               "  --step MS         milliseconds between process steps of 0.2 s (default 200)\n"
               "  --seed N          seed of the measurement noise (default 1)\n"
               "faults:\n"
               "  --silent          answer nothing\n"
               "  --bad-crc N       spoil the CRC of every Nth reply\n"
               "  --exception CODE  answer every request with this exception code\n"
               "  --slow MS         hold each reply MS milliseconds longer\n"
               "  --fault-file PATH on SIGHUP, take the faults written in PATH (as options\n"
               "                    above; empty or missing: none) in place of those in force\n"
               "  --help, --version\n",
               stdout);
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    // opterr = 0 silences getopt's own messages, so the '?' case prints the only one. Resetting
    // optind makes a second call, such as the one readFaults makes, scan its argv from the start.
    opterr = 0;
    optind = 1;
    int id;
    // The short-option string is empty, so only long forms are recognized; getopt_long also takes
    // an unambiguous prefix such as --bau.
    while ((id = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
        bool ok = true;
        switch (id) {
        case Link:
            o.link = optarg;
            break;
        case Device:
            o.device = optarg;
            break;
        case FaultFile:
            o.faultFile = optarg;
            break;
        case Parity:
            ok = setParity(o, optarg);
            break;
        case LineDelay:
            o.lineDelay = true;
            break;
        case Silent:
            o.faults.silent = true;
            break;
        case Help:
            o.help = true;
            break;
        case Version:
            o.version = true;
            break;
        // argv[optind - 1] is the word getopt_long was looking at when it rejected an option or
        // found its value missing.
        case '?':
            std::fprintf(stderr, "tz7315-sim: unknown option or missing value: %s\n",
                         argv[optind - 1]);
            ok = false;
            break;
        default:
            ok = setNumber(o, id, optarg);
            break;
        }
        // The first bad option ends parsing, so later options are not checked.
        if (!ok) return std::nullopt;
    }
    // Any leftover non-option word is refused.
    if (optind < argc) {
        std::fprintf(stderr, "tz7315-sim: unexpected argument '%s'\n", argv[optind]);
        return std::nullopt;
    }
    if (!o.link.empty() && !o.device.empty()) {
        std::fprintf(stderr,
                     "tz7315-sim: --link names a pseudo-terminal; it does not go with --device\n");
        return std::nullopt;
    }
    return o;
}

namespace {

// In words, what a file that is not a regular one is.
const char* fileKind(const struct stat& st)
{
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

// The text of the fault file: empty when there is none; nothing, said on standard error, when
// it cannot be read. Opened without blocking, so that a FIFO with no writer never holds the
// simulator; only a regular file is read.
std::optional<std::string> faultText(const std::string& path)
{
    // A missing file counts as empty text, so it sets no faults. O_NOCTTY stops a terminal named
    // here from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) return std::string();
    struct stat st {};
    // The first problem found is kept, and each later check runs only while there is none.
    const char* problem = fd < 0 ? std::strerror(errno) : nullptr;
    if (!problem && fstat(fd, &st) != 0) problem = std::strerror(errno);
    if (!problem && !S_ISREG(st.st_mode)) problem = fileKind(st);
    std::string text;
    char chunk[4096];
    ssize_t n = 0;
    // Reads until end of file; an interrupted read is retried, and any other error stops the loop.
    while (!problem && (n = ::read(fd, chunk, sizeof chunk)) != 0) {
        if (n > 0)
            text.append(chunk, static_cast<size_t>(n));
        else if (errno != EINTR)
            problem = std::strerror(errno);
    }
    if (fd >= 0) ::close(fd);
    if (!problem) return text;
    std::fprintf(stderr, "tz7315-sim: cannot take the faults of %s: %s\n", path.c_str(), problem);
    return std::nullopt;
}

} // namespace

std::optional<Faults> readFaults(const std::string& path)
{
    const std::optional<std::string> text = faultText(path);
    if (!text) return std::nullopt;
    std::istringstream file(*text);
    // The program name goes first because the parser starts at argv[1]. A file holding "--bad-crc
    // 5 --slow 100" becomes {"tz7315-sim", "--bad-crc", "5", "--slow", "100"}, with line breaks
    // treated as spaces.
    std::vector<std::string> words{"tz7315-sim"};
    words.insert(words.end(), std::istream_iterator<std::string>(file),
                 std::istream_iterator<std::string>());
    std::vector<char*> argv;
    // The pointers stay valid because words is not resized after this point.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    auto parsed = parseOptions(static_cast<int>(words.size()), argv.data());
    if (!parsed) return std::nullopt;
    // With the faults reset, any other option that was set, such as --slave 3, makes others differ
    // from a default Options, and the file is refused.
    Options others = *parsed;
    others.faults = {};
    if (!(others == Options{})) {
        std::fprintf(stderr, "tz7315-sim: %s may hold fault options only\n", path.c_str());
        return std::nullopt;
    }
    return parsed->faults;
}

} // namespace sim
