// The "not recording" text of both trend windows: shown while the recorder
// cannot record, gone once the next record is written, and nothing else of
// the window moves for it.
#include "trend_window_fixture.h"

#include "record/mscom.h"

#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

// Where every control of a window stands.
std::map<QWidget*, QRect> geometries(QWidget& window)
{
    std::map<QWidget*, QRect> out;
    for (QWidget* child : window.findChildren<QWidget*>())
        out[child] = child->geometry();
    return out;
}

class RecorderNotice : public TrendWindowTest {
protected:
    void TearDown() override
    {
        // Keyed by the widget pointer, so two snapshots are equal only when the same children
        // exist and each has kept its rectangle.
        if (other) sqlite3_close(other);
        recorder.reset();
        TrendWindowTest::TearDown();
    }
    // One second on, one recorder tick, one tick of each window.
    void second()
    {
        Clock::advance(1000);
        // The recorder ticks before both windows, so within one call the windows already show
        // whether this second's record was written.
        recorder->Timer1.fire();
        main->Timer1.fire();
        history->Timer1.fire();
    }
    void onRecorder(const char* sql)
    {
        // Runs on the recorder's own connection; query_only binds that connection alone, so the
        // file itself stays writable.
        ASSERT_EQ(sqlite3_exec(recorder->connection.handle(), sql, nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }

    std::unique_ptr<mscom> recorder;
    ssqx* main = nullptr;
    lsqx* history = nullptr;
    sqlite3* other = nullptr;
};

TEST_F(RecorderNotice, IsShownWhileTheFileCannotBeWrittenAndGoneAfterTheNextRecord)
{
    struct Case {
        const char* fault;
        std::function<void()> make;
        std::function<void()> mend;
        const char* text;
    };
    const Case cases[] = {
        {"read-only", [&] { onRecorder("PRAGMA query_only=1"); },
         [&] { onRecorder("PRAGMA query_only=0"); }, "Not recording: the file is read-only"},
        {"locked",
         [&] {
             // A second connection holding BEGIN IMMEDIATE keeps the write lock until COMMIT, so
             // the recorder cannot write while it is held.
             ASSERT_EQ(sqlite3_open(db.file().c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [&] {
             sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(other);
             other = nullptr;
         },
         "Not recording: the file is locked"},
    };
    // Whatever goes to stderr while the faults are raised is captured and dropped at the end,
    // which keeps it off the test's output.
    testing::internal::CaptureStderr();
    main = &openMain();
    history = &openHistory();
    recorder = std::make_unique<mscom>();
    recorder->Form_Load();
    const auto mainBefore = geometries(*main);
    const auto historyBefore = geometries(*history);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A clean second comes first; for the locked case it also proves that the read-only case's
        // mend took effect.
        second();
        EXPECT_TRUE(main->Label14->isHidden()) << "recording";
        EXPECT_TRUE(history->Label14->isHidden());
        c.make();
        // Three failing seconds in a row, so the notice has to stay up and keep its text rather
        // than show for one tick.
        for (int s = 0; s < 3; ++s) {
            second();
            EXPECT_FALSE(main->Label14->isHidden());
            EXPECT_FALSE(history->Label14->isHidden());
            EXPECT_EQ(main->Label14->text(), c.text);
            EXPECT_EQ(history->Label14->text(), c.text);
        }
        EXPECT_EQ(geometries(*main), mainBefore);
        EXPECT_EQ(geometries(*history), historyBefore);
        c.mend();
        second();
        EXPECT_TRUE(main->Label14->isHidden()) << "the next record is written";
        EXPECT_TRUE(history->Label14->isHidden());
    }
    testing::internal::GetCapturedStderr();
}

} // namespace
