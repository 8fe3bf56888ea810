// A recording program killed in the middle of its work loses no row it had
// committed and leaves a sound database.
#include "core/state.h"
#include "platform/clock.h"
#include "record/mscom.h"
#include "temp_db.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr const char* kChildVariable = "VEXTRAL_RECORD_UNTIL_KILLED";

// The child's part: record a row per tick, as fast as the disk allows, until
// the parent kills the process.
[[noreturn]] void recordUntilKilled()
{
    resetProcessState();
    ProcessValuesRead = true; // the values count as read from the controller
    Clock::set(QDateTime(QDate(2024, 5, 17), QTime(12, 0, 0)));
    mscom rec;
    rec.Form_Load();
    for (;;) {
        Clock::advance(1000);
        PVarr[0] += 1;
        rec.Timer1.fire();
    }
}

pid_t spawnRecorder()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kChildVariable) + "=1");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string filter = "--gtest_filter=CrashSafety." + test;
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

std::string integrity(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    std::string result = sqlite3_step(stmt) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                             : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

TEST(CrashSafety, KilledWhileRecordingLosesNoCommittedRow)
{
    if (std::getenv(kChildVariable)) recordUntilKilled();

    TempDb db;
    const pid_t child = spawnRecorder();
    ASSERT_GT(child, 0);
    // Until 150 rows are in, however long a busy machine takes, within a generous while.
    std::vector<std::vector<double>> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (seen.size() < 150 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = db.query("select * from pv_data order by w_id");
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the recorder ended before it was killed";
    ASSERT_GE(seen.size(), 150u) << "the recorder wrote too little";

    EXPECT_EQ(integrity(db.file()), "ok");
    const auto after = db.query("select * from pv_data order by w_id");
    ASSERT_GE(after.size(), seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(after[i], seen[i]) << "row " << i;
    // sl_void names a row that is there.
    const auto newest = db.value("select w_cur from sl_void");
    ASSERT_TRUE(newest);
    EXPECT_EQ(db.value("select count(*) from pv_data where w_id = " + std::to_string(int(*newest))),
              1);
}

} // namespace
