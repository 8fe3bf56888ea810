// The recording database of the soak run: its faults (locked by another
// connection, made read-only, removed and recreated) and the one-second
// records it holds, read on a connection of the run's own.
#pragma once

#include <QProcess>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

class SoakDatabase {
public:
    // `file` is the station's database file; `initdb` is vextral-initdb;
    // `locker` a program that holdLock() runs as `locker --hold-lock FILE`.
    SoakDatabase(QString file, QString initdb, QString locker);
    ~SoakDatabase();
    SoakDatabase(const SoakDatabase&) = delete;
    SoakDatabase& operator=(const SoakDatabase&) = delete;

    // vextral-initdb on the file; false (said on standard error) when it fails.
    bool create();
    // create() unless the file is there: the station makes a removed file
    // anew itself, often before this is asked.
    bool createIfMissing();

    // Another program takes the write lock and holds it until unlock().
    bool lock();
    void unlock();
    // The file and its write-ahead log may not be written until writable().
    void readOnly();
    void writable();
    // The file is removed, as a user removes it, leaving its write-ahead log
    // and shared memory to the connections that still use them; the
    // station makes it anew, else createIfMissing() does.
    void remove();

    // The clock seconds (since 1970) from `first` to `last` that hold a
    // pv_data row go into `seconds`; false when the file cannot be read now.
    bool recordedSeconds(int64_t first, int64_t last, std::set<int64_t>& seconds) const;
    // Each pv_data row from `first` to `last`: its clock second and its eight
    // values in the order of the columns (NaN for NULL); false as above.
    using RecordVisit = std::function<void(int64_t second, const std::vector<double>& values)>;
    bool eachRecord(int64_t first, int64_t last, const RecordVisit& visit) const;
    // The rows of either ring that hold a failure value as a reading (-8888,
    // as every decimal point decodes it); empty when the file cannot be read now.
    std::optional<int> failureReadings() const;
    // What PRAGMA integrity_check says of the file ("ok" when it is sound);
    // empty when it cannot be read now.
    std::optional<std::string> integrity() const;

private:
    // The run's connection, opened when the file is there; false when it is not.
    bool reading() const;

    QString file_;
    QString initdb_;
    QString locker_;
    QProcess lockHolder_;
    // Open for the run, so that its descriptors stay the same: SQLite keeps
    // the descriptor of a connection closed while another one of the same
    // process holds a lock, for the next connection to take.
    mutable sqlite3* reader_ = nullptr;
    bool immutable_ = false;
};

// The other side of lock(): takes the write lock of `file`, says "locked" on
// standard output and holds the lock until standard input ends. Returns the
// exit status.
int holdLock(const char* file);
