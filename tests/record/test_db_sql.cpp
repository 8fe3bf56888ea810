/*
 * Tests translateSql on select statements. Every between gets its bounds wrapped in min and max so
 * the range holds in either order. The table after from is returned unquoted. A "select * from"
 * statement also gets a withRowid form that starts "select _rowid_, *", so it can be written back.
 * Text with no between to rewrite comes back unchanged.
 */
#include "platform/db_sql.h"

#include <gtest/gtest.h>

namespace {

struct TranslationCase {
    const char* sql;
    const char* text; // nullptr: unchanged
    const char* table;
    // updatable is true only for "select * from <table>".
    bool updatable; // a "select * from <table>" that carries the row id
};

TEST(SqlTranslation, BetweenTakesItsBoundsInEitherOrder)
{
    // Example: "between 341 and 101" becomes "between min((341),(101)) and max((341),(101))",
    // which is 101..341. Each bound is parenthesised again, so (1+2) becomes ((1+2)). A between
    // inside a string literal or after "--" is left alone, as is a between that has no "and".
    const TranslationCase cases[] = {
        {"select * from  pv_data where w_id  between 341 and 101 order by w_date,w_time",
         "select * from  pv_data where w_id  between min((341),(101)) and max((341),(101)) order "
         "by w_date,w_time",
         "pv_data", true},
        {"select * from  lpv_wdjl where lw_id not between 101 and 65359 order by w_date,w_time ",
         "select * from  lpv_wdjl where lw_id not between min((101),(65359)) and "
         "max((101),(65359)) order by w_date,w_time ",
         "lpv_wdjl", true},
        {"select * from t where a BETWEEN (1+2) and -5 and b=1",
         "select * from t where a BETWEEN min(((1+2)),(-5)) and max(((1+2)),(-5)) and b=1", "t",
         true},
        {"select * from t where (a between 1 and 2) or c between 4 and 3",
         "select * from t where (a between min((1),(2)) and max((1),(2))) or c between "
         "min((4),(3)) and max((4),(3))",
         "t", true},
        {"select * from t where s = 'x between 1 and 2' -- between 3 and 4", nullptr, "t", true},
        {"select * from  sl_void", nullptr, "sl_void", true},
        {"select * from  Lpv_wdjl   Where lw_id = 7", nullptr, "Lpv_wdjl", true},
        {"select * from \"pv data\" where w_id=1", nullptr, "pv data", true},
        {"select w_date from pv_data", nullptr, "pv_data", false},
        {"select 1", nullptr, "", false},
        {"select * from t where a between 1", nullptr, "t", true},
    };
    for (const auto& c : cases) {
        const SqlPlan plan = translateSql(c.sql);
        EXPECT_EQ(plan.text, c.text ? c.text : c.sql);
        EXPECT_EQ(plan.table, c.table) << c.sql;
        // A non-empty withRowid marks a statement that can be written back, and "select 1" or a
        // select with named columns gets none.
        EXPECT_EQ(!plan.withRowid.empty(), c.updatable) << c.sql;
        if (c.updatable) {
            EXPECT_EQ(plan.withRowid.substr(0, 17), "select _rowid_, *") << c.sql;
        }
    }
}

} // namespace
