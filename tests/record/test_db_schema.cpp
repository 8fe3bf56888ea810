// The recording database's statements on a file made by vextral-initdb:
// each one prepares on it and selects the ids it is meant to, with its
// values bound.
#include "platform/db.h"
#include "platform/db_schema.h"
#include "temp_db.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QDateTime kNoon(QDate(2026, 3, 14), QTime(12, 0, 0));

// The ids (column 0) of every row of `statement`, or {-1} when it fails.
std::vector<int> idsOf(const schema::Statement& statement, std::initializer_list<int64_t> values)
{
    DbConnection connection;
    connection.open(TempDb::kConnection);
    DbRecordset rs;
    rs.setConnection(&connection);
    if (!rs.open(statement, values)) return {-1};
    std::vector<int> ids;
    for (bool row = rs.moveFirst(); row && rs.fieldInt32(0); row = rs.moveNext())
        ids.push_back(*rs.fieldInt32(0));
    return ids;
}

} // namespace

TEST(DbSchema, RingStatementsSelectTheirIds)
{
    TempDb db;
    db.fillRing("pv_data", 1, 10, kNoon, 1);
    db.fillRing("Lpv_wdjl", 1, 10, kNoon, 10);
    const struct {
        const char* what;
        schema::Statement schema::Ring::*statement;
        std::initializer_list<int64_t> values;
        std::vector<int> ids;
    } cases[] = {
        {"block", &schema::Ring::block, {3, 7}, {3, 4, 5, 6, 7}},
        {"block, larger bound first", &schema::Ring::block, {7, 3}, {3, 4, 5, 6, 7}},
        {"block past the ids", &schema::Ring::block, {11, 20}, {}},
        {"wrapped block", &schema::Ring::wrappedBlock, {3, 7}, {1, 2, 8, 9, 10}},
        {"wrapped block, larger bound first",
         &schema::Ring::wrappedBlock,
         {7, 3},
         {1, 2, 8, 9, 10}},
        {"an id above", &schema::Ring::idAbove, {7}, {8}},
        {"no id above the last", &schema::Ring::idAbove, {10}, {}},
        {"the lap before", &schema::Ring::lapBefore, {4}, {5, 6, 7, 8, 9, 10}},
        {"the lap up to", &schema::Ring::lapUpTo, {4}, {1, 2, 3, 4}},
        {"columns only", &schema::Ring::columns, {}, {}},
    };
    for (const schema::Ring* ring : {&schema::kFastRing, &schema::kSlowRing})
        for (const auto& c : cases)
            EXPECT_EQ(idsOf(ring->*c.statement, c.values), c.ids) << ring->table << ": " << c.what;
}

// The recorder reads and writes sl_void and the row of one id through the
// row id; the export reads sl_void's first row and a ring's columns.
TEST(DbSchema, RecorderStatementsCanBeWrittenBack)
{
    TempDb db;
    db.fillRing("Lpv_wdjl", 1, 3, kNoon, 10);
    DbConnection connection;
    ASSERT_TRUE(connection.open(TempDb::kConnection));
    DbRecordset rs;
    rs.setConnection(&connection);

    EXPECT_EQ(schema::kSlowRing.record.text, "select _rowid_, * from  Lpv_wdjl   Where lw_id = ?1");
    ASSERT_TRUE(rs.open(schema::kSlowRing.record, {2}));
    EXPECT_EQ(rs.fieldCount(), 11);
    EXPECT_EQ(rs.recordCount(), 1);
    ASSERT_TRUE(rs.setFieldSingle(schema::kFirstValueColumn, 42.5f));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(db.value("select w_pv from Lpv_wdjl where lw_id = 2"), 42.5);

    ASSERT_TRUE(rs.open(schema::kPositions));
    EXPECT_EQ(rs.fieldCount(), 4);
    ASSERT_TRUE(rs.setFieldInt32(schema::kSlowRing.newestColumn, 3));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(db.value("select lw_cur from sl_void"), 3);

    ASSERT_TRUE(rs.open(schema::kFirstPositions));
    EXPECT_EQ(rs.fieldInt32(schema::kSlowRing.newestColumn), 3);
    EXPECT_FALSE(rs.update()) << "a reader's select is not written back";
    ASSERT_TRUE(rs.open(schema::kFastRing.columns));
    EXPECT_EQ(rs.fieldCount(), 11);
}
