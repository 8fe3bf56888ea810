#pragma once
#include "platform/db.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "record/recording.h"
#include "record/recording_file.h"

#include <cstdint>

// The recorder: a hidden window, loaded once at start-up and never unloaded,
// that writes the first eight live values of PVarr into the ring tables of
// the recording database, one pv_data row per clock second and one Lpv_wdjl
// row every ten seconds, and keeps the newest ids in sl_void. It records
// whether or not the line is open; values the poll has not read (the line
// closed, a read without a reply) are stored as NULL. Created hidden:
// hideForm<mscom>().
class mscom : public Form {
public:
    mscom();

    // Opens the recorder's connection; Timer1 runs from then on.
    void Form_Load() override;
    // One recorder tick: read the ids, then write the records that are due.
    void Timer1_Timer();

    // Whole seconds since the last 1-s and the last 10-s record.
    double okitime() const;
    double Rec1_time() const;

    DbConnection connection;
    DbRecordset recordset;
    // Follows the file when it is replaced, removed or made while recording.
    RecordingFile file{kRecordingConnection};
    Timer Timer1;
    int32_t FastId = 0;
    int32_t SlowId = 0;

private:
    struct Ring;
    static const Ring kRings[2];

    void readIds();
    void writeRecord(const Ring& ring);
    void writeValues();
    void writeIds(const Ring& ring, int32_t id);
};
