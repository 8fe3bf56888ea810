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

    // A date and time in the encoding of the records.
    static double oleDate(const QDateTime& t);
    static double oleTime(const QDateTime& t);

private:
    TempDir dir_;
    std::optional<std::string> oldDrives_;
};
