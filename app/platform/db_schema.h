// The recording database: its tables, their columns in the order the station
// reads them by position, and every statement that the recorder, the trend
// windows, vextral-initdb and vextral-export run on it. Files made by earlier
// versions hold these tables as they stand here, so a table, a column, its
// order or the index changes only together with a way to open those files.
//
// Statements are in SQLite's own dialect and take their values bound (?1,
// ?2): no text is made from a value.
#pragma once

#include <cstdint>
#include <string_view>

namespace schema {

// A select or a setting of the recording database.
struct Statement {
    std::string_view text;
    std::string_view table; // the table it reads, into which a recordset writes its rows back
    bool rowidFirst;        // its first column is the row id, for the write-back
};

// ---------------------------------------------------------------- tables

// sl_void: one row, the newest id of each ring and a copy of it.
inline constexpr std::string_view kPositionsTable = "sl_void";
// The tables of a recording database; a file with none of them is another program's.
inline constexpr const char* kRecordingTables[] = {"sl_void", "pv_data", "Lpv_wdjl"};

// A ring row by position: id, date (whole OLE day), time (fraction of a
// day), then the eight recorded values.
inline constexpr int kIdColumn = 0, kDateColumn = 1, kTimeColumn = 2, kFirstValueColumn = 3;
inline constexpr int kValueColumns = 8;
inline constexpr int kRingColumns = kFirstValueColumn + kValueColumns;

// Makes the tables of a new file: sl_void with its one row of zeros, then the
// two rings, whose blocks the trend windows sort by date and time.
inline constexpr std::string_view kCreate =
    "PRAGMA journal_mode=WAL;"
    "BEGIN;"
    "CREATE TABLE sl_void (w_cur INTEGER, w_cur2 INTEGER, lw_cur INTEGER, lw_cur2 INTEGER);"
    "INSERT INTO sl_void VALUES (0, 0, 0, 0);"
    "CREATE TABLE pv_data (w_id INTEGER PRIMARY KEY, w_date REAL, w_time REAL, w_pv REAL, "
    "w_op REAL, w_sv REAL, w_pv1 REAL, w_pv2 REAL, w_sv1 REAL, w_sv2 REAL, w_alm1 REAL);"
    "CREATE INDEX pv_data_when ON pv_data (w_date, w_time);"
    "CREATE TABLE Lpv_wdjl (lw_id INTEGER PRIMARY KEY, w_date REAL, w_time REAL, w_pv REAL, "
    "w_op REAL, w_sv REAL, w_pv1 REAL, w_pv2 REAL, w_sv1 REAL, w_sv2 REAL, w_alm1 REAL);"
    "CREATE INDEX Lpv_wdjl_when ON Lpv_wdjl (w_date, w_time);"
    "COMMIT;";

// ---------------------------------------------------------------- connections

// Counts the recording tables of a file (0: another program's).
inline constexpr Statement kCountRecordingTables{
    "select count(*) from sqlite_master where type='table' and name collate nocase in "
    "('sl_void','pv_data','Lpv_wdjl')",
    "sqlite_master", false};
// The recorder's and the trend windows' connections: readers never wait for
// the writer, and every committed row is on the disk before the write returns.
inline constexpr std::string_view kWalMode = "PRAGMA journal_mode=WAL";
inline constexpr std::string_view kFullSync = "PRAGMA synchronous=FULL";
// A reader's snapshot: every later read of the connection sees the same records.
inline constexpr std::string_view kSnapshot = "begin";

// ---------------------------------------------------------------- rings

// sl_void's rows, to read the newest ids and write them back.
inline constexpr Statement kPositions{"select _rowid_, * from  sl_void", kPositionsTable, true};
// Its first row only, for a reader that writes nothing.
inline constexpr Statement kFirstPositions{"select * from sl_void limit 1", kPositionsTable, false};

// One ring table and what is asked of it.
struct Ring {
    std::string_view table;
    std::string_view idColumn;
    // The column of sl_void with the newest id; its copy is the column after it.
    int newestColumn;
    // How the trend windows' selects and vextral-export name the table.
    std::string_view shownName;
    // The recorder's select of the row of id ?1, row id first, which a
    // record overwrites or adds.
    Statement record;
    // The ids from min(?1, ?2) to max(?1, ?2), in time order.
    Statement block;
    // The ids outside that span, in time order: a block across the ring's end.
    Statement wrappedBlock;
    // The first id above ?1, if there is one: the ring has gone round.
    Statement idAbove;
    // The ids above ?1, then those up to it, each in id order: the ring from
    // its oldest record on.
    Statement lapBefore;
    Statement lapUpTo;
    // No row, only the table's columns.
    Statement columns;
};

inline constexpr Ring kFastRing{
    .table = "pv_data",
    .idColumn = "w_id",
    .newestColumn = 0,
    .shownName = "pv_data",
    .record = {"select _rowid_, * from  pv_data where w_id=?1", "pv_data", true},
    .block = {"select * from  pv_data where w_id  between min(?1, ?2) and max(?1, ?2) "
              "order by w_date,w_time",
              "pv_data", false},
    .wrappedBlock = {"select * from  pv_data where w_id not between min(?1, ?2) and max(?1, ?2) "
                     "order by w_date,w_time",
                     "pv_data", false},
    .idAbove = {"select w_id from  pv_data where w_id>?1 limit 1", "pv_data", false},
    .lapBefore = {"select * from pv_data where w_id > ?1 order by w_id", "pv_data", false},
    .lapUpTo = {"select * from pv_data where w_id <= ?1 order by w_id", "pv_data", false},
    .columns = {"select * from pv_data limit 0", "pv_data", false},
};

inline constexpr Ring kSlowRing{
    .table = "Lpv_wdjl",
    .idColumn = "lw_id",
    .newestColumn = 2,
    .shownName = "lpv_wdjl",
    .record = {"select _rowid_, * from  Lpv_wdjl   Where lw_id = ?1", "Lpv_wdjl", true},
    .block = {"select * from  lpv_wdjl where lw_id  between min(?1, ?2) and max(?1, ?2) "
              "order by w_date,w_time",
              "lpv_wdjl", false},
    .wrappedBlock = {"select * from  lpv_wdjl where lw_id not between min(?1, ?2) and "
                     "max(?1, ?2) order by w_date,w_time",
                     "lpv_wdjl", false},
    .idAbove = {"select lw_id from  lpv_wdjl where lw_id>?1 limit 1", "lpv_wdjl", false},
    .lapBefore = {"select * from lpv_wdjl where lw_id > ?1 order by lw_id", "lpv_wdjl", false},
    .lapUpTo = {"select * from lpv_wdjl where lw_id <= ?1 order by lw_id", "lpv_wdjl", false},
    .columns = {"select * from lpv_wdjl limit 0", "lpv_wdjl", false},
};

} // namespace schema
