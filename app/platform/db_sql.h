#pragma once
#include <string>
#include <string_view>

// What the database layer needs to know about an SQL text before it hands it
// to SQLite.
struct SqlPlan {
    std::string text;      // the text SQLite runs
    std::string table;     // the table after the first FROM, unquoted; empty when there is none
    std::string withRowid; // for "select * from <table> ...": the text with the row id
                           // selected first, else empty
};

// Translates the dialect the program's SQL texts are written in into
// SQLite's: every `x [not] between a and b` takes its bounds in either order,
// as the original engine did, by becoming `between min(a,b) and max(a,b)`.
// Everything else is passed on unchanged.
SqlPlan translateSql(std::string_view sql);
