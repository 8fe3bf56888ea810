#include "trend/trend_records.h"

#include "platform/db_schema.h"
#include "record/recording.h"
#include "trend/trend_chart.h"

#include <algorithm>

namespace trend {

TrendRecords::TrendRecords(const schema::Ring& ring, TrendChart& chart) : ring_(ring), chart_(chart)
{
}

TrendRecords::~TrendRecords() = default;

void TrendRecords::open()
{
    AtOldest = false;
    PageOff = 0;
    connection = std::make_unique<DbConnection>();
    connection->open(kRecordingConnection);
    recordset.setConnection(connection.get());
}

void TrendRecords::close()
{
    recordset.close();
    recordset.setConnection(nullptr);
    if (connection) connection->close();
    connection.reset();
}

bool TrendRecords::isOpen() const
{
    return connection && connection->isOpen();
}

// CurId from sl_void; a failed read leaves it as it was. Whether the ring
// has gone round is read at the same moment, so that paging toward older
// records knows where the oldest record is.
void TrendRecords::readCurId()
{
    if (recordset.open(schema::kPositions)) {
        if (const auto id = recordset.fieldInt32(ring_.newestColumn)) CurId = *id;
        recordset.close();
    }
    if (recordset.open(ring_.idAbove, {CurId})) {
        RingWrapped = recordset.recordCount().value_or(0) > 0;
        recordset.close();
    }
}

void TrendRecords::loadNewest()
{
    readCurId();
    chart_.WinSpan = kLiveSpan;
    chart_.WinEnd = CurId;
    chart_.LiveCount = kLiveSpan;
    chart_.AppendIdx = kLiveSpan;
    chart_.LoadHistory(recordset);
}

// The page PageOff pages back would reach past the oldest record the ring
// holds: id 1 while the ring has not gone round; in a ring that has, the
// oldest record is the one after CurId, and the page before held it already.
bool TrendRecords::oldestReached() const
{
    if (RingWrapped) return kPageRecords * (PageOff - 1) + kPageSpan >= ID_RING;
    return CurId - kPageRecords * PageOff <= kPageSpan;
}

void TrendRecords::loadPage()
{
    int32_t back = kPageRecords * PageOff;
    // The last page of a wrapped ring ends with its oldest records, not with
    // the newest ones that follow them round the ring.
    if (RingWrapped) back = std::min(back, ID_RING - kPageSpan);
    const int32_t end = CurId - back;
    chart_.WinEnd = end > 0 ? end : end + ID_RING;
    chart_.LiveCount = kPageSpan;
    chart_.AppendIdx = kPageSpan;
    chart_.LoadHistory(recordset);
}

bool TrendRecords::pageOlder()
{
    ++PageOff;
    chart_.WinSpan = kPageSpan;
    AtOldest = oldestReached();
    if (!AtOldest) loadPage();
    return !AtOldest;
}

void TrendRecords::pageNewer()
{
    if (PageOff <= 0) return;
    --PageOff;
    chart_.WinSpan = kPageSpan;
    if (PageOff != 0)
        loadPage();
    else
        loadNewest();
    AtOldest = false;
}

} // namespace trend
