/*
 * Creates, faults and reads the soak run's recording database from outside the station. lock()
 * starts a helper program that runs holdLock(); the helper keeps an exclusive transaction open
 * until unlock() closes its standard input. readOnly() and writable() change the mode bits, and
 * the immutable flag where needed, on the file and its -wal. remove() deletes the file. All reads
 * share one read-only connection, reader_, which reading() opens on first use and which stays open
 * until remove() or destruction. Record times are stored as an OLE Automation day number plus a
 * fraction of a day, and are converted to and from local clock seconds since 1970.
 */
#include "soak_database.h"

#include "file_flags.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's write-ahead log, written through.
const char* const kWal = "-wal";

// A record's date and time of day (an OLE Automation day number and a
// fraction of a day) as local clock seconds since 1970.
int64_t secondsOf(double date, double time)
{
    // Only the whole part of `date` counts; the time of day comes from the separate fraction.
    // Example: date 45000.7 and time 0.5 give local noon of day 45000, that is, 43200 s after its
    // midnight.
    const QDate day = QDate(1899, 12, 30).addDays(int64_t(date));
    return QDateTime(day, QTime(0, 0)).addSecs(std::llround(time * 86400)).toSecsSinceEpoch();
}

// The inverse of the date part of secondsOf(): the local date of the second, counted in whole days
// from 1899-12-30.
double dayNumberOf(int64_t seconds)
{
    return double(QDate(1899, 12, 30).daysTo(QDateTime::fromSecsSinceEpoch(seconds).date()));
}

// Seconds since midnight of a local clock second.
double timeOfDayOf(int64_t seconds)
{
    // The fraction is kept: 12:00:30 local gives 43230.0, which eachRecord() divides by 86400 for
    // the stored time.
    return QDateTime::fromSecsSinceEpoch(seconds).time().msecsSinceStartOfDay() / 1000.0;
}

} // namespace

// Only standard error is forwarded; standard output stays a pipe so that lock() can read the
// helper's "locked".
SoakDatabase::SoakDatabase(QString file, QString initdb, QString locker)
    : file_(std::move(file)), initdb_(std::move(initdb)), locker_(std::move(locker))
{
    lockHolder_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

// unlock() first ends any helper and its transaction, writable() restores the modes if readOnly()
// was left in force, and then the reader is closed; reader_ may be null here.
SoakDatabase::~SoakDatabase()
{
    unlock();
    writable();
    sqlite3_close_v2(reader_);
}

bool SoakDatabase::create()
{
    // What it says of the companions it removes is no news here.
    QProcess initdb;
    initdb.setStandardOutputFile(QProcess::nullDevice());
    initdb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    initdb.start(initdb_, {file_});
    // -1 when the program did not finish or crashed, its exit code otherwise; only a normal exit
    // with 0 counts as success.
    const int status = initdb.waitForFinished(-1) && initdb.exitStatus() == QProcess::NormalExit
                           ? initdb.exitCode()
                           : -1;
    if (status != 0)
        std::fprintf(stderr, "soak: %s %s ended with %d\n", qPrintable(initdb_), qPrintable(file_),
                     status);
    return status == 0;
}

bool SoakDatabase::createIfMissing()
{
    return QFile::exists(file_) || create();
}

bool SoakDatabase::lock()
{
    // Any earlier helper is ended first, because the same QProcess is started again.
    unlock();
    lockHolder_.start(locker_, {"--hold-lock", file_});
    // Each wait lasts up to 5 s. The loop returns true on the first chunk that holds "locked" and
    // gives up when output stops or the helper ends.
    while (lockHolder_.waitForReadyRead(5000))
        if (lockHolder_.readAll().contains("locked")) return true;
    std::fprintf(stderr, "soak: %s could not lock %s\n", qPrintable(locker_), qPrintable(file_));
    unlock();
    return false;
}

void SoakDatabase::unlock()
{
    if (lockHolder_.state() == QProcess::NotRunning) return;
    // Closing the pipe ends the helper's standard input, which holdLock() waits on. The helper is
    // killed if it has not ended within 5 s.
    lockHolder_.closeWriteChannel();
    if (!lockHolder_.waitForFinished(5000)) {
        lockHolder_.kill();
        lockHolder_.waitForFinished();
    }
}

// On an open failure SQLite still returns a handle that carries the error message, so one message
// and one close serve both failures.
int holdLock(const char* file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "soak: cannot lock %s: %s\n", file, sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return 1;
    }
    // Flushed at once so that the line reaches lock() through the pipe while the lock is held.
    std::puts("locked");
    std::fflush(stdout);
    char buf[64];
    // Reads and discards input until end of file; that comes when unlock() closes the pipe or the
    // parent ends.
    while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
    }
    // The transaction wrote nothing, so it is rolled back.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return 0;
}

void SoakDatabase::readOnly()
{
    // Both the database file and its -wal are changed. immutable_ is set even where only the mode
    // changed, so writable() undoes both.
    for (const QString& path : {file_, file_ + kWal}) {
        const QByteArray name = QFile::encodeName(path);
        chmod(name.constData(), 0444);
        // The mode bits do not bind the super-user.
        if (access(name.constData(), W_OK) == 0) setImmutable(name.constData(), true);
    }
    immutable_ = true;
}

void SoakDatabase::writable()
{
    // Does nothing unless readOnly() ran. The modes are set back to 0644 whatever they were
    // before.
    if (!immutable_) return;
    for (const QString& path : {file_, file_ + kWal}) {
        const QByteArray name = QFile::encodeName(path);
        setImmutable(name.constData(), false);
        chmod(name.constData(), 0644);
    }
    immutable_ = false;
}

void SoakDatabase::remove()
{
    // The run's connection is closed and nulled before the file goes, so the next reading() opens
    // whatever file then stands at the path.
    sqlite3_close_v2(reader_);
    reader_ = nullptr;
    QFile::remove(file_);
}

bool SoakDatabase::reading() const
{
    if (reader_) return true;
    // The existence check keeps a missing file from being created, and the handle SQLite may
    // return on failure is closed as well.
    if (!QFile::exists(file_) || sqlite3_open_v2(QFile::encodeName(file_).constData(), &reader_,
                                                 SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(reader_);
        reader_ = nullptr;
        return false;
    }
    // A read that meets the station's or the helper's lock waits up to 200 ms and then fails, so
    // the check returns empty.
    sqlite3_busy_timeout(reader_, 200);
    // Its cache is the run's memory, not the station's.
    sqlite3_exec(reader_, "PRAGMA cache_size=-64", nullptr, nullptr, nullptr);
    return true;
}

std::optional<int> SoakDatabase::failureReadings() const
{
    if (!reading()) return std::nullopt;
    // -8888 with 0 to 4 decimals, as singles: matched to four decimals.
    const std::string failure = " in (-88880000, -8888000, -888800, -88880, -8888)";
    std::string anyColumn;
    for (const char* column :
         {"w_pv", "w_op", "w_sv", "w_pv1", "w_pv2", "w_sv1", "w_sv2", "w_alm1"})
        anyColumn += std::string(anyColumn.empty() ? "" : " or ") + "round(" + column +
                     " * 10000)" + failure;
    // The same eight-column test is applied to both tables, and the two counts are added.
    const std::string sql = "select (select count(*) from pv_data where " + anyColumn +
                            ") + (select count(*) from Lpv_wdjl where " + anyColumn + ")";
    sqlite3_stmt* count = nullptr;
    // Stays empty when preparing or stepping fails, for example while the file is locked.
    std::optional<int> rows;
    if (sqlite3_prepare_v2(reader_, sql.c_str(), -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return rows;
}

std::optional<std::string> SoakDatabase::integrity() const
{
    if (!reading()) return std::nullopt;
    sqlite3_stmt* check = nullptr;
    std::optional<std::string> said;
    const int rc = sqlite3_prepare_v2(reader_, "PRAGMA integrity_check", -1, &check, nullptr);
    // Only the first row of the check is kept. Masking with 0xff takes the primary code from the
    // extended one. Corrupt or not-a-database errors become the answer; other errors leave it
    // empty.
    if (rc == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW)
        said = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    else if (const int code = sqlite3_errcode(reader_) & 0xff;
             code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        said = sqlite3_errmsg(reader_);
    sqlite3_finalize(check);
    return said;
}

// Only the second of each row is kept; the set merges rows that fall in the same second.
bool SoakDatabase::recordedSeconds(int64_t first, int64_t last, std::set<int64_t>& seconds) const
{
    return eachRecord(first, last,
                      [&](int64_t second, const std::vector<double>&) { seconds.insert(second); });
}

bool SoakDatabase::eachRecord(int64_t first, int64_t last, const RecordVisit& visit) const
{
    if (!reading()) return false;
    sqlite3_stmt* select = nullptr;
    // On the index of (w_date, w_time), half a second wider on each side.
    bool ok = sqlite3_prepare_v2(reader_,
                                 "select w_date, w_time, w_pv, w_op, w_sv, w_pv1, w_pv2, w_sv1, "
                                 "w_sv2, w_alm1 from pv_data where (w_date, w_time) "
                                 "between (?, ?) and (?, ?)",
                                 -1, &select, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_double(select, 1, dayNumberOf(first));
        // The bounds are widened by half a second as a fraction of a day. first at 10:00:00 gives
        // (36000 - 0.5) / 86400. Rows are then filtered to exactly [first, last] once converted
        // back.
        sqlite3_bind_double(select, 2, (timeOfDayOf(first) - 0.5) / 86400);
        sqlite3_bind_double(select, 3, dayNumberOf(last));
        sqlite3_bind_double(select, 4, (timeOfDayOf(last) + 0.5) / 86400);
        int rc;
        // One vector is reused for every row, so `visit` must copy any values it keeps.
        std::vector<double> values(8);
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const int64_t s =
                secondsOf(sqlite3_column_double(select, 0), sqlite3_column_double(select, 1));
            if (s < first || s > last) continue;
            for (int k = 0; k < 8; ++k)
                values[size_t(k)] = sqlite3_column_type(select, 2 + k) == SQLITE_NULL
                                        ? std::nan("")
                                        : sqlite3_column_double(select, 2 + k);
            visit(s, values);
        }
        // false when stepping stopped on an error, even after earlier rows were visited.
        ok = rc == SQLITE_DONE;
    }
    sqlite3_finalize(select);
    return ok;
}
