// The output-limit-group page against tz7315-sim on a pseudo-terminal,
// through the real liblinkra.so: the controller's groups in the grid, an
// entry and the enable reaching the controller and coming back in the read.
#include "page_sim_fixture.h"
#include "pages/fenzuout1.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

class Fenzuout1OnTheSimulator : public PageOnTheSimulator<Fenzuout1> {
protected:
    QString cell(int row, int col) const { return page->MSFlexGrid1->TextMatrix(row, col); }
};

TEST_F(Fenzuout1OnTheSimulator, EntriesReachTheControllerAndComeBackInTheRead)
{
    page->Timer1.fire();
    EXPECT_EQ(page->D_4WRWC(0).text(), "0");
    for (int g : {1, 16, 20}) {
        SCOPED_TRACE(g);
        EXPECT_EQ(cell(g, 1), "0");
        EXPECT_EQ(cell(g, 2), "100") << "the factory upper limit";
        EXPECT_EQ(cell(g, 3), "0");
        EXPECT_EQ(cell(g, 4), "0");
    }

    // Row 3, column 1: 25.5 degrees with one decimal.
    page->MSFlexGrid1->click(3, 1);
    page->Text1->setText("25.5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(page->Text1, &enter);
    EXPECT_TRUE(sim.took("write holding 4618 260")); // 0x120A
    EXPECT_EQ(cell(3, 1), "25.5");

    page->MSFlexGrid1->click(20, 4);
    page->Text1->setText("5");
    QApplication::sendEvent(page->Text1, &enter);
    EXPECT_TRUE(sim.took("write holding 4689 5")); // 0x1251

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(page->Combo30, &down); // the operator chooses "1:允许 "
    page->Combo30_LostFocus();
    EXPECT_TRUE(sim.took("write holding 4609 1")); // 0x1201

    page->Timer1.fire();
    EXPECT_EQ(cell(3, 1), "26");
    EXPECT_EQ(cell(20, 4), "5");
    EXPECT_EQ(page->D_4WRWC(0).text(), "1");
}

} // namespace
