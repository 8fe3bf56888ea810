// The status panel's code tables: listed codes and their looks, unlisted
// codes found nowhere.
#include "main_window/status_tables.h"

#include "main_window/ssqx.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace status;

namespace {

// A lookup case: the table's name for messages, the table, the code looked up, the expected text
// or nullptr for an unlisted code, and the expected colour, which is empty where the row carries
// none.
struct CodeCase {
    const char* table;
    std::span<const Coded> codes;
    double value;
    const char* text; // nullptr: not listed
    std::optional<Rgb> color;
};

} // namespace

// findCode matches exact codes only. 2.5 and -8888 find nothing, and gaps such as 3 in the run
// table or 2 in the wait table are unlisted too.
TEST(StatusTables, ListedCodesGiveTheirTextAndColourUnlistedNone)
{
    const CodeCase cases[] = {
        {"alarm1", kAlarm1, 0, "1无报警", NORMAL_COLOR},
        {"alarm2", kAlarm2, 0, "2无报警", NORMAL_COLOR},
        {"alarm1", kAlarm1, 3, "上偏差报警1", ALARM_COLOR},
        {"alarm2", kAlarm2, 6, "断线报警2", ALARM_COLOR},
        {"alarm2", kAlarm2, 7, "传感器故障", ALARM_COLOR},
        {"alarm1", kAlarm1, 11, "ABS(PV1-PV2)", ALARM_COLOR},
        {"alarm1", kAlarm1, 12, nullptr, {}},
        {"alarm1", kAlarm1, -8888, nullptr, {}},
        {"alarm1", kAlarm1, 2.5, nullptr, {}},
        {"run", kRunState, 2, "暂停", {}},
        {"run", kRunState, 3, nullptr, {}},
        {"run", kRunState, 4, "结束", {}},
        {"run", kRunState, 8, nullptr, {}},
        {"wait", kWaitState, 1, "偏差等待", {}},
        {"wait", kWaitState, 2, nullptr, {}},
        {"mode", kProgramMode, 8, "复位", {}},
        {"mode", kProgramMode, 16, "休眠", {}},
        {"mode", kProgramMode, 5, nullptr, {}},
        {"mode", kProgramMode, -8888, nullptr, {}},
    };
    for (const auto& c : cases) {
        const Coded* found = findCode(c.codes, c.value);
        if (!c.text) {
            EXPECT_EQ(found, nullptr) << c.table << " " << c.value;
            continue;
        }
        // ASSERT stops the test before found is dereferenced.
        ASSERT_NE(found, nullptr) << c.table << " " << c.value;
        EXPECT_STREQ(found->text, c.text) << c.table << " " << c.value;
        EXPECT_EQ(found->color, c.color) << c.table << " " << c.value;
    }
}

// Walks rows(), grouping consecutive rows by label array and expanding each row to index, index +
// 1 and so on, then compares each group with the expected indexes in order. A row must carry codes
// exactly when it is Coded, and a twoState pointer exactly when it is TwoState.
TEST(StatusTables, RowsCoverEveryPanelLabelOnceInRefreshOrder)
{
    // Label arrays in the order of the refresh, with the indexes each one has.
    struct Expect {
        Array array;
        std::vector<int> indexes;
    };
    const Expect expect[] = {
        {&ssqx::D_3W, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13}},
        {&ssqx::D3WW, {0, 1, 2, 3, 4, 5, 6}},
        {&ssqx::D3XX, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {&ssqx::D_4W, {1, 2, 3, 5, 6, 7}},
        {&ssqx::D3WWP, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {&ssqx::D_1RW, {0, 1, 2, 3, 6}},
        {&ssqx::D_2R, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    std::size_t e = 0;
    std::vector<int> got;
    // A failed ASSERT inside the lambda leaves only the lambda, which keeps expect[e] from being
    // read past its end.
    auto flush = [&] {
        ASSERT_LT(e, std::size(expect));
        EXPECT_EQ(got, expect[e].indexes) << "array " << e;
        got.clear();
        ++e;
    };
    // Starting at the first row's array keeps the first row from flushing an empty group.
    Array current = rows().front().array;
    for (const Row& row : rows()) {
        if (row.array != current) {
            flush();
            current = row.array;
        }
        // A row with index 11 and count 3 adds 11, 12 and 13.
        for (int i = 0; i < row.count; ++i)
            got.push_back(row.index + i);
        EXPECT_EQ(row.form == status::Form::Coded, !row.codes.empty());
        EXPECT_EQ(row.form == status::Form::TwoState, row.twoState != nullptr);
    }
    // The last group has no following array to flush it. e must then equal the number of expected
    // arrays, so no array is missing.
    flush();
    EXPECT_EQ(e, std::size(expect));
}
