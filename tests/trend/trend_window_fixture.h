#pragma once
// A fresh recording database, process state and clock for each test, with
// the trend windows on it; every window is unloaded and destroyed afterwards.
#include "core/state.h"
#include "main_window/ssqx.h"
#include "platform/clock.h"
#include "platform/window_platform.h"
#include "temp_db.h"
#include "trend/lsqx.h"
#include "trend/trend_panel.h"

#include <gtest/gtest.h>

class TrendWindowTest : public testing::Test {
protected:
    static inline const QDateTime kNow{QDate(2026, 3, 14), QTime(15, 0, 0)};

    void SetUp() override
    {
        resetProcessState();
        YSpan = 1500; // as the splash window leaves it
        Clock::set(kNow);
        setEndProgramHandler([] {});
    }

    void TearDown() override
    {
        for (Form* window :
             {static_cast<Form*>(loadedForm<ssqx>()), static_cast<Form*>(loadedForm<lsqx>())})
            if (window) {
                window->CloseGuard = false;
                window->unload();
            }
        disposeUnloadedForms();
        setEndProgramHandler({});
        Clock::useSystem();
    }

    // `count` one-second records (ten-second ones for Lpv_wdjl) with ids
    // from `first`, the last one a second (ten) before the clock's now, and
    // the newest id in sl_void. Channel c of record id holds id + c.
    void recordFast(int first, int count, int newest)
    {
        db.fillRing("pv_data", first, count, Clock::now().addSecs(-count), 1);
        db.exec("UPDATE sl_void SET w_cur = " + std::to_string(newest) +
                ", w_cur2 = " + std::to_string(newest));
    }
    void recordSlow(int first, int count, int newest)
    {
        db.fillRing("Lpv_wdjl", first, count, Clock::now().addSecs(-10 * count), 10);
        db.exec("UPDATE sl_void SET lw_cur = " + std::to_string(newest) +
                ", lw_cur2 = " + std::to_string(newest));
    }
    // A ring that has gone round: ids 1..newest are the newest records, the
    // ids above them the oldest.
    void recordFastWrapped(int newest)
    {
        db.fillRing("pv_data", newest + 1, 65500 - newest, Clock::now().addSecs(-65500), 1);
        db.fillRing("pv_data", 1, newest, Clock::now().addSecs(-newest), 1);
        db.exec("UPDATE sl_void SET w_cur = " + std::to_string(newest));
    }

    ssqx& openMain() { return loadForm<ssqx>(); }
    lsqx& openHistory() { return loadForm<lsqx>(); }
    static trend::TrendPanel& chartOf(ssqx& w)
    {
        return dynamic_cast<trend::TrendPanel&>(w.trend());
    }
    static trend::TrendPanel& chartOf(lsqx& w) { return *w.trend; }

    // The id of the record at point n of a chart (channel 0 holds the id),
    // -1 for a point without a value.
    static int idAt(const trend::TrendPanel& p, int n)
    {
        const float v = p.chart.TrendData[n][0];
        return trend::hasValue(v) ? static_cast<int>(v) : -1;
    }

    TempDb db;
};
