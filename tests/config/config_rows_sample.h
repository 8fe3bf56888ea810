#pragma once
// A row of the configuration window as the controller's configuration map
// gives it, for the tests that check a sample of the rows by literal values.
#include "config/code_texts.h"
#include "config/config_rows.h"

#include <gtest/gtest.h>

#include <QString>

struct SampleRow {
    int index;
    const char* name;
    ParamCoding coding;
    const char* combo; // nullptr: a text box
    int entries;       // of its list
    const char* help;  // nullptr: none
};

// The row of parameter `index` in either table; nullptr when there is none.
inline const config::ConfigRow* findRow(int index)
{
    for (const auto rows : {config::inputRows(), config::outputRows()})
        for (const config::ConfigRow& row : rows)
            if (row.index() == index) return &row;
    return nullptr;
}

inline void expectRow(const SampleRow& e)
{
    SCOPED_TRACE(e.index);
    const config::ConfigRow* row = findRow(e.index);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(QString::fromUtf8(row->name), QString::fromUtf8(e.name));
    EXPECT_EQ(row->coding(), e.coding);
    EXPECT_EQ(row->combo ? QString(row->combo) : QString(), e.combo ? QString(e.combo) : QString());
    EXPECT_EQ(config::listEntries(*row).size(), e.entries);
    EXPECT_EQ(row->help ? QString::fromUtf8(row->help) : QString(),
              e.help ? QString::fromUtf8(e.help) : QString());
}
