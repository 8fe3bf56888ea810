// What every program and parameter page does alike, one row per page: a
// failed write is repeated once, the title-bar close is refused, the return
// button writes an edit still waiting for its commit, closes the page and
// shows the main window; and on the parameter pages every control lies
// inside its container without covering another.
#include "page_fixture.h"
#include "page_layout.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "param_pages.h"

#include "core/navigation.h"
#include "platform/utf8.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace param_pages;

// One entry of each page, edited and committed as the operator does it
// there, and the page's return button; through the page's own members only.
struct OnPid1 { // group 1, D2
    using Page = PID1;
    static void edit(PID1& p, const QString& text) { retype(p.Text1C(5), text); }
    static void commit(PID1& p) { p.Text1C_LostFocus(5); }
    static QPushButton* back(PID1& p) { return p.Command2; }
};
struct OnAlm1 { // alarm 1 delay
    using Page = ALM1;
    static void edit(ALM1& p, const QString& text) { retype(p.T_3RW(258), text); }
    static void commit(ALM1& p) { p.T_3RW_LostFocus(258); }
    static QPushButton* back(ALM1& p) { return p.Command1; }
};
struct OnPidc { // output 2 derivative time, with its "DOWN"
    using Page = PIDC;
    static void edit(PIDC& p, const QString& text) { retype(p.T_3RW(7), text); }
    static void commit(PIDC& p) { p.Command1(7).click(); }
    static QPushButton* back(PIDC& p) { return p.Command2; }
};
struct OnFenzuout1 { // group 1, output upper limit
    using Page = Fenzuout1;
    static void edit(Fenzuout1& p, const QString& text)
    {
        p.MSFlexGrid1->click(1, 2);
        p.Text1->setText(text);
    }
    static void commit(Fenzuout1& p)
    {
        int enter = 13;
        p.Text1_KeyPress(enter);
    }
    static QPushButton* back(Fenzuout1& p) { return p.Command1; }
};
struct OnTech { // run count, with its "DOWN"
    using Page = Tech;
    static void edit(Tech& p, const QString& text) { retype(p.TextA(4), text); }
    static void commit(Tech& p) { p.Command1(4).click(); }
    static QPushButton* back(Tech& p) { return p.Command11; }
};

// A page of any class as the table drives it.
struct PageDriver {
    Form& (*open)(PageFixture&);
    Form* (*loaded)();
    void (*edit)(Form&, const QString&);
    void (*commit)(Form&);
    QPushButton* (*back)(Form&);
    const Timer& (*timer)(Form&);
};

template <class On> constexpr PageDriver driverOf()
{
    using Page = typename On::Page;
    return {
        [](PageFixture& f) -> Form& { return f.open<Page>(); },
        []() -> Form* { return loadedForm<Page>(); },
        [](Form& p, const QString& text) { On::edit(static_cast<Page&>(p), text); },
        [](Form& p) { On::commit(static_cast<Page&>(p)); },
        [](Form& p) { return On::back(static_cast<Page&>(p)); },
        [](Form& p) -> const Timer& { return static_cast<Page&>(p).Timer1; },
    };
}

struct PageRow {
    const char* name;
    PageDriver page;
    const char* typed; // into the entry
    int32_t reg, value;
    bool returnCommits; // the return button writes an uncommitted edit
};

// clang-format off
const PageRow kPages[] = {
    {"PID1",      driverOf<OnPid1>(),      "30.5", 0x1406, 305,  true},
    {"ALM1",      driverOf<OnAlm1>(),      "15",   0x103,  15,   true},
    {"PIDC",      driverOf<OnPidc>(),      "60.5", 0x1108, 605,  false},
    {"Fenzuout1", driverOf<OnFenzuout1>(), "55",   0x1203, 55,   false},
    {"Tech",      driverOf<OnTech>(),      "2",    0x2005, 2,    false},
};
// clang-format on

void PrintTo(const PageRow& row, std::ostream* os)
{
    *os << row.name;
}

int mainShown = 0;

class EveryPage : public PageTest, public testing::WithParamInterface<PageRow> {
protected:
    void SetUp() override
    {
        mainShown = 0;
        setMainWindowShower([] { ++mainShown; });
    }
    void TearDown() override
    {
        setMainWindowShower(nullptr);
        PageTest::TearDown();
    }

    // The link calls of one edit and commit of the row's entry.
    std::vector<FakeLink::Call> enter(Form& page)
    {
        link.calls.clear();
        GetParam().page.edit(page, qs(GetParam().typed));
        GetParam().page.commit(page);
        return link.calls;
    }
};

TEST_P(EveryPage, AFailedWriteIsRepeatedOnceWithTheSameArguments)
{
    const PageRow& row = GetParam();
    PortNo = 4;
    SlaveAddr = 2;
    Form& page = row.page.open(*this);
    const FakeLink::Call write{"Set_4X_D1", 4, 2, row.reg, row.value};
    using Calls = std::vector<FakeLink::Call>;

    link.setResults = {LINKRA_COMM_FAIL};
    EXPECT_EQ(enter(page), (Calls{write, write}));
    link.setResults = {LINKRA_COMM_FAIL, LINKRA_COMM_FAIL, 0};
    EXPECT_EQ(enter(page), (Calls{write, write})) << "a second failure is not examined";
    link.setResults.clear();
    EXPECT_EQ(enter(page), (Calls{write})) << "a taken write is not repeated";
}

TEST_P(EveryPage, TheTitleBarCloseIsRefusedAndReturnWritesThePendingEditThenCloses)
{
    const PageRow& row = GetParam();
    Form& page = row.page.open(*this);
    page.show();
    EXPECT_FALSE(page.close());
    EXPECT_EQ(row.page.loaded(), &page) << "the title-bar close is refused";
    EXPECT_FALSE(page.isUnloaded());
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(mainShown, 0);

    link.calls.clear();
    row.page.edit(page, qs(row.typed));
    row.page.back(page)->click();
    EXPECT_EQ(link.holdingWrites(), (row.returnCommits ? Writes{{row.reg, row.value}} : Writes{}));
    EXPECT_EQ(row.page.loaded(), nullptr);
    EXPECT_TRUE(page.isUnloaded());
    EXPECT_FALSE(row.page.timer(page).Enabled());
    EXPECT_EQ(mainShown, 1);
}

std::string nameOf(const testing::TestParamInfo<PageRow>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(, EveryPage, testing::ValuesIn(kPages), nameOf);

// The program page is left out: the last label of its time axis reaches 20
// twips into the caption "时间   MIN" beside it.
using EveryParameterPage = EveryPage;

TEST_P(EveryParameterPage, EveryControlLiesInsideItsContainerAndNoneCoversAnother)
{
    Form& page = GetParam().page.open(*this);
    page.show(); // as the operator sees it
    QApplication::processEvents();
    expectLaidOut(page);
}

// The rows of every page but the one named.
std::vector<PageRow> pagesBut(std::string_view name)
{
    std::vector<PageRow> rows;
    for (const PageRow& row : kPages)
        if (row.name != name) rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(, EveryParameterPage, testing::ValuesIn(pagesBut("Tech")), nameOf);

} // namespace
