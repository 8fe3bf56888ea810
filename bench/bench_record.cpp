// The recorder's tick and the trend windows' block query on full rings.
#include "core/state.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "record/mscom.h"
#include "record/recording.h"
#include "temp_db.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// A database whose two rings hold 65500 rows each, as after 18 hours.
struct FullRings {
    TempDb db;
    QDateTime start{QDate(2024, 5, 17), QTime(0, 0, 0)};

    FullRings()
    {
        db.fillRing("pv_data", 1, ID_RING, start, 1);
        db.fillRing("Lpv_wdjl", 1, ID_RING, start, 10);
        db.exec("UPDATE sl_void SET w_cur=" + std::to_string(ID_RING) +
                ", lw_cur=" + std::to_string(ID_RING));
    }
    // Main file plus write-ahead log, as the disk holds them.
    double bytes() const
    {
        std::error_code ec;
        double total = double(std::filesystem::file_size(db.file(), ec));
        const auto wal = std::filesystem::path(db.file().string() + "-wal");
        if (std::filesystem::exists(wal)) total += double(std::filesystem::file_size(wal, ec));
        return total;
    }
};

// A recorder loaded on full rings, a day after their first row.
struct RecorderOnFullRings : FullRings {
    mscom rec;
    RecorderOnFullRings()
    {
        resetProcessState();
        Clock::set(start.addDays(1));
        rec.Form_Load();
    }
    ~RecorderOnFullRings() { Clock::useSystem(); }
};

// Ticks that record: every tick is a second after the last (one 1-s row),
// every tenth also writes a 10-s row; so three to five recordset openings.
void BM_RecorderTickRecording(benchmark::State& state)
{
    RecorderOnFullRings r;
    for (auto _ : state) {
        Clock::advance(1000);
        r.rec.Timer1_Timer();
    }
    state.counters["file_bytes"] = r.bytes();
    state.counters["rows_fast"] = r.db.value("select count(*) from pv_data").value_or(0);
}
BENCHMARK(BM_RecorderTickRecording);

// Ticks within the same second: the read of sl_void alone.
void BM_RecorderTickIdle(benchmark::State& state)
{
    RecorderOnFullRings r;
    r.rec.Timer1_Timer();
    for (auto _ : state)
        r.rec.Timer1_Timer();
}
BENCHMARK(BM_RecorderTickIdle);

// The check that the path still names the file the recorder has open, as
// each record second runs it before the record: side by side with the ticks.
void BM_RecorderFileCheck(benchmark::State& state)
{
    RecorderOnFullRings r;
    for (auto _ : state)
        r.rec.file.check(r.rec.connection);
}
BENCHMARK(BM_RecorderFileCheck);

// The live view's block: 241 rows by id, sorted by date and time, each row
// read field by field as LoadHistory reads it.
void BM_BetweenWindow(benchmark::State& state)
{
    FullRings rings;
    DbConnection conn;
    conn.open(kRecordingConnection);
    DbRecordset rs;
    rs.setConnection(&conn);
    const std::string sql = "select * from  pv_data where w_id  between 30241 and 30001 order "
                            "by w_date,w_time";
    double sum = 0;
    for (auto _ : state) {
        rs.open(sql);
        rs.moveFirst();
        for (int n = 1; n <= 241; ++n) {
            sum += rs.fieldDouble(1).value_or(0) + rs.fieldDouble(2).value_or(0);
            for (int c = 0; c < 8; ++c)
                sum += rs.fieldSingle(3 + c).value_or(0);
            rs.moveNext();
        }
        rs.close();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BetweenWindow);

} // namespace
