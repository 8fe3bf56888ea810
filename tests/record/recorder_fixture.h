#pragma once
// A recorder on a fresh database in a temporary drive folder, with the clock
// frozen so that each tick happens at a chosen time.
#include "core/state.h"
#include "platform/clock.h"
#include "record/mscom.h"
#include "temp_db.h"

#include <gtest/gtest.h>

#include <memory>

class RecorderTest : public testing::Test {
protected:
    using Rows = std::vector<std::vector<double>>;

    explicit RecorderTest(TempDb::Start start = TempDb::Start::Created) : db(start) {}

    void SetUp() override
    {
        resetProcessState();
        Clock::set(at(12, 0, 0));
    }
    void TearDown() override
    {
        rec.reset();
        Clock::useSystem();
    }

    static QDateTime at(int h, int m, int s, int ms = 0, QDate day = QDate(2024, 5, 17))
    {
        return QDateTime(day, QTime(h, m, s, ms));
    }

    void load()
    {
        rec = std::make_unique<mscom>();
        rec->Form_Load();
    }
    // Moves the clock on by `ms`, then delivers one tick of Timer1.
    void tick(qint64 ms = 100)
    {
        Clock::advance(ms);
        rec->Timer1.fire();
    }
    // Ticks every 100 ms for `seconds`.
    void run(int seconds)
    {
        for (int i = 0; i < seconds * 10; ++i)
            tick();
    }

    // A ring table's rows in time order, and the one row of sl_void.
    Rows rows(const std::string& table) const
    {
        return db.query("select * from " + table + " order by w_date, w_time");
    }
    std::vector<double> ids() const { return db.query("select * from sl_void").at(0); }
    // The (date, time) a record made at `t` carries.
    static std::vector<double> stamp(const QDateTime& t)
    {
        return {TempDb::oleDate(t), TempDb::oleTime(t)};
    }
    static std::vector<double> stampOf(const std::vector<double>& row) { return {row[1], row[2]}; }

    TempDb db;
    std::unique_ptr<mscom> rec;
};
