// vextral-export on databases made by vextral-initdb and filled by the
// recorder: the CSV text, the time bounds, the errors, and an export while
// the recorder writes.
#include "export_fixture.h"

#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared so that posix_spawn hands this process's environment to the export.
extern char** environ;

namespace {

TEST_F(ExportTest, WritesAWrappedRingInItsOrderWithEmptyFieldsForValuesNotRecorded)
{
    // The newest ids are set to 65498, so the next records take 65499 and 65500 and then wrap to
    // 1, as the tick comments show.
    db.exec("update sl_void set w_cur = 65498, w_cur2 = 65498");
    load();
    setValues({1234.5f, 55.25f, 1200, -3.5f, 0.1f, 1000, 900, 3});
    tick(); // 12:00:00, id 65499
    setValues({1235.5f, 60, 1200, -3, 0.2f, 1000, 900, 3});
    tick(1000); // 12:00:01, id 65500
    // With the values lost, the record keeps its time but all eight value fields are empty.
    loseValues();
    tick(1000); // 12:00:02, id 1: the poll read nothing
    setValues({0, 0, 0, 0, 0, 0, 0, 0});
    tick(1000); // 12:00:03, id 2
    // Nulling one stored value afterwards shows that a NULL exports as an empty field, the ",," in
    // the second record.
    db.exec("update pv_data set w_op = null where w_id = 65500");

    // Without --csv the text goes to standard output with CRLF line ends and local times with
    // their offset. Rows follow time order across the wrap: 65499, 65500, 1, 2.
    const ProgramRun run = exportRecords();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "时间,PV值,输出OP,SV值,PV1值,PV2值,SV1值,SV2值,报警1\r\n"
                       "2024-05-17T12:00:00+02:00,1234.5,55.25,1200,-3.5,0.1,1000,900,3\r\n"
                       "2024-05-17T12:00:01+02:00,1235.5,,1200,-3,0.2,1000,900,3\r\n"
                       "2024-05-17T12:00:02+02:00,,,,,,,,\r\n"
                       "2024-05-17T12:00:03+02:00,0,0,0,0,0,0,0,0\r\n");

    TempDir out;
    const std::string file = (out / "records.csv").string();
    // With --csv the same bytes go to the file and standard output stays empty. The file is read
    // in binary so the CRLFs compare unchanged.
    EXPECT_EQ(exportRecords({"--csv", file}).out, "");
    std::ifstream written(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), run.out);
}

TEST_F(ExportTest, SlowRingGivesTheTenSecondRecords)
{
    load();
    setValues({500, 20, 510, 499, 12.5f, 510, 400, 0});
    // Twenty-five seconds of recording leave the slow ring one record per ten seconds: 12:00:00,
    // :10 and :20.
    run(25);
    const ProgramRun run = exportRecords({"--ring", "slow"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines(run.out), (std::vector<std::string>{
                                  kHeader,
                                  "2024-05-17T12:00:00+02:00,500,20,510,499,12.5,510,400,0",
                                  "2024-05-17T12:00:10+02:00,500,20,510,499,12.5,510,400,0",
                                  "2024-05-17T12:00:20+02:00,500,20,510,499,12.5,510,400,0",
                              }));
}

TEST_F(ExportTest, TimeBoundsAreInclusive)
{
    // Ten records, 12:00:00 to 12:00:09, ids 1 to 10, PV = id.
    db.fillRing("pv_data", 1, 10, at(12, 0, 0), 1);
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> pvs;
    } cases[] = {
        {{"--from", "2024-05-17 12:00:03", "--to", "2024-05-17 12:00:05"}, {"4", "5", "6"}},
        {{"--from", "2024-05-17 12:00:07"}, {"8", "9", "10"}},
        {{"--to", "2024-05-17 12:00"}, {"1"}},
        {{"--from", "2024-05-17 12:00:04", "--to", "2024-05-17 12:00:04"}, {"5"}},
        {{"--from", "2024-05-17 11:00", "--to", "2024-05-17 12:00:01"}, {"1", "2"}},
        {{"--from", "2024-05-17 12:00:09", "--to", "2024-05-18 00:00"}, {"10"}},
    };
    for (const auto& c : cases) {
        const ProgramRun run = exportRecords(c.args);
        EXPECT_EQ(run.status, 0) << c.args[1];
        std::vector<std::string> pvs;
        for (const std::string& line : lines(run.out))
            if (line.starts_with("2024")) pvs.push_back(line.substr(26, line.find(',', 26) - 26));
        EXPECT_EQ(pvs, c.pvs) << c.args[1];
    }
}

TEST_F(ExportTest, ARangeWithoutRecordsGivesTheHeaderAloneAndSaysSo)
{
    db.fillRing("pv_data", 1, 10, at(12, 0, 0), 1);
    // 12:00:10 lies after the last record at 12:00:09. The result is the header line alone, status
    // 0, and a note on standard error.
    const ProgramRun later = exportRecords({"--from", "2024-05-17 12:00:10"});
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.out, std::string(kHeader) + "\r\n");
    EXPECT_EQ(later.err,
              "vextral-export: no one-second records (pv_data) from 2024-05-17T12:00:10+02:00\n");

    const ProgramRun empty = exportRecords({"--ring", "slow"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, std::string(kHeader) + "\r\n");
    EXPECT_EQ(empty.err, "vextral-export: no ten-second records (lpv_wdjl) in the ring\n");
}

TEST_F(ExportTest, ABrokenRequestIsOneLineOnStandardErrorAndStatusOne)
{
    TempDir dir;
    const std::string missing = (dir / "missing.mdb").string();
    const std::string text = (dir / "notes.txt").string();
    std::ofstream(text) << "PV 100.0\n";
    const std::string bare = (dir / "bare.mdb").string();
    // The sqlite3 shell makes a real SQLite file holding another table, so opening it succeeds but
    // pv_data is missing.
    runProgram("/usr/bin/sqlite3", {bare, "create table other (x integer)"});

    // The dates are refused for an hour without minutes, 30 February, 24:00, a T separator and a
    // one-digit month.
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--db", missing}, missing + ": no such file"},
        {{"--db", text}, text + ": not a recording database (file is not a database)"},
        {{"--db", dir.path().string()},
         dir.path().string() + ": not a recording database (not a file)"},
        {{"--db", bare}, bare + ": not a recording database (no such table: pv_data)"},
        {{"--from", "2024-05-17 12"},
         "--from takes a local time YYYY-MM-DD[ HH:MM[:SS]] of the years 1900 to 9999, not "
         "'2024-05-17 12'"},
        {{"--to", "2024-02-30 10:00"},
         "--to takes a local time YYYY-MM-DD[ HH:MM[:SS]] of the years 1900 to 9999, not "
         "'2024-02-30 10:00'"},
        {{"--from", "2024-05-17 24:00"},
         "--from takes a local time YYYY-MM-DD[ HH:MM[:SS]] of the years 1900 to 9999, not "
         "'2024-05-17 24:00'"},
        {{"--from", "2024-05-17T12:00"},
         "--from takes a local time YYYY-MM-DD[ HH:MM[:SS]] of the years 1900 to 9999, not "
         "'2024-05-17T12:00'"},
        {{"--from", "2024-5-17 12:00"},
         "--from takes a local time YYYY-MM-DD[ HH:MM[:SS]] of the years 1900 to 9999, not "
         "'2024-5-17 12:00'"},
        {{"--header", "de"}, "--header is zh or en, not: 'de'"},
        {{"--decimal-comma"}, "--decimal-comma needs --excel, whose fields are separated by ';'"},
        {{"--from", "2024-05-17 12:00:01", "--to", "2024-05-17 12:00"}, "--from lies after --to"},
        {{"--ring", "hourly"}, "--ring is fast or slow, not: 'hourly'"},
        {{"--png", "-"}, "--png takes a file name: '-'"},
        {{"--csv", db.file().string()},
         db.file().string() + " is the recording database; it is only read"},
        {{"--png", db.file().string()},
         db.file().string() + " is the recording database; it is only read"},
    };
    // Each broken request must end with status 1, print nothing on standard output, and put
    // exactly one line on standard error, prefixed with the program name.
    for (const auto& c : cases) {
        const ProgramRun run = exportRecords(c.args);
        EXPECT_EQ(run.status, 1) << c.said;
        EXPECT_EQ(run.out, "") << c.said;
        EXPECT_EQ(run.err, "vextral-export: " + c.said + "\n");
    }
    // sl_void still holds its one row after all the refused runs.
    EXPECT_EQ(db.value("select count(*) from sl_void"), 1); // the database is still whole
}

TEST_F(ExportTest, AnswersHelpAndVersion)
{
    const ProgramRun help = exportRecords({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: vextral-export [--ring fast|slow]")) << help.out;
    const ProgramRun version = exportRecords({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("vextral-export ")) << version.out;
}

// The export blocks on a full pipe in the middle of its rows, its read
// open; the recorder must go on writing meanwhile, and the export still gives
// the records as they were when it began, in the order they were recorded.
TEST_F(ExportTest, ReadsOneSnapshotWhileTheRecorderGoesOnWriting)
{
    // 5000 rows give far more CSV than a pipe holds, so the export blocks on writing while its
    // read is still open.
    db.fillRing("pv_data", 1, 5000, at(10, 0, 0), 1);
    db.exec("update sl_void set w_cur = 5000, w_cur2 = 5000");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child's standard output becomes the pipe's write end, and the child closes the read end
    // it inherited.
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, out[0]);
    // With no options, the export writes the fast ring to standard output.
    char* argv[] = {const_cast<char*>(VEXTRAL_EXPORT_PATH), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, VEXTRAL_EXPORT_PATH, &files, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // The parent closes its write end, so the read below sees end of file once the export exits.
    close(out[1]);
    // Its first output comes only once rows are read: the header alone stays
    // in its buffer.
    pollfd ready{out[0], POLLIN, 0};
    // Waits up to 60 seconds for the first output, which shows the export has begun reading rows.
    ASSERT_EQ(poll(&ready, 1, 60000), 1);

    load();
    run(3);
    // While the export holds its read, the recorder must still write: the newest id becomes 5004
    // and the table holds 5004 rows.
    EXPECT_EQ(ids().at(0), 5004);
    EXPECT_EQ(db.value("select count(*) from pv_data"), 5004);

    std::string csv;
    char buffer[65536];
    // Draining the pipe until end of file lets the blocked export finish.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        csv.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto rows = lines(csv);
    // The export still gives exactly 5000 records, the snapshot from when it began, with none of
    // the rows added during its run.
    ASSERT_EQ(rows.size(), 5001u); // the header and 5000 records
    EXPECT_EQ(rows[1], "2024-05-17T10:00:00+02:00,1,2,3,4,5,6,7,8");
    // Record 2500 comes 2499 seconds after 10:00:00, which is 41 min 39 s, and record 5000 comes
    // 4999 s later, at 11:23:19. fillRing's values run id, id+1, and so on.
    EXPECT_EQ(rows[2500], "2024-05-17T10:41:39+02:00,2500,2501,2502,2503,2504,2505,2506,2507");
    EXPECT_EQ(rows[5000], "2024-05-17T11:23:19+02:00,5000,5001,5002,5003,5004,5005,5006,5007");
}

} // namespace
