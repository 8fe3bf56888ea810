#pragma once
#include "temp_dir.h"

#include <QDateTime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A temporary drive folder, with VEXTRAL_DRIVES pointing at it while the
// object lives, and in it (unless told otherwise) a fresh recording database
// made by vextral-initdb at d:\Pvlog\Rdatabj.mdb.
class TempDb {
public:
    // The connection string the station's windows open the database with.
    static constexpr const char* kConnection = "Provider=Microsoft.Jet.OLEDB.4.0;"
                                               "Data Source=d:\\Pvlog\\Rdatabj.mdb;"
                                               "Persist Security Info=False";

    enum class Start { Created, Missing };
    explicit TempDb(Start start = Start::Created);
    ~TempDb();

    const std::filesystem::path& drives() const { return dir_.path(); }
    std::filesystem::path file() const { return dir_ / "d" / "Pvlog" / "Rdatabj.mdb"; }

    // Runs vextral-initdb on file(); throws when it fails.
    void create() const;

    // Runs SQL on a connection of its own; throws on failure.
    void exec(const std::string& sql) const;
    // Every row of a select, each value as a double (null as NaN).
    std::vector<std::vector<double>> query(const std::string& sql) const;
    // The one value of a select, or empty when it returns no row.
    std::optional<double> value(const std::string& sql) const;

    // Writes `count` rows into a ring table with ids first..first+count-1,
    // `stepSeconds` apart from `start`, value column 3 + c holding id + c.
    void fillRing(const std::string& table, int first, int count, const QDateTime& start,
                  int stepSeconds) const;

    // A date and time in the encoding of the records, counted from a known
    // day; kStampPairs pins both these and the station's clock to it.
    static double oleDate(const QDateTime& t);
    static double oleTime(const QDateTime& t);

private:
    TempDir dir_;
    std::optional<std::string> oldDrives_;
};

// Dates and times with the day number and day fraction that a record made
// at them carries (OLE Automation dates: days since 30 December 1899).
struct StampPair {
    const char* what;
    QDateTime at;
    double date;
    double time;
};

inline const StampPair kStampPairs[] = {
    {"the first day", {QDate(1899, 12, 30), QTime(0, 0, 0)}, 0, 0},
    {"New Year 1900", {QDate(1900, 1, 1), QTime(0, 0, 0)}, 2, 0},
    {"midnight", {QDate(2001, 7, 19), QTime(0, 0, 0)}, 37091, 0},
    {"New Year 2000, 06:00", {QDate(2000, 1, 1), QTime(6, 0, 0)}, 36526, 0.25},
    {"a leap day at noon", {QDate(2024, 2, 29), QTime(12, 0, 0)}, 45351, 0.5},
    {"the day after it", {QDate(2024, 3, 1), QTime(18, 0, 0)}, 45352, 0.75},
    {"three seconds past noon", {QDate(2024, 5, 17), QTime(12, 0, 3)}, 45429, 43203 / 86400.0},
    {"the last second of a day", {QDate(2026, 3, 14), QTime(23, 59, 59)}, 46095, 86399 / 86400.0},
    {"milliseconds are cut off",
     {QDate(2026, 3, 14), QTime(6, 30, 0, 999)},
     46095,
     23400 / 86400.0},
};
