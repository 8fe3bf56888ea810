// The program page on tz7315-sim through the real liblinkra.so: the
// demonstration program uploaded into the grid, a cell and a setting written
// and read back from the simulated controller.
#include "page_sim_fixture.h"
#include "pages/tech.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TechOnTheSimulator : public PageOnTheSimulator<Tech> {
protected:
    std::vector<QString> row(int r) const
    {
        std::vector<QString> cells;
        for (int c = 0; c < 7; ++c)
            cells.push_back(page->Flxg->TextMatrix(r, c));
        return cells;
    }

    int32_t holding(int32_t number)
    {
        int32_t value = 0;
        library.Get_4X_DX(1, 1, number, 1, &value);
        return value;
    }
};

TEST_F(TechOnTheSimulator, TheDemonstrationProgramShowsAfterTheUpload)
{
    page->Command1A_Click();
    settleLine();
    page->Timer2.fire();
    page->Timer1.fire();
    using R = std::vector<QString>;
    EXPECT_EQ(row(1), (R{"1", "150", "30", "0", "0", "0", "0"}));
    EXPECT_EQ(row(2), (R{"2", "150", "30", "0", "0", "0", "0"}));
    EXPECT_EQ(row(3), (R{"3", "50", "30", "0", "0", "0", "0"}));
    EXPECT_EQ(row(24), (R{"24", "0", "0", "0", "0", "0", "0"}));
    // Wait deviation 5.0, seconds, 3 segments, run once, keep the last SV.
    EXPECT_EQ(page->Label3(1).text(), "5");
    EXPECT_EQ(page->Label3(2).text(), "2");
    EXPECT_EQ(page->Label3(3).text(), "3");
    EXPECT_EQ(page->Label3(4).text(), "1");
    EXPECT_EQ(page->Label3(7).text(), "1");
    page->Timer1.fire();
    EXPECT_EQ(page->Label5->text(), "150");
    EXPECT_EQ(page->Label8(1).text(), "7"); // 90 s in 15 steps of 7
}

TEST_F(TechOnTheSimulator, AnEditedCellAndSettingReachTheController)
{
    page->Command1A_Click();
    settleLine();
    page->Flxg->click(2, 1);
    page->Text1->setText("120.5");
    int enter = 13;
    page->Text1_KeyPress(enter);
    EXPECT_TRUE(sim.took("write holding 8217 1200")); // 120 (half to even) with one decimal
    EXPECT_EQ(holding(0x2019), 1200);

    page->TextA(3).setText("4");
    page->Command1(3).click();
    EXPECT_TRUE(sim.took("write holding 8196 4"));
    page->Timer2.fire();
    page->Timer1.fire();
    EXPECT_EQ(page->Label3(3).text(), "4");

    page->Command1A_Click();
    settleLine();
    page->Timer1.fire();
    EXPECT_EQ(page->Flxg->TextMatrix(2, 1), "120");
}

} // namespace
