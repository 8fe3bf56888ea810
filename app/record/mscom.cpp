#include "record/mscom.h"

#include "core/state.h"
#include "platform/clock.h"
#include "record/recording.h"

#include <cmath>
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

} // namespace

// The two rings differ only in these.
struct mscom::Ring {
    const char* recordQuery; // the row's id follows in decimal digits
    int32_t mscom::*id;
    double* lastDate;
    double* lastTime;
    bool* newRecord;
    int idColumn; // of sl_void; the copy is the column after it
};

const mscom::Ring mscom::kRings[2] = {
    {"select * from  pv_data where w_id=", &mscom::FastId, &LastDateFast, &LastTimeFast,
     &NewRecFast, 0},
    {"select * from  Lpv_wdjl   Where lw_id = ", &mscom::SlowId, &LastDateSlow, &LastTimeSlow,
     &NewRecSlow, 2},
};

mscom::mscom() : Timer1(this, 100, [this] { Timer1_Timer(); }) {}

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
    if (okitime() >= 1) writeRecord(kRings[0]);
    if (Rec1_time() >= 10) writeRecord(kRings[1]);
}

// Each id keeps its last value when it cannot be read.
void mscom::readIds()
{
    recordset.open("select * from  sl_void");
    if (const auto id = recordset.fieldInt32(kRings[0].idColumn)) FastId = *id;
    if (const auto id = recordset.fieldInt32(kRings[1].idColumn)) SlowId = *id;
    recordset.close();
}

// Writes the next row of the ring, overwriting the row of that id if there is
// one, then names it in sl_void; a step that fails is skipped.
void mscom::writeRecord(const Ring& ring)
{
    const int32_t id = ++(this->*ring.id);
    const RecordStamp now = Clock::stamp();
    *ring.lastTime = now.time;
    *ring.lastDate = now.date;

    recordset.open(ring.recordQuery + std::to_string(id));
    if (recordset.recordCount().value_or(0) == 0) recordset.addNew();
    recordset.setFieldInt32(0, id);
    recordset.setFieldDouble(1, now.date);
    recordset.setFieldDouble(2, now.time);
    writeValues();
    recordset.update();
    recordset.close();

    writeIds(ring, id);
    if (TrendOpen) *ring.newRecord = true;
}

// The first eight values of the poll image, or no value (NULL) for each when
// the poll could not read them: a failure value is no reading.
void mscom::writeValues()
{
    for (int k = 0; k < 8; ++k) {
        if (ProcessValuesRead)
            recordset.setFieldSingle(3 + k, PVarr[size_t(k)]);
        else
            recordset.setFieldNull(3 + k);
    }
}

void mscom::writeIds(const Ring& ring, int32_t id)
{
    recordset.open("select * from  sl_void");
    recordset.setFieldInt32(ring.idColumn, id);
    recordset.setFieldInt32(ring.idColumn + 1, id);
    recordset.update();
    recordset.close();
}
