#pragma once
#include "platform/db.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "record/recording.h"
#include "record/recording_file.h"

#include <cstdint>
#include <string>

// The recorder: a hidden window, loaded once at start-up and never unloaded,
// that writes the first eight live values of PVarr into the ring tables of
// the recording database, one pv_data row per clock second and one Lpv_wdjl
// row every ten seconds, and keeps the newest ids in sl_void. It records
// whether or not the line is open; values the poll has not read (the line
// closed, a read without a reply) are stored as NULL. Created hidden:
// hideForm<mscom>(). A missing file is made (RecordingFile); an id in
// sl_void outside 0..ID_RING is taken as 0.
class mscom : public Form {
public:
    mscom();
    ~mscom() override;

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
    int32_t takenId(const Ring& ring, int32_t id);
    std::string writeRecord(const Ring& ring);
    bool hasRecordColumns(const Ring& ring);
    void writeValues();
    bool writeIds(const Ring& ring, int32_t id);
    std::string faultWords() const;
    void noteRecord(int ring, std::string fault);

    std::string ringFault_[2]; // why the last record of each ring was not written
};

// While the recorder cannot record (the file cannot be made or opened, is
// read-only or locked, is another program's, a write fails): why, in a few
// words, for the windows to show until the next record is written. Empty
// while it records, and before the recorder is loaded.
extern std::string NotRecording;
