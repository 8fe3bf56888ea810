// vextral-export --png: the chart's size and where its curves lie. The plot
// spans x 100..1499 and y 60..810; the left axis is widened to steps of 1, 2
// or 5 times a power of ten, OP lies on -10..110 % for one-second records.
#include "export_fixture.h"

#include <QImage>

namespace {

constexpr QRgb kPv = 0xFFFF0000, kSv = 0xFF004000, kOp = 0xFF808000;

// The rows of column x that hold the colour.
std::vector<int> rowsOf(const QImage& image, int x, QRgb colour)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == colour) rows.push_back(y);
    return rows;
}

// Whether the colour is in column x, and only within a pixel of row y.
testing::AssertionResult liesAt(const QImage& image, int x, QRgb colour, int y)
{
    const auto rows = rowsOf(image, x, colour);
    if (rows.empty()) return testing::AssertionFailure() << "nothing in column " << x;
    for (int r : rows)
        if (r < y - 1 || r > y + 1)
            return testing::AssertionFailure() << "row " << r << " in column " << x;
    return testing::AssertionSuccess();
}

class ExportChart : public ExportTest {
protected:
    QImage chart(std::vector<std::string> args = {})
    {
        const std::string file = (dir / "chart.png").string();
        args.insert(args.end(), {"--png", file});
        const ProgramRun run = exportRecords(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, ""); // only the chart is asked for
        EXPECT_EQ(run.err, "");
        return QImage(QString::fromStdString(file));
    }
    TempDir dir;
};

TEST_F(ExportChart, CurvesLieWhereTheValuesSay)
{
    // Eleven records, 12:00:00 to 12:00:10: PV 310 for five of them, then
    // 690; SV 500; OP 70 %. The left axis runs 300..700.
    load();
    setValues({310, 70, 500, 0, 0, 0, 0, 0});
    tick();
    for (int s = 1; s <= 10; ++s) {
        if (s == 5) setValues({690, 70, 500, 0, 0, 0, 0, 0});
        tick(1000);
    }
    const QImage image = chart();
    ASSERT_EQ(image.size(), QSize(1600, 900));
    // Records 1 and 8 lie in columns 240 and 1219.
    EXPECT_TRUE(liesAt(image, 240, kPv, 791));  // 310
    EXPECT_TRUE(liesAt(image, 1219, kPv, 79));  // 690
    EXPECT_TRUE(liesAt(image, 240, kSv, 435));  // 500
    EXPECT_TRUE(liesAt(image, 1219, kSv, 435)); //
    EXPECT_TRUE(liesAt(image, 240, kOp, 310));  // 70 % of -10..110
    EXPECT_TRUE(liesAt(image, 1219, kOp, 310));
}

TEST_F(ExportChart, AFullRingKeepsItsOnePeak)
{
    // 65500 one-second records, SV 450 and PV 500 but for one PV of 860 in
    // record 30000 (column 741): the left axis runs 400..900.
    db.fillRing("pv_data", 1, 65500, at(6, 0, 0), 1);
    db.exec("update pv_data set w_pv = 500, w_sv = 450, w_op = 0");
    db.exec("update pv_data set w_pv = 860 where w_id = 30001");
    const QImage image = chart();
    ASSERT_EQ(image.size(), QSize(1600, 900));
    const auto peak = rowsOf(image, 741, kPv);
    ASSERT_FALSE(peak.empty());
    EXPECT_LE(peak.front(), 121); // 860
    EXPECT_GE(peak.back(), 659);  // 500
    EXPECT_TRUE(liesAt(image, 700, kPv, 660));
    EXPECT_TRUE(liesAt(image, 800, kPv, 660));
    EXPECT_TRUE(liesAt(image, 741, kSv, 735)); // 450
}

TEST_F(ExportChart, TheTimeBoundsSpanTheChart)
{
    // Records 12:00:00 to 12:00:09, PV = id; asked for 12:00:00 to 12:00:18,
    // the records fill the left half and PV 10 lies in column 800.
    db.fillRing("pv_data", 1, 10, at(12, 0, 0), 1);
    db.exec("update pv_data set w_sv = 20");
    const QImage image = chart({"--csv", (dir / "out.csv").string(), "--from", "2024-05-17 12:00",
                                "--to", "2024-05-17 12:00:18"});
    // PV 1..10 and SV 20 on an axis of 0..20.
    EXPECT_TRUE(liesAt(image, 800, kPv, 435));
    EXPECT_TRUE(rowsOf(image, 900, kPv).empty());
    EXPECT_TRUE(rowsOf(image, 1400, kPv).empty());
}

} // namespace
