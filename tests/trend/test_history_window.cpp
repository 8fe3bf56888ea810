// The history window: its differences from the main window's trend, its live
// values and clock, the Y-range editor it hides, and the way there and back.
#include "trend_window_fixture.h"

#include "core/numbers.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Sends a lone double-click event at local point (2, 2), with no press or release before it, so
// only a handler of the double-click event itself reacts.
void doubleClick(QWidget* control)
{
    const QPointF at(2, 2);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, control->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &event);
}

} // namespace

class HistoryWindow : public TrendWindowTest {};

TEST_F(HistoryWindow, LoadsTheTenSecondRecordsWithItsOwnTexts)
{
    recordSlow(1, 500, 500);
    recordFast(1, 50, 50);
    lsqx& h = openHistory();
    TrendProbe p = chartOf(h);
    EXPECT_EQ(h.windowTitle(), "过程控制仪表");
    EXPECT_EQ(h.Label12->text(), "历史长周期曲线");
    EXPECT_EQ(h.Command1->text(), "返回");
    EXPECT_TRUE(TrendOpen);
    EXPECT_TRUE(h.CloseGuard);
    EXPECT_EQ(p.records.curId(), 500) << "lw_cur, not w_cur";
    EXPECT_EQ(idAt(p, 241), 500);
    // The history window shows ten-second records: the newest, 500, at point 241, and 240 records
    // back, 260, at point 1.
    EXPECT_EQ(idAt(p, 1), 260);
    EXPECT_EQ(p.Label9->text(), "Y最大");
    EXPECT_EQ(p.Label10->text(), "Y最小");
    EXPECT_EQ(p.Label11->text(), "量程");
    const char* fixed[] = {"0", "20", "40", "60", "80", "100", "120"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(p.Label6(k).text(), fixed[k]);
    const std::pair<QPushButton*, const char*> keys[] = {
        {p.Command4, "F1 缩小"}, {p.Command3, "F2 放大"}, {p.Command2, "F3 打印"},
        {p.Command5, "F4 标尺"}, {p.Command6, "F5 选择"}, {p.Command7, "F6 左移"},
        {p.Command8, "F7 右移"}};
    for (const auto& [button, caption] : keys)
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    // Print and select stay disabled in this window.
    EXPECT_FALSE(p.Command2->isEnabled() || p.Command6->isEnabled());
    for (QWidget* editor : {static_cast<QWidget*>(p.Label9), static_cast<QWidget*>(p.Label10),
                            static_cast<QWidget*>(p.YKD), static_cast<QWidget*>(p.YKD1),
                            static_cast<QWidget*>(p.Command26)})
        EXPECT_FALSE(editor->isVisibleTo(&h));
    EXPECT_TRUE(h.Timer1.Enabled() && h.Timer3.Enabled() && p.panel.redrawTimer().Enabled());
    EXPECT_EQ(h.Timer1.Interval(), 200);
    EXPECT_EQ(h.Timer3.Interval(), 1000);
}

TEST_F(HistoryWindow, ValueCaptionsNameTheValuesBesideThem)
{
    lsqx& h = openHistory();
    const char* captions[] = {"PV值", "输出OP", "SV值", "PV1值", "PV2值", "SV1值"};
    for (int k = 0; k < 6; ++k) {
        // The values are set before the tick, and the value labels show them only after Timer1
        // fires.
        PVarr[k] = 10.5f * (k + 1);
        EXPECT_EQ(h.Label1(k).text(), QString::fromUtf8(captions[k]));
        // Each caption stands just left of its value label.
        EXPECT_LT(h.Label1(k).geometry().right(), h.D_3W(k).geometry().left());
        EXPECT_EQ(h.Label1(k).geometry().top(), h.D_3W(k).geometry().top());
    }
    h.Timer1.fire();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(h.D_3W(k).text(), singleText(10.5f * (k + 1))) << k;
    // 10.5 × (3 + 1) = 42, so the fourth label shows PVarr(3).
    EXPECT_EQ(h.D_3W(3).text(), "42") << "beside \"PV1值\": PVarr(3)";
}

TEST_F(HistoryWindow, LiveStepTakesTheTenSecondFlagOnly)
{
    recordSlow(1, 500, 500);
    lsqx& h = openHistory();
    TrendProbe p = chartOf(h);
    PVarr[0] = 99;
    ProcessValuesRead = true;
    NewRecFast = true;
    h.Timer1.fire();
    EXPECT_EQ(p.chart.LiveCount, 241);
    EXPECT_TRUE(NewRecFast) << "the main window's flag is left to it";
    NewRecSlow = true;
    h.Timer1.fire();
    EXPECT_FALSE(NewRecSlow);
    EXPECT_EQ(p.chart.LiveCount, 242);
    EXPECT_EQ(p.chart.TrendData[242][0], 99);
    // Eighteen more ticks take LiveCount from 242 to 260. The next tick would reach 261 = 241 + 20
    // × zoom 1, so the window reloads from the newest record, 501, back at 241.
    for (int n = 243; n < 261; ++n) {
        NewRecSlow = true;
        h.Timer1.fire();
    }
    recordSlow(501, 1, 501);
    NewRecSlow = true;
    h.Timer1.fire();
    EXPECT_EQ(p.chart.LiveCount, 241) << "reloaded at 241 + 20 x zoom";
    EXPECT_EQ(p.records.curId(), 501);
}

TEST_F(HistoryWindow, EditorShowsOnDoubleClickAndHidesWhenARangeIsAccepted)
{
    lsqx& h = openHistory();
    TrendProbe p = chartOf(h);
    doubleClick(&p.Label5(3));
    EXPECT_TRUE(p.YKD->isVisibleTo(&h) && p.Command26->isVisibleTo(&h));
    p.YKD->setText("100");
    // The accepted texts below give YSpan 900 − 100 = 800; until then it keeps 1500.
    p.YKD1->setText("200"); // lo above hi: refused, the editor stays
    p.Command26->click();
    EXPECT_TRUE(p.YKD->isVisibleTo(&h));
    EXPECT_EQ(YSpan, 1500);

    p.YKD->setText("900");
    p.YKD1->setText("100");
    p.Command26->click();
    EXPECT_FALSE(p.YKD->isVisibleTo(&h));
    EXPECT_FALSE(p.Label9->isVisibleTo(&h));
    EXPECT_EQ(YMin, 100);
    EXPECT_EQ(YMax, 900);
    EXPECT_EQ(YSpan, 800);
    doubleClick(&p.Label5(0));
    EXPECT_TRUE(p.YKD->isVisibleTo(&h));
    EXPECT_EQ(p.YKD->text(), "900") << "the texts last typed";
}

TEST_F(HistoryWindow, ClockWritesDateAndTimeUnlessTheRulerIsOn)
{
    recordSlow(1, 500, 500);
    lsqx& h = openHistory();
    Clock::set(QDateTime(QDate(2026, 7, 19), QTime(0, 0, 5)));
    h.Timer3.fire();
    EXPECT_EQ(h.Label2(9).text(), "07-19-2026");
    EXPECT_EQ(h.Label2(10).text(), "00:00:05");
    // With the ruler on, Label2(10) shows the cursor's time and keeps it through Timer3 ticks, and
    // Timer1 is stopped.
    chartOf(h).panel.Command5_Click();
    EXPECT_EQ(chartOf(h).Command5->text(), "F4 复原");
    chartOf(h).hc->setValue(150);
    const QString cursor = h.Label2(10).text();
    Clock::advance(1000);
    h.Timer3.fire();
    EXPECT_EQ(h.Label2(10).text(), cursor);
    EXPECT_FALSE(h.Timer1.Enabled());
}

TEST_F(HistoryWindow, KeysOfTheWindow)
{
    recordSlow(1, 2000, 2000);
    lsqx& h = openHistory();
    TrendProbe p = chartOf(h);
    // Key codes 112 to 118 are F1 to F7. In these steps zoom never drops below 1, the page offset
    // never below 0, and F4 toggles the ruler on and then off.
    const struct {
        int key;
        int zoom, pageOff;
        bool ruler;
    } steps[] = {
        {112, 2, 0, false}, {113, 1, 0, false}, {113, 1, 0, false}, {114, 1, 0, false},
        {116, 1, 0, false}, {118, 1, 1, false}, {117, 1, 0, false}, {117, 1, 0, false},
        {115, 1, 0, true},  {115, 1, 0, false},
    };
    for (const auto& s : steps) {
        // The code is copied because s is const and Form_KeyDown takes a variable.
        int code = s.key;
        h.Form_KeyDown(code, 0);
        EXPECT_EQ(p.chart.Zoom, s.zoom) << s.key;
        EXPECT_EQ(p.records.pageOff(), s.pageOff) << s.key;
        EXPECT_EQ(p.panel.rulerOn(), s.ruler) << s.key;
    }
}

TEST_F(HistoryWindow, ReturnAndEscLeadToANewMainWindow)
{
    for (bool byEsc : {false, true}) {
        recordFast(1, 300, 300);
        ssqx* first = &openMain();
        showForm<ssqx>();
        first->Command29_Click();
        disposeUnloadedForms();
        EXPECT_EQ(loadedForm<ssqx>(), nullptr);
        lsqx* h = loadedForm<lsqx>();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->isVisible());
        EXPECT_TRUE(TrendOpen);

        if (byEsc) {
            // 27 is the key code of Esc.
            int esc = 27;
            h->Form_KeyDown(esc, 0);
        } else {
            h->Command1->click();
        }
        EXPECT_EQ(loadedForm<lsqx>(), nullptr);
        ssqx* main = loadedForm<ssqx>();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(TrendOpen) << "the new main window's trend is open";
        EXPECT_EQ(chartOf(*main).records.curId(), 300);
        EXPECT_EQ(chartOf(*main).chart.Zoom, 1);
        EXPECT_EQ(main->Combo1->Text(), "1 ");
        // The guard is cleared so this main window can be unloaded, leaving none loaded for the
        // next round.
        main->CloseGuard = false;
        main->unload();
        disposeUnloadedForms();
    }
}

TEST_F(HistoryWindow, RangeSetHereHoldsInTheMainWindow)
{
    lsqx& h = openHistory();
    TrendProbe p = chartOf(h);
    p.YKD->setText("600");
    p.YKD1->setText("0");
    // The handler is called directly while the editor is hidden. The range 0..600 then appears in
    // the main window's scale labels in steps of 100, as Label5(1) = 100 and Label5(6) = 600 show.
    p.panel.Command26_Click();
    p.panel.Command26_Click();
    h.Command1_Click();
    ssqx* main = loadedForm<ssqx>();
    ASSERT_NE(main, nullptr);
    main->Timer1.fire();
    EXPECT_EQ(chartOf(*main).Label5(6).text(), "600");
    EXPECT_EQ(chartOf(*main).Label5(1).text(), "100");
}

TEST_F(HistoryWindow, TitleBarCloseIsRefused)
{
    lsqx& h = openHistory();
    // The refused close leaves the window loaded, with its trend and records still open.
    h.close();
    EXPECT_EQ(loadedForm<lsqx>(), &h);
    EXPECT_TRUE(TrendOpen);
    EXPECT_TRUE(chartOf(h).records.isOpen());
}
