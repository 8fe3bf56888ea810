#include "record/mscom.h"

#include "core/state.h"
#include "platform/clock.h"
#include "platform/db_schema.h"
#include "record/recording.h"

#include <cmath>
#include <sqlite3.h>
#include <string>

namespace {

// Whole seconds from the record time (date, time) to now, in either direction.
// The date and time differences are added before scaling, so that a period
// across midnight counts right.
double secondsSince(double date, double time)
{
    const RecordStamp now = Clock::stamp();
    const double x = ((now.date - date) + (now.time - time)) * 24 * 60 * 60;
    return std::nearbyint(std::fabs(x)); // the default rounding: half to even
}

// The few words the windows show for a record not written, by the SQLite
// result code of the failure.
struct FaultWords {
    int code;
    const char* words;
};

constexpr FaultWords kFaultWords[] = {
    {SQLITE_READONLY, "the file is read-only"},
    {SQLITE_BUSY, "the file is locked"},
    {SQLITE_LOCKED, "the file is locked"},
    {SQLITE_FULL, "the disk is full"},
    {SQLITE_IOERR, "the disk fails"},
    {SQLITE_CORRUPT, "the file is damaged"},
    {SQLITE_NOTADB, "not a recording database"},
    {SQLITE_CANTOPEN, "the file cannot be opened"},
    {SQLITE_PERM, "no permission to write"},
    {SQLITE_NOTFOUND, "sl_void has no row"},
};

std::string wordsOf(int code)
{
    for (const FaultWords& f : kFaultWords)
        if (f.code == code) return f.words;
    return "a write fails";
}

} // namespace

std::string NotRecording;

// The two rings differ only in these.
struct mscom::Ring {
    const schema::Ring& tables;
    int32_t mscom::*id;
    double* lastDate;
    double* lastTime;
    bool* newRecord;
};

const mscom::Ring mscom::kRings[2] = {
    {schema::kFastRing, &mscom::FastId, &LastDateFast, &LastTimeFast, &NewRecFast},
    {schema::kSlowRing, &mscom::SlowId, &LastDateSlow, &LastTimeSlow, &NewRecSlow},
};

mscom::mscom() : Timer1(this, 100, [this] { Timer1_Timer(); })
{
    NotRecording.clear();
}

mscom::~mscom()
{
    NotRecording.clear();
}

void mscom::Form_Load()
{
    file.open(connection);
    recordset.setConnection(&connection);
    Timer1.setEnabled(true);
}

double mscom::okitime() const
{
    return secondsSince(LastDateFast, LastTimeFast);
}

double mscom::Rec1_time() const
{
    return secondsSince(LastDateSlow, LastTimeSlow);
}

void mscom::Timer1_Timer()
{
    // Once per record second: the record goes into the file the path names.
    if (okitime() >= 1) file.check(connection);
    readIds();
    if (FastId >= ID_RING) FastId = 0;
    if (SlowId >= ID_RING) SlowId = 0;
    if (okitime() >= 1) noteRecord(0, writeRecord(kRings[0]));
    if (Rec1_time() >= 10) noteRecord(1, writeRecord(kRings[1]));
}

// Each id keeps its last value when it cannot be read.
void mscom::readIds()
{
    recordset.open(schema::kPositions);
    for (const Ring& ring : kRings)
        if (const auto id = recordset.fieldInt32(ring.tables.newestColumn))
            this->*ring.id = takenId(ring, *id);
    recordset.close();
}

// An id read from sl_void; one that no record can have (another program's,
// a damaged file) starts the ring again at 1, which is said once.
int32_t mscom::takenId(const Ring& ring, int32_t id)
{
    constexpr const char* kTake = "take the newest id of";
    if (id >= 0 && id <= ID_RING) {
        connection.reportSuccess(kTake, ring.tables.table);
        return id;
    }
    connection.reportFailure(kTake, ring.tables.table,
                             "sl_void holds " + std::to_string(id) + ", outside 1.." +
                                 std::to_string(ID_RING) + "; the next record is 1",
                             SQLITE_RANGE);
    return 0;
}

// Writes the next row of the ring, overwriting the row of that id if there is
// one, then names it in sl_void; a step that fails is skipped. Empty when the
// record and its id were both stored, else a few words on why not.
std::string mscom::writeRecord(const Ring& ring)
{
    const int32_t id = ++(this->*ring.id);
    const RecordStamp now = Clock::stamp();
    *ring.lastTime = now.time;
    *ring.lastDate = now.date;

    recordset.open(ring.tables.record, {id});
    std::string fault;
    if (!hasRecordColumns(ring)) {
        fault = std::string(ring.tables.table) + " lacks columns";
    } else {
        if (recordset.recordCount().value_or(0) == 0) recordset.addNew();
        recordset.setFieldInt32(schema::kIdColumn, id);
        recordset.setFieldDouble(schema::kDateColumn, now.date);
        recordset.setFieldDouble(schema::kTimeColumn, now.time);
        writeValues();
        if (!recordset.update()) fault = faultWords();
    }
    recordset.close();

    if (!writeIds(ring, id) && fault.empty()) fault = faultWords();
    if (TrendOpen) *ring.newRecord = true;
    return fault;
}

// A ring table without the columns of a record would take rows without
// their values: nothing is written into it, and the table is named.
bool mscom::hasRecordColumns(const Ring& ring)
{
    const auto columns = recordset.fieldCount();
    if (!columns || *columns >= schema::kRingColumns) return true;
    connection.reportFailure("write", ring.tables.table,
                             "it has " + std::to_string(*columns) + " columns, a record needs " +
                                 std::to_string(schema::kRingColumns) +
                                 " (id, date, time and eight values); nothing is recorded into it",
                             SQLITE_SCHEMA);
    return false;
}

std::string mscom::faultWords() const
{
    if (!file.pathFault().empty()) return std::string(file.pathFault());
    return wordsOf(connection.lastError());
}

// The windows' text follows the last record of each ring.
void mscom::noteRecord(int ring, std::string fault)
{
    ringFault_[ring] = std::move(fault);
    NotRecording = ringFault_[0].empty() ? ringFault_[1] : ringFault_[0];
}

// The first eight values of the poll image, or no value (NULL) for each when
// the poll could not read them: a failure value is no reading.
void mscom::writeValues()
{
    for (size_t k = 0; k < kRecordedRegisters.size(); ++k) {
        const int column = schema::kFirstValueColumn + int(k);
        if (ProcessValuesRead)
            recordset.setFieldSingle(column, PVarr[pollElement(k)]);
        else
            recordset.setFieldNull(column);
    }
}

bool mscom::writeIds(const Ring& ring, int32_t id)
{
    recordset.open(schema::kPositions);
    recordset.setFieldInt32(ring.tables.newestColumn, id);
    recordset.setFieldInt32(ring.tables.newestColumn + 1, id);
    const bool stored = recordset.update();
    recordset.close();
    return stored;
}
