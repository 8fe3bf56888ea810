// The output-limit-group page against tz7315-sim on a pseudo-terminal,
// through the real liblinkra.so: the controller's groups in the grid, an
// entry and the enable reaching the controller and coming back in the read.
#include "core/controller_link.h"
#include "core/state.h"
#include "pages/fenzuout1.h"
#include "sim_process.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class Fenzuout1OnTheSimulator : public testing::Test {
protected:
    void SetUp() override
    {
        resetProcessState();
        setenv("LINKRA_COM1", sim.device().c_str(), 1);
        before = replaceControllerLink(&library);
        ASSERT_EQ(library.OpenPort_Modbus(1, 2, 2), 0);
        PortNo = 1;
        SlaveAddr = 1;
        page = &loadForm<Fenzuout1>();
    }

    void TearDown() override
    {
        if (Fenzuout1* open = loadedForm<Fenzuout1>()) {
            open->CloseGuard = false;
            open->unload();
        }
        disposeUnloadedForms();
        library.ClosePort_Modbus(1);
        replaceControllerLink(before);
        unsetenv("LINKRA_COM1");
        resetProcessState();
    }

    bool simTook(const std::string& write)
    {
        auto writes = sim.writes();
        return std::find(writes.begin(), writes.end(), write) != writes.end();
    }

    QString cell(int row, int col) const { return page->MSFlexGrid1->TextMatrix(row, col); }

    // A process that does not move while the test looks at it.
    SimProcess sim{{"--step", "60000"}};
    LinkLibrary library{LINKRA_LIBRARY_PATH};
    ControllerLink* before = nullptr;
    Fenzuout1* page = nullptr;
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
    EXPECT_TRUE(simTook("write holding 4618 260")); // 0x120A
    EXPECT_EQ(cell(3, 1), "25.5");

    page->MSFlexGrid1->click(20, 4);
    page->Text1->setText("5");
    QApplication::sendEvent(page->Text1, &enter);
    EXPECT_TRUE(simTook("write holding 4689 5")); // 0x1251

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(page->Combo30, &down); // the operator chooses "1:允许 "
    page->Combo30_LostFocus();
    EXPECT_TRUE(simTook("write holding 4609 1")); // 0x1201

    page->Timer1.fire();
    EXPECT_EQ(cell(3, 1), "26");
    EXPECT_EQ(cell(20, 4), "5");
    EXPECT_EQ(page->D_4WRWC(0).text(), "1");
}

// With VEXTRAL_SCREENSHOTS set to a folder, writes the README's picture of
// the page there.
TEST_F(Fenzuout1OnTheSimulator, Screenshot)
{
    const char* folder = std::getenv("VEXTRAL_SCREENSHOTS");
    if (!folder) GTEST_SKIP() << "VEXTRAL_SCREENSHOTS is not set";
    const char* entries[][3] = {{"1", "1500", "80"}, {"2", "1000", "60"}, {"3", "500", "40"}};
    for (const auto& [row, temp, upper] : entries) {
        const int r = QString(row).toInt();
        for (auto [col, text] : {std::pair{1, temp}, std::pair{2, upper}}) {
            page->MSFlexGrid1->click(r, col);
            page->Text1->setText(text);
            int key = 13;
            page->Text1_KeyPress(key);
        }
    }
    page->Timer1.fire();
    page->show();
    page->MSFlexGrid1->click(2, 2);
    page->Timer2.fire();
    QApplication::processEvents();
    page->grab().save(QDir(folder).filePath("fenzuout1-page.png"));
}

} // namespace
