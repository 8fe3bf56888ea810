// A ring with no records, and the part of a young ring before its first
// record: no curve is drawn there and no time label names a time.
#include "trend_window_fixture.h"

#include "trend/trend_chart.h"

#include <QImage>

namespace {

// The columns of the plot in which a pixel of a curve's colour is lit.
std::vector<int> curveColumns(const QImage& image)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000;
            const bool curve =
                std::any_of(trend::kCurves.begin(), trend::kCurves.end(),
                            [&](const trend::Curve& c) { return c.colour == pixel; });
            if (curve) {
                columns.push_back(x);
                break;
            }
        }
    return columns;
}

class EmptyRing : public TrendWindowTest {};

TEST_F(EmptyRing, DrawsNoCurveAndNoTimeLabel)
{
    for (bool history : {false, true}) {
        SCOPED_TRACE(history ? "lsqx" : "ssqx");
        TrendProbe p = history ? chartOf(openHistory()) : chartOf(openMain());
        p.view.redraw();
        EXPECT_TRUE(curveColumns(p.pt->image()).empty());
        for (int j = 0; j < 9; ++j) {
            EXPECT_EQ(p.Label4(j).text(), "") << j;
            EXPECT_EQ(p.Label7(j).text(), "") << j;
        }
        // The cursor on a point without a record reads nothing either.
        p.panel.Command5_Click();
        p.hc->setValue(3000);
        for (QLabel* label : {p.chart.clockDate, p.chart.clockTime})
            EXPECT_EQ(label->text(), "");
    }
}

TEST_F(EmptyRing, AYoungRingIsDrawnAndLabelledOnlyWhereItsRecordsAre)
{
    recordFast(1, 50, 50); // points 192..241
    TrendProbe p = chartOf(openMain());
    p.view.redraw();
    const std::vector<int> lit = curveColumns(p.pt->image());
    ASSERT_FALSE(lit.empty());
    // Point 192 stands 12 points of 150 twips right of the left edge, at 120 pixels.
    EXPECT_GE(lit.front(), 119);
    EXPECT_LE(lit.front(), 121);
    const char* times[] = {"",         "",         "14:59:18", "14:59:28", "14:59:38",
                           "14:59:48", "14:59:58", "15:00:08", "15:00:18"};
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(p.Label4(j).text(), times[j]) << j;
        EXPECT_EQ(p.Label7(j).text().isEmpty(), j < 2) << j;
    }
}

} // namespace
