// The records behind one trend chart: the window's own database objects, the
// newest id with whether the ring has gone round, and the page shown. It
// loads blocks of the ring into the chart's points and leaves the drawing to
// the caller.
#pragma once

#include "platform/db.h"

#include <cstdint>
#include <memory>

namespace schema {
struct Ring;
}

namespace trend {

class TrendChart;

class TrendRecords {
public:
    TrendRecords(const schema::Ring& ring, TrendChart& chart);
    ~TrendRecords();
    TrendRecords(const TrendRecords&) = delete;
    TrendRecords& operator=(const TrendRecords&) = delete;

    // Opens the window's connection to the recording database and goes back
    // to the live view (page 0).
    void open();
    // Closes the recordset and the connection and releases it; closing what
    // is closed already is no error.
    void close();
    // Whether the window holds an open connection.
    bool isOpen() const;
    // Whether the window holds its connection object at all, open or not:
    // none once the release has let it go.
    bool holdsConnection() const { return connection != nullptr; }

    // Reads CurId (a failed read leaves it as it was), then loads the newest
    // kLiveSpan records into the chart's live block.
    void loadNewest();
    // One page toward older records; false, and nothing loaded, when that
    // page would reach past the oldest record the ring holds (atOldest).
    bool pageOlder();
    // One page toward newer records, from page 1 the newest ones; nothing
    // at the live view.
    void pageNewer();

    // Counts the page shown as `pageOff` without loading it, so that the next
    // page step starts from there rather than from each page before it.
    void seekPage(int32_t pageOff) { PageOff = pageOff; }

    int32_t curId() const { return CurId; }
    int32_t pageOff() const { return PageOff; }
    bool atOldest() const { return AtOldest; }
    bool ringWrapped() const { return RingWrapped; }

private:
    void readCurId();
    void loadPage();
    bool oldestReached() const;

    const schema::Ring& ring_;
    TrendChart& chart_;
    std::unique_ptr<DbConnection> connection;
    DbRecordset recordset;

    int32_t CurId = 0;
    // Whether ids above CurId were in the table when CurId was read, so the
    // ring has gone round and holds older records at the top of its ids.
    bool RingWrapped = false;
    int32_t PageOff = 0; // and 60 x PageOff, so that a whole ring can be paged through
    bool AtOldest = false;
};

} // namespace trend
