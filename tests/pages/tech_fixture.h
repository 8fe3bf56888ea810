#pragma once
// The program page on the fake link, loaded as OpenPage loads it.
#include "page_fixture.h"
#include "pages/tech.h"
#include "widget_probe.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <string>
#include <vector>

class TechTest : public PageTest {
protected:
    void SetUp() override { page = &open<Tech>(); }

    // The Set_4X_D1 calls as (register, value), in order.
    std::vector<std::pair<int32_t, int32_t>> writes() const { return link.holdingWrites(); }

    // A click on a cell of the grid, then the keys of `typed` and Enter in
    // the editor, as the operator enters a cell.
    void enterCell(int row, int col, const QString& typed)
    {
        page->Flxg->click(row, col);
        page->Text1->setText(typed);
        int enter = 13;
        page->Text1_KeyPress(enter);
    }

    Tech* page = nullptr;
};
