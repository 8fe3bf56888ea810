// The curve preview of the program page through a recording canvas: the
// pens, the time axis steps, the temperature scale and its labels, the start
// value and the 16-bit fields that keep their value.
#include "core/link_service.h"
#include "tech_fixture.h"

#include "../trend/recording_canvas.h"
#include "core/state.h"

namespace {

// Colours that sort the recorded lines by what drew them: the dotted grid, the dashed segment-end
// markers and the solid ramps of the curve.
constexpr QRgb kGrid = qRgb(0x40, 0x40, 0x00);
constexpr QRgb kSegmentEnd = qRgb(0x00, 0xFF, 0x00);
constexpr QRgb kRamp = qRgb(0xFF, 0x00, 0x00);

class TechPreview : public TechTest {
protected:
    void SetUp() override
    {
        TechTest::SetUp();
        // The page draws its preview into this canvas on each Timer1 tick. The canvas is detached
        // in TearDown before the base teardown, so the page never keeps a pointer to a canvas that
        // dies with the fixture.
        page->setPreviewCanvas(&canvas);
    }

    void TearDown() override
    {
        page->setPreviewCanvas(nullptr);
        TechTest::TearDown();
    }

    // Fills SegTime from index 1 on, because index 0 holds the start value. Entries past the list
    // keep what they held, so callers that reuse the page clear the array first.
    void setTimes(std::initializer_list<int> times)
    {
        int s = 1;
        for (int t : times)
            page->SegTime[s++] = t;
    }

    void setTemps(std::initializer_list<int> temps)
    {
        int s = 1;
        for (int t : temps)
            page->SegTemp[s++] = t;
    }

    std::vector<QString> texts(const ControlArray<QLabel>& labels) const
    {
        std::vector<QString> found;
        for (const auto& [k, label] : labels)
            found.push_back(label->text());
        return found;
    }

    // A canvas of 15008 by 9008 twips. The time axis spans 15000, that is 15 steps of 1000, and y
    // 9008 is the bottom edge that the lowest temperature sits on.
    RecordingCanvas canvas{15008, 9008};
};

// With every segment at 0, the step is 1, so the time labels run 0 to 15 and the x scale is 15000
// / (15 x 1). All 24 segment ends and all 24 ramps collapse onto x 0 and the bottom edge.
TEST_F(TechPreview, RightAfterLoadEverythingLiesAtTheOrigin)
{
    page->Timer1.fire();
    EXPECT_EQ(canvas.clears, 1);
    EXPECT_EQ(page->CurveXScale, 1000.0f);
    EXPECT_EQ(page->CurveYScale, 0.0f) << "a span of 0 leaves the scale as it was";
    const std::vector<QString> times = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                        "8", "9", "10", "11", "12", "13", "14", "15"};
    EXPECT_EQ(texts(page->Label8), times);
    const auto ends = canvas.inColour(kSegmentEnd);
    ASSERT_EQ(ends.size(), 24u);
    for (const auto& l : ends) {
        EXPECT_EQ(l.x1, 0);
        EXPECT_EQ(l.x2, 0);
        EXPECT_EQ(l.y1, 0);
        EXPECT_EQ(l.y2, 9000);
        EXPECT_EQ(l.width, 1);
        EXPECT_EQ(l.style, DrawStyle::Dash);
    }
    const auto ramps = canvas.inColour(kRamp);
    ASSERT_EQ(ramps.size(), 24u);
    for (const auto& l : ramps) {
        EXPECT_EQ(l.y1, 9008);
        EXPECT_EQ(l.y2, 9008);
        EXPECT_EQ(l.width, 2);
        EXPECT_EQ(l.style, DrawStyle::Solid);
    }
    EXPECT_EQ(page->Label5->text(), "0");
    EXPECT_EQ(page->Label10->text(), "0");
    EXPECT_EQ(page->Label11->text(), "0");
    EXPECT_EQ(page->Label6(9).text(), "00000");
}

// 46 horizontal dotted lines run at y 0, 200, …, 9000. Then come 16 vertical ones: the first at x
// 2 and the rest at 1000 to 15000.
TEST_F(TechPreview, TheBackgroundGridIsDottedEvery200TwipsAndEvery1000)
{
    page->Timer1.fire();
    const auto grid = canvas.inColour(kGrid);
    ASSERT_EQ(grid.size(), 46u + 16u);
    for (int i = 0; i < 46; ++i) {
        EXPECT_EQ(grid[i].y1, 200 * i);
        EXPECT_EQ(grid[i].y2, 200 * i);
        EXPECT_EQ(grid[i].x1, 0);
        EXPECT_EQ(grid[i].x2, 15008);
        EXPECT_EQ(grid[i].style, DrawStyle::Dot);
        EXPECT_EQ(grid[i].width, 1);
    }
    EXPECT_EQ(grid[46].x1, 2);
    EXPECT_EQ(grid[47].x1, 1000);
    EXPECT_EQ(grid[61].x1, 15000);
    EXPECT_EQ(grid[61].y2, 9008);
    // The pen's colour is the picture's foreground colour.
    EXPECT_EQ(canvas.foreColor(), kRamp);
}

// The step is the total time divided by 15, truncated, plus 1. For example, 10+4=14 gives 0+1=1,
// 10+5=15 gives 1+1=2, 1998 gives 133+1=134, and -15 gives -1+1=0. Setting CurveXScale to 7
// beforehand shows whether a tick left the scale untouched.
TEST_F(TechPreview, TheTimeAxisCoversFifteenWholeSteps)
{
    struct Case {
        std::initializer_list<int> times;
        int step;
    };
    const Case cases[] = {
        {{10, 4}, 1}, {{10, 5}, 2}, {{100, 50}, 11}, {{999, 999}, 134}, {{-15}, 0},
    };
    for (const auto& c : cases) {
        page->SegTime.fill(0);
        setTimes(c.times);
        page->CurveXScale = 7;
        page->Timer1.fire();
        SCOPED_TRACE(c.step);
        EXPECT_EQ(page->Label8(1).text(), QString::number(c.step));
        EXPECT_EQ(page->Label8(15).text(), QString::number(15 * c.step));
        if (c.step != 0)
            EXPECT_FLOAT_EQ(page->CurveXScale, 15000.0f / (15 * c.step));
        else
            EXPECT_EQ(page->CurveXScale, 7.0f) << "a step of 0 leaves the scale as it was";
    }
    page->SegTime.fill(0);
    setTimes({100, 50});
    page->Timer1.fire();
    const std::vector<QString> labels = {"0",  "11", "22",  "33",  "44",  "55",  "66",  "77",
                                         "88", "99", "110", "121", "132", "143", "154", "165"};
    EXPECT_EQ(texts(page->Label8), labels);
    // The segment ends stand at 100 and 150 time units.
    const auto ends = canvas.inColour(kSegmentEnd);
    // A segment end's x is its cumulative time times 15000 / (15 x 11).
    EXPECT_NEAR(ends[0].x1, 100 * 15000.0 / 165, 0.01);
    EXPECT_NEAR(ends[1].x1, 150 * 15000.0 / 165, 0.01);
}

// Temperatures 0 to 100 give a span of 100. The y scale is 7500 / 100 = 75 twips a degree, and one
// label every 1000 twips steps by 1000 / 75 = 13.333. The labels are rounded and padded to five
// digits.
TEST_F(TechPreview, ASpanOf100LabelsTheHeightInStepsOf13Point3)
{
    setTemps({100, 50, 0});
    setTimes({10, 10, 10});
    page->Timer1.fire();
    EXPECT_EQ(page->Label5->text(), "100");
    EXPECT_EQ(page->Label10->text(), "0");
    EXPECT_EQ(page->Label11->text(), "13.33333");
    const std::vector<QString> temps = {"00000", "00013", "00027", "00040", "00053",
                                        "00067", "00080", "00093", "00107", "00120"};
    EXPECT_EQ(texts(page->Label6), temps);

    // The first tick drew with the span before; the second draws to scale:
    // 0 on the bottom edge and 100 at 7500 twips above it.
    EXPECT_EQ(canvas.inColour(kRamp)[0].y2, 9008);
    page->Timer1.fire();
    EXPECT_FLOAT_EQ(page->CurveYScale, 75.0f);
    const auto ramps = canvas.inColour(kRamp);
    EXPECT_EQ(ramps[0].y2, 9008 - 7500);
    EXPECT_EQ(ramps[1].y1, 9008 - 7500);
    EXPECT_EQ(ramps[1].y2, 9008 - 3750);
    EXPECT_EQ(ramps[2].y2, 9008);
    EXPECT_EQ(ramps[1].x1, 3333); // step 3: 1000 / 3 twips a time unit
    EXPECT_EQ(ramps[1].x2, 6667);
}

// A span of 150 gives a y scale of 7500 / 150 = 50 and a label step of 1000 / 50 = 20. The offset
// of -50 x 50 shifts the lowest temperature onto the bottom edge.
TEST_F(TechPreview, ANegativeLowestTemperatureLabelsWithASign)
{
    setTemps({-50, 100});
    page->Timer1.fire();
    EXPECT_EQ(page->Label10->text(), "-50");
    EXPECT_EQ(page->Label6(0).text(), "-00050");
    EXPECT_EQ(page->Label6(9).text(), "00130"); // -50 + 9 x 20
    page->Timer1.fire();
    // -50 lies on the bottom edge.
    EXPECT_EQ(page->CurveYOffset, -50 * 50);
    EXPECT_EQ(canvas.inColour(kRamp)[0].y2, 9008);
}

// SegTemp[0] takes PVarr[0] unless SettingsBuf[6] is 1, in which case it takes PVarr[2]. Each
// change needs a second tick before the drawing shows it.
TEST_F(TechPreview, TheFirstRampStartsAtTheSvOrThePv)
{
    setTemps({100, 0});
    setTimes({10});
    PVarr[0] = 42.5f; // PV
    PVarr[2] = 77.5f; // SV
    page->Timer1.fire();
    EXPECT_EQ(page->SegTemp[0], 42) << "PV, half to even";
    page->Timer1.fire();
    EXPECT_EQ(canvas.inColour(kRamp)[0].y1, 9008 - 42 * 75);

    page->SettingsBuf[6] = 1;
    page->Timer1.fire();
    EXPECT_EQ(page->SegTemp[0], 78) << "SV, half to even";
    EXPECT_EQ(page->Label5->text(), "100") << "the start value widens no range";
    page->Timer1.fire();
    EXPECT_EQ(canvas.inColour(kRamp)[0].y1, 9008 - 78 * 75);

    PVarr[2] = 150;
    page->Timer1.fire();
    page->Timer1.fire();
    // 150 x 75 = 11250 lies past the 9008 bottom, so the ramp starts at a negative y; the drawing
    // does not clamp it.
    EXPECT_EQ(canvas.inColour(kRamp)[0].y1, 9008 - 150 * 75) << "above the scale";
}

// The total of 10 gives step 1 and scale 1000, so the second segment starts and ends at 5 x 1000.
// It shows as a vertical ramp, and its end marker lands on the first segment's.
TEST_F(TechPreview, ASegmentOfTimeZeroRampsStraightUpAtTheEndBefore)
{
    setTemps({20, 80, 80});
    setTimes({5, 0, 5});
    page->Timer1.fire();
    page->Timer1.fire();
    const auto ramps = canvas.inColour(kRamp);
    EXPECT_EQ(ramps[1].x1, 5000);
    EXPECT_EQ(ramps[1].x2, 5000);
    EXPECT_NE(ramps[1].y1, ramps[1].y2);
    const auto ends = canvas.inColour(kSegmentEnd);
    EXPECT_EQ(ends[0].x1, ends[1].x1);
}

TEST_F(TechPreview, SixteenBitFieldsKeepTheirValueWhenAResultDoesNotFit)
{
    setTemps({0, 100});
    page->Timer1.fire();
    page->Timer1.fire();
    ASSERT_EQ(page->CurveSpan, 100);
    ASSERT_EQ(page->CurveYOffset, 0);

    // A span of 40000 does not fit: the span, the step and the scale stay.
    page->SegTemp.fill(0);
    // Max and min are stored in full. 40000 exceeds the 16-bit range, so the span keeps 100 and
    // the scale and label step stay. The lowest label still shows -10000.
    setTemps({-10000, 30000});
    page->Timer1.fire();
    page->Timer1.fire();
    EXPECT_EQ(page->CurveMinTemp, -10000);
    EXPECT_EQ(page->CurveMaxTemp, 30000);
    EXPECT_EQ(page->CurveSpan, 100);
    EXPECT_EQ(page->Label11->text(), "13.33333");
    EXPECT_FLOAT_EQ(page->CurveYScale, 75.0f);
    // -10000 x 75 does not fit either: the offset stays.
    EXPECT_EQ(page->CurveYOffset, 0);
    EXPECT_EQ(page->Label6(0).text(), "-10000");
}

TEST_F(TechPreview, AFailedUploadIsDrawnLikeAnyOtherValues)
{
    // The upload of segment values fails, and draining the link service lets the page take its
    // result before the ticks draw.
    link.failing.insert("Get_4X_DX");
    page->Command1A_Click();
    linkService().drain();
    page->Timer1.fire();
    page->Timer1.fire();
    EXPECT_EQ(page->Label5->text(), "-889");
    EXPECT_EQ(page->Label10->text(), "-889");
    // 24 x -8888 time units: a negative step, as it comes.
    EXPECT_EQ(page->Label8(1).text(), "-14219");
    EXPECT_EQ(canvas.inColour(kRamp).size(), 24u);
}

} // namespace
