#pragma once
// A fresh recording database, process state and clock for each test, with
// the trend windows on it; every window is unloaded and destroyed afterwards.
#include "core/state.h"
#include "main_window/ssqx.h"
#include "platform/clock.h"
#include "platform/picture_box.h"
#include "platform/slider.h"
#include "platform/window_platform.h"
#include "temp_db.h"
#include "trend/lsqx.h"
#include "trend/trend_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <stdexcept>

// A trend window's chart as a test reaches it: the panel with its records,
// view and chart, and the controls found by the names the window gives them.
struct TrendProbe {
    TrendProbe(trend::TrendPanel& p, QWidget& w)
        : panel(p), records(p.records()), view(p.view()), chart(p.view().chart()), window(w)
    {
    }

    trend::TrendPanel& panel;
    trend::TrendRecords& records;
    trend::TrendView& view;
    trend::TrendChart& chart;
    QWidget& window;

    // The one control of `window` named `name`, of type T.
    template <class T> T* named(const QString& name) const
    {
        const QList<QWidget*> found = window.findChildren<QWidget*>(name);
        T* control = found.size() == 1 ? dynamic_cast<T*>(found.front()) : nullptr;
        if (!control) throw std::logic_error("no single control " + name.toStdString());
        return control;
    }
    QLabel& item(const char* array, int index) const
    {
        return *named<QLabel>(QStringLiteral("%1(%2)").arg(array).arg(index));
    }

    Slider* hc = named<Slider>("hc");
    PictureBox* pt0 = named<PictureBox>("pt0");
    PictureBox* pt = named<PictureBox>("pt");
    LineControl* Line1 = named<LineControl>("Line1");
    QPushButton* Command2 = named<QPushButton>("Command2");
    QPushButton* Command3 = named<QPushButton>("Command3");
    QPushButton* Command4 = named<QPushButton>("Command4");
    QPushButton* Command5 = named<QPushButton>("Command5");
    QPushButton* Command6 = named<QPushButton>("Command6");
    QPushButton* Command7 = named<QPushButton>("Command7");
    QPushButton* Command8 = named<QPushButton>("Command8");
    QPushButton* Command26 = named<QPushButton>("Command26");
    QLineEdit* YKD = named<QLineEdit>("YKD");
    QLineEdit* YKD1 = named<QLineEdit>("YKD1");
    QLabel* Label9 = named<QLabel>("Label9");
    QLabel* Label10 = named<QLabel>("Label10");
    QLabel* Label11 = named<QLabel>("Label11");
    QLabel& Label4(int j) const { return item("Label4", j); }
    QLabel& Label5(int k) const { return item("Label5", k); }
    QLabel& Label6(int k) const { return item("Label6", k); }
    QLabel& Label7(int j) const { return item("Label7", j); }
};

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
    static TrendProbe chartOf(ssqx& w) { return {dynamic_cast<trend::TrendPanel&>(w.trend()), w}; }
    static TrendProbe chartOf(lsqx& w) { return {*w.trend, w}; }

    // The id of the record at point n of a chart (channel 0 holds the id),
    // -1 for a point without a value.
    static int idAt(const TrendProbe& p, int n)
    {
        const float v = p.chart.TrendData[n][0];
        return trend::hasValue(v) ? static_cast<int>(v) : -1;
    }

    TempDb db;
};
