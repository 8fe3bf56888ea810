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

// The x of each time label's tick mark under the plot, left to right.
std::vector<int> tickMarks(const QImage& image)
{
    std::vector<int> xs;
    for (int x = 100; x < 1500; ++x)
        if (image.pixel(x, 813) == 0xFF000000) xs.push_back(x);
    return xs;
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

TEST_F(ExportChart, ThroughTheRepeatedHourTheTimeAxisRunsOn)
{
    // A record a minute through the end of summer time, PV 400 and SV 300 on
    // the first pass of 02:00..03:00, PV 600 and SV 700 on the second; the
    // chart of 01:59 +02:00 to 03:02 +01:00 spans 7380 s, labelled every 15
    // minutes.
    int id = 0;
    const auto add = [&](int seconds, int pv, int sv) {
        db.exec("insert into pv_data values (" + std::to_string(++id) + ", 45592, " +
                std::to_string(seconds) + " / 86400.0, " + std::to_string(pv) + ", 0, " +
                std::to_string(sv) + ", 0, 0, 0, 0, 0)");
    };
    for (int s = 7140; s < 10800; s += 60)
        add(s, 400, 300);
    for (int s = 7200; s <= 10800; s += 60)
        add(s, 600, 700);
    db.exec("update sl_void set w_cur = " + std::to_string(id));
    const QImage image = chart({"--from", "2024-10-27 01:59", "--to", "2024-10-27 03:02"});
    // Labels 02:00 +02:00, 02:15 .. 02:45, 02:00 +01:00 .. 03:00, evenly apart.
    EXPECT_EQ(tickMarks(image), (std::vector<int>{111, 282, 453, 623, 794, 964, 1135, 1306, 1476}));
    // The left axis runs 300..700: the first pass lies low, the second high,
    // an hour of the axis later; neither pass lies in the other's columns.
    EXPECT_TRUE(liesAt(image, 111, kPv, 623));
    EXPECT_TRUE(liesAt(image, 600, kPv, 623));
    EXPECT_TRUE(liesAt(image, 1000, kPv, 248));
    EXPECT_TRUE(liesAt(image, 1476, kPv, 248));
}

TEST_F(ExportChart, AnySpanOfTheYearsTakenHasAFewLabels)
{
    // 1900-01-01 and 9999-12-31, and a record of an absurd date that is
    // skipped.
    db.exec("insert into pv_data values (1, 2, 0, 1, 2, 3, 0, 0, 0, 0, 0)");
    db.exec("insert into pv_data values (2, 2958465, 0.5, 1, 2, 3, 0, 0, 0, 0, 0)");
    db.exec("insert into pv_data values (3, 1e300, 0.5, 1, 2, 3, 0, 0, 0, 0, 0)");
    db.exec("update sl_void set w_cur = 3, w_cur2 = 3");
    const std::string file = (dir / "chart.png").string();
    const struct {
        std::vector<std::string> args;
        size_t labels; // every 1000 years from 2000; every 2 hours
    } cases[] = {
        {{"--png", file}, 8},
        {{"--png", file, "--from", "1900-01-01", "--to", "9999-12-31 23:59:59"}, 8},
        {{"--png", file, "--from", "2024-10-26 20:00", "--to", "2024-10-27 12:00"}, 9},
    };
    for (const auto& c : cases) {
        const ProgramRun run = exportRecords(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.err.starts_with("vextral-export: record 3 of pv_data skipped: its date "
                                        "lies outside the years 1900 to 9999\n"))
            << run.err;
        const auto marks = tickMarks(QImage(QString::fromStdString(file)));
        EXPECT_EQ(marks.size(), c.labels) << c.args.back();
        for (size_t i = 1; i < marks.size(); ++i)
            EXPECT_GE(marks[i] - marks[i - 1], 120) << c.args.back();
    }
}

} // namespace
