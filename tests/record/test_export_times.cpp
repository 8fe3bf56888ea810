// vextral-export on the times of records: a ring across both changes of
// summer time in Berlin, records whose dates are absurd, and the CSV for
// spreadsheets read back as a spreadsheet would.
#include "export_fixture.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sqlite3.h>

namespace {

// Day numbers of the records' dates.
constexpr double kSpringDay = 45382; // 2024-03-31: 02:00 +01:00 is 03:00 +02:00
constexpr double kAutumnDay = 45592; // 2024-10-27: 03:00 +02:00 is 02:00 +01:00

// A record's stamp in the stored form's two parts: a day number, as in the constants above, and
// seconds since midnight, which writeRing divides by 86400 to store as a fraction of the day.
struct Row {
    double date;
    double seconds; // of the day
};

// Seconds since midnight, e.g. hms(1, 59, 58) = 3600 + 3540 + 58 = 7198.
constexpr double hms(int h, int m, int s)
{
    return h * 3600 + m * 60 + s;
}

// Twelve one-second records, the first five at the end of the ring's lap:
// the spring gap and both passes of the repeated autumn hour.
const std::vector<Row> kSummerTimeRows{
    {kSpringDay, hms(1, 59, 58)}, {kSpringDay, hms(1, 59, 59)}, {kSpringDay, hms(3, 0, 0)},
    {kSpringDay, hms(3, 0, 1)},   {kAutumnDay, hms(1, 59, 59)}, {kAutumnDay, hms(2, 0, 0)},
    {kAutumnDay, hms(2, 0, 1)},   {kAutumnDay, hms(2, 59, 59)}, {kAutumnDay, hms(2, 0, 0)},
    {kAutumnDay, hms(2, 0, 1)},   {kAutumnDay, hms(2, 59, 59)}, {kAutumnDay, hms(3, 0, 0)},
};

class ExportTimes : public ExportTest {
protected:
    // Rows as the recorder writes them, in this order: ids from `firstId` on,
    // past 65500 to 1, sl_void naming the last; PV (and SV) is the row's place
    // from 1.
    void writeRing(int firstId, const std::vector<Row>& rows) const
    {
        int id = firstId;
        // The id wraps after 65500 to 1: from 65496 the twelve rows take ids 65496 to 65500, then
        // 1 to 7, and the loop leaves id at 8, one past the last written.
        for (size_t i = 0; i < rows.size(); ++i, id = id % 65500 + 1) {
            const std::string pv = std::to_string(i + 1);
            // Columns in the table's order: id, date, time, then PV, OP, SV and the rest, so PV
            // and SV both carry the row's place and every other value is 0. "insert or replace"
            // lets a row overwrite an id already in the table, as the recorder's ring does.
            db.exec("insert or replace into pv_data values (" + std::to_string(id) + ", " +
                    std::to_string(rows[i].date) + ", " + std::to_string(rows[i].seconds) +
                    " / 86400.0, " + pv + ", 0, " + pv + ", 0, 0, 0, 0, 0)");
        }
        // Steps id back by one with the same wrap: after the example above, (8 + 65498) % 65500 +
        // 1 = 7; had the last row been 65500, id would be 1 and this gives (1 + 65498) % 65500 + 1
        // = 65500.
        const std::string last = std::to_string((id + 65498) % 65500 + 1);
        db.exec("update sl_void set w_cur = " + last + ", w_cur2 = " + last);
    }

    // The time and PV of each CSV row.
    static std::vector<std::string> timesAndPvs(const std::string& csv)
    {
        std::vector<std::string> out;
        for (const std::string& line : lines(csv))
            if (line.starts_with("2024")) out.push_back(line.substr(0, line.find(',', 26)));
        return out;
    }

    // Three records with decimals, the second without values.
    void writeDecimals()
    {
        load();
        // The records fall at 12:00:00, 12:00:01 and 12:00:02; the expected CSVs show a float such
        // as 0.1f printed as 0.1, not as its wider double digits.
        setValues({1234.5f, 55.25f, 1200, -3.5f, 0.1f, 1000, 900, 3});
        tick();
        loseValues();
        tick(1000);
        setValues({-0.125f, 100, 1e-5f, 250000, 7, 8, 9, 10});
        tick(1000);
    }
};

TEST_F(ExportTimes, SummerTimeRecordsComeInRingOrderEachWithItsOffset)
{
    // Rows 1 to 5 sit at the top of the ids and rows 6 to 12 at 1 to 7, so the expected order
    // follows the ring from the oldest id after sl_void's. Sorting by time would instead mix the
    // two passes of the autumn hour, since row 9 (02:00:00+01:00) reads earlier than row 8.
    writeRing(65496, kSummerTimeRows);
    const ProgramRun run = exportRecords();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(timesAndPvs(run.out), (std::vector<std::string>{
                                        "2024-03-31T01:59:58+01:00,1",
                                        "2024-03-31T01:59:59+01:00,2",
                                        "2024-03-31T03:00:00+02:00,3",
                                        "2024-03-31T03:00:01+02:00,4",
                                        "2024-10-27T01:59:59+02:00,5",
                                        "2024-10-27T02:00:00+02:00,6",
                                        "2024-10-27T02:00:01+02:00,7",
                                        "2024-10-27T02:59:59+02:00,8",
                                        "2024-10-27T02:00:00+01:00,9",
                                        "2024-10-27T02:00:01+01:00,10",
                                        "2024-10-27T02:59:59+01:00,11",
                                        "2024-10-27T03:00:00+01:00,12",
                                    }));
}

TEST_F(ExportTimes, ARepeatedTimeIsItsFirstPassForFromAndItsSecondForTo)
{
    writeRing(65496, kSummerTimeRows);
    // Worked case: 02:30 as --from is the first pass, 02:30+02:00, so rows start at 8
    // (02:59:59+02:00); as --to it is the second pass, 02:30+01:00, so rows end at 10
    // (02:00:01+01:00), giving 8, 9 and 10.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> pvs;
    } cases[] = {
        {{"--from", "2024-10-27 02:00:01"}, {"7", "8", "9", "10", "11", "12"}},
        {{"--to", "2024-10-27 02:00:01"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {{"--from", "2024-10-27 02:59:59", "--to", "2024-10-27 02:00:00"}, {"8", "9"}},
        {{"--from", "2024-10-27 02:30", "--to", "2024-10-27 02:30"}, {"8", "9", "10"}},
        {{"--from", "2024-03-31", "--to", "2024-03-31 03:00"}, {"1", "2", "3"}},
        {{"--from", "2024-10-27"}, {"5", "6", "7", "8", "9", "10", "11", "12"}},
        {{"--from", "2024-10-27 03:00"}, {"12"}},
        {{"--from", "2024-03-31 01:59:59", "--to", "2024-03-31 03:00:00"}, {"2", "3"}},
    };
    for (const auto& c : cases) {
        const ProgramRun run = exportRecords(c.args);
        EXPECT_EQ(run.status, 0) << c.args[1];
        std::vector<std::string> pvs;
        for (const std::string& row : timesAndPvs(run.out))
            pvs.push_back(row.substr(26));
        EXPECT_EQ(pvs, c.pvs) << c.args[1] << " " << c.args.back();
    }
}

TEST_F(ExportTimes, ATimeTheClocksSkipIsRefusedByName)
{
    // Starting at id 1 the ring does not wrap: ids 1 to 12 in row order.
    writeRing(1, kSummerTimeRows);
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--from", "2024-03-31 02:10"}, "--from 2024-03-31 02:10"},
        {{"--to", "2024-03-31 02:00"}, "--to 2024-03-31 02:00"},
        {{"--from", "2024-03-31 01:00", "--to", "2024-03-31 02:59:59"}, "--to 2024-03-31 02:59:59"},
    };
    // In the third case only --to is named, because its --from 01:00 is a valid time before the
    // spring gap.
    for (const auto& c : cases) {
        const ProgramRun run = exportRecords(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vextral-export: " + c.said +
                               " does not exist in local time: the clocks skip it\n");
    }
    // A range without records names its bounds with their offsets.
    const ProgramRun none =
        exportRecords({"--from", "2024-03-31 03:00:02", "--to", "2024-10-27 01:59:58"});
    // A range that falls between rows 4 and 5 still exits with 0; only the message on standard
    // error tells of the empty result.
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "vextral-export: no one-second records (pv_data) from "
                        "2024-03-31T03:00:02+02:00 to 2024-10-27T01:59:58+02:00\n");
    // A range wholly after row 12, in the second offset of the autumn day, gets the same message
    // with +01:00 on both bounds.
    const ProgramRun after =
        exportRecords({"--from", "2024-10-27 03:00:01", "--to", "2024-10-27 04:00"});
    EXPECT_EQ(after.err, "vextral-export: no one-second records (pv_data) from "
                         "2024-10-27T03:00:01+01:00 to 2024-10-27T04:00:00+01:00\n");
}

TEST_F(ExportTimes, RecordsDatedOutsideTheYears1900To9999AreSkippedWithOneLineEach)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double date, time;
    } stamps[] = {
        {45429, 0.5},                  // 2024-05-17 12:00: taken
        {1e300, 0.5},                  // skipped
        {-1e300, 0.5},                 //
        {0, 0.5},                      // 1899-12-30
        {2958466, 0},                  // 10000-01-01
        {inf, 0},                      //
        {45429, 1e300},                //
        {-inf, -inf},                  //
        {2, 0},                        // 1900-01-01 00:00: taken
        {2958465, 86399 / 86400.0},    // 9999-12-31 23:59:59: taken
        {1, 86399 / 86400.0},          // 1899-12-31 23:59:59
        {std::nan(""), 0.5},           // stored as null
        {9.2233720368547758e18, 0.25}, // beyond any 64-bit day count
    };
    // The stamps go in through bound parameters, not SQL text, so that infinities, NaN and 1e300
    // reach the file as stored doubles; SQLite stores a bound NaN as null.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.file().c_str(), &handle), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handle, "insert into pv_data values (?, ?, ?, 1, 2, 3, 4, 5, 6, 7, 8)", -1,
                       &s, nullptr);
    for (size_t i = 0; i < std::size(stamps); ++i) {
        // Each id is its stamp's place from 1, so the skipped ids expected below are places 2 to 8
        // and 11 to 13 of the table above.
        sqlite3_bind_int(s, 1, int(i + 1));
        sqlite3_bind_double(s, 2, stamps[i].date);
        sqlite3_bind_double(s, 3, stamps[i].time);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(handle);
    // sl_void names id 13 as the last, so the ring order from the oldest is ids 1 to 13, the order
    // of insertion.
    db.exec("update sl_void set w_cur = 13, w_cur2 = 13");

    // The same three records and the same skip lines must come with no bounds and with bounds at
    // the very edges of the years 1900 to 9999.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--from", "1900-01-01", "--to", "9999-12-31 23:59:59"}}) {
        const ProgramRun run = exportRecords(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(lines(run.out), (std::vector<std::string>{
                                      kHeader,
                                      "2024-05-17T12:00:00+02:00,1,2,3,4,5,6,7,8",
                                      "1900-01-01T00:00:00+01:00,1,2,3,4,5,6,7,8",
                                      "9999-12-31T23:59:59+01:00,1,2,3,4,5,6,7,8",
                                  }));
        // One line per skipped record, in ring order, and none for records 1, 9 and 10.
        std::string said;
        for (int id : {2, 3, 4, 5, 6, 7, 8, 11, 12, 13})
            said += "vextral-export: record " + std::to_string(id) +
                    " of pv_data skipped: its date lies outside the years 1900 to 9999\n";
        EXPECT_EQ(run.err, said);
    }
}

TEST_F(ExportTimes, BoundsOutsideTheYears1900To9999AreRefused)
{
    // Both one second before 1900 and years beyond either end, including a negative year, get the
    // same refusal naming --from.
    for (const char* bound : {"1899-12-31 23:59:59", "0001-01-01", "10000-01-01", "-001-01-01"}) {
        const ProgramRun run = exportRecords({"--from", bound});
        // The bound is streamed into the failure message to show which case failed.
        EXPECT_EQ(run.status, 1) << bound;
        EXPECT_EQ(run.err, std::string("vextral-export: --from takes a local time YYYY-MM-DD[ "
                                       "HH:MM[:SS]] of the years 1900 to 9999, not '") +
                               bound + "'\n");
    }
}

TEST_F(ExportTimes, TheSpreadsheetFormHasAByteOrderMarkSemicolonsAndDecimalCommas)
{
    writeDecimals();
    // --excel starts with the UTF-8 byte order mark, parts fields with semicolons and ends lines
    // with CRLF; --decimal-comma turns each decimal point into a comma; the record without values
    // keeps its eight empty fields.
    EXPECT_EQ(exportRecords({"--excel", "--decimal-comma", "--header", "en"}).out,
              "\xEF\xBB\xBFTime;PV;Output OP;SV;PV1;PV2;SV1;SV2;Alarm 1\r\n"
              "2024-05-17T12:00:00+02:00;1234,5;55,25;1200;-3,5;0,1;1000;900;3\r\n"
              "2024-05-17T12:00:01+02:00;;;;;;;;\r\n"
              "2024-05-17T12:00:02+02:00;-0,125;100;1e-05;250000;7;8;9;10\r\n");
    // Without --header en the header is the other one shown here, while the points stay points.
    EXPECT_EQ(exportRecords({"--excel"}).out,
              "\xEF\xBB\xBF时间;PV值;输出OP;SV值;PV1值;PV2值;SV1值;SV2值;报警1\r\n"
              "2024-05-17T12:00:00+02:00;1234.5;55.25;1200;-3.5;0.1;1000;900;3\r\n"
              "2024-05-17T12:00:01+02:00;;;;;;;;\r\n"
              "2024-05-17T12:00:02+02:00;-0.125;100;1e-05;250000;7;8;9;10\r\n");
    // The plain form with --header en keeps commas and no byte order mark before the header.
    EXPECT_EQ(lines(exportRecords({"--header", "en"}).out).at(0),
              "Time,PV,Output OP,SV,PV1,PV2,SV1,SV2,Alarm 1");
}

// Python's csv module reads each form as a spreadsheet user's program
// would, and gives the same times and numbers from all of them.
TEST_F(ExportTimes, EveryFormReadsBackWithPythonsCsvModuleToTheSameValues)
{
    writeDecimals();
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        const char* reading; // delimiter, decimal mark
    } forms[] = {
        {{}, ", ."},
        {{"--excel"}, "; ."},
        {{"--excel", "--decimal-comma", "--header", "en"}, "; ,"},
    };
    // The script splits its second argument at the space into delimiter and decimal mark;
    // utf-8-sig drops the byte order mark and newline='' leaves CRLF to the csv reader. It prints
    // the column and row counts, then each time with its numbers as floats, an empty field as
    // None.
    const char* script = "import csv, sys\n"
                         "sep, mark = sys.argv[2].split(' ')\n"
                         "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                         "    rows = list(csv.reader(f, delimiter=sep))\n"
                         "print(len(rows[0]), len(rows))\n"
                         "for r in rows[1:]:\n"
                         "    print(r[0], [float(v.replace(mark, '.')) if v else None for v in "
                         "r[1:]])\n";
    std::vector<std::string> readings;
    for (const auto& form : forms) {
        // Each form overwrites the same file, which is read before the next export.
        const std::string file = (dir / "records.csv").string();
        std::vector<std::string> args = form.args;
        args.insert(args.end(), {"--csv", file});
        ASSERT_EQ(exportRecords(args).status, 0);
        const ProgramRun read = runProgram("/usr/bin/python3", {"-c", script, file, form.reading});
        EXPECT_EQ(read.err, "");
        readings.push_back(read.out);
    }
    // "9 4" is nine columns and four rows: the header and three records.
    EXPECT_EQ(readings[0],
              "9 4\n"
              "2024-05-17T12:00:00+02:00 [1234.5, 55.25, 1200.0, -3.5, 0.1, 1000.0, 900.0, 3.0]\n"
              "2024-05-17T12:00:01+02:00 [None, None, None, None, None, None, None, None]\n"
              "2024-05-17T12:00:02+02:00 [-0.125, 100.0, 1e-05, 250000.0, 7.0, 8.0, 9.0, 10.0]\n");
    // The semicolon and decimal-comma forms must read back to exactly the text of the plain form.
    EXPECT_EQ(readings[1], readings[0]);
    EXPECT_EQ(readings[2], readings[0]);
}

} // namespace
