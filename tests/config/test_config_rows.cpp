// What holds for every row of the configuration window: each parameter that
// has a write has exactly one row, on its tab; a coded row and only a coded
// row has a list; the few rows that depart from their coding's rule, reread
// the scaling, carry a design text or a red help are the ones the
// controller's configuration map names; each row's controls lie inside its
// tab's page (or the window, for the network block) and overlap no other.
#include "config/config_rows.h"
#include "config_fixture.h"

#include <QComboBox>

#include <algorithm>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tab of each parameter (0: the network block below the tabs).
struct TabRange {
    int tab, first, last;
};
// clang-format off
constexpr TabRange kTabs[] = {
    {1, 1, 11},   {2, 13, 21},  {3, 23, 30},  {4, 33, 34},  {5, 37, 39},  {6, 73, 88},
    {7, 89, 92},  {8, 61, 64},  {9, 41, 45},  {10, 49, 53}, {11, 57, 60}, {12, 65, 70},
    {0, 95, 107},
};
// clang-format on

// The 90 parameters that have a write, and so a row.
constexpr std::pair<int, int> kWithRow[] = {{1, 11},  {13, 21}, {23, 30}, {33, 34}, {37, 39},
                                            {41, 45}, {49, 53}, {57, 70}, {73, 92}, {95, 107}};

int tabOf(int index)
{
    for (const TabRange& t : kTabs)
        if (index >= t.first && index <= t.last) return t.tab;
    return -1;
}

std::vector<const config::ConfigRow*> allRows()
{
    std::vector<const config::ConfigRow*> rows;
    for (const auto& row : config::inputRows())
        rows.push_back(&row);
    for (const auto& row : config::outputRows())
        rows.push_back(&row);
    return rows;
}

} // namespace

TEST(ConfigRows, EveryParameterWithAWriteHasOneRowOnItsTab)
{
    std::map<int, int> seen;
    for (const config::ConfigRow* row : allRows()) {
        ++seen[row->index()];
        EXPECT_EQ(row->tab, tabOf(row->index())) << "parameter " << row->index();
    }
    std::set<int> expected;
    for (const auto& [first, last] : kWithRow)
        for (int i = first; i <= last; ++i)
            expected.insert(i);
    ASSERT_EQ(expected.size(), 90u);
    for (const auto& [index, n] : seen)
        EXPECT_EQ(n, 1) << "parameter " << index << " has " << n << " rows";
    std::set<int> indexes;
    for (const auto& entry : seen)
        indexes.insert(entry.first);
    EXPECT_EQ(indexes, expected);
}

TEST(ConfigRows, ACodedRowAndOnlyACodedRowHasAList)
{
    for (const config::ConfigRow* row : allRows()) {
        const bool coded = row->coding() == ParamCoding::Code;
        EXPECT_EQ(row->combo != nullptr, coded) << row->index();
        EXPECT_EQ(row->list != nullptr, coded) << row->index();
    }
}

// The unit, the input types and the decimal points feed the scaling
// selectors; the set-point limits read their entry by the leading number;
// the valve rows work tenths in double precision.
TEST(ConfigRows, OnlyTheNamedRowsDepartFromTheirCodingsRule)
{
    const std::set<int> rereads = {6, 13, 16, 24, 27};
    const std::map<int, ParamCoding> departing = {
        {10, ParamCoding::MainScaledLeading}, {11, ParamCoding::MainScaledLeading},
        {89, ParamCoding::TenthsDouble},      {90, ParamCoding::TenthsDouble},
        {92, ParamCoding::TenthsDouble},
    };
    for (const config::ConfigRow* row : allRows()) {
        SCOPED_TRACE(row->index());
        EXPECT_EQ(regmap::selectsScaling(*row->reg), rereads.count(row->index()) == 1);
        const auto d = departing.find(row->index());
        if (d != departing.end()) {
            EXPECT_EQ(row->coding(), d->second);
        } else {
            EXPECT_NE(row->coding(), ParamCoding::MainScaledLeading);
            EXPECT_NE(row->coding(), ParamCoding::TenthsDouble);
        }
    }
}

TEST(ConfigRows, DesignTextsProposeTheAddressesAndTheValveDefaults)
{
    const std::map<int, std::string> texts = {
        {70, "3"},    {89, "2"},    {90, "2"},    {92, "2"},    {96, "192"},  {97, "168"},
        {98, "1"},    {99, "200"},  {100, "255"}, {101, "255"}, {102, "255"}, {103, "0"},
        {104, "192"}, {105, "168"}, {106, "1"},   {107, "1"},
    };
    for (const config::ConfigRow* row : allRows()) {
        const auto t = texts.find(row->index());
        EXPECT_EQ(row->initialText ? std::string(row->initialText) : std::string(),
                  t == texts.end() ? std::string() : t->second)
            << row->index();
    }
}

TEST(ConfigRows, HelpTextsAreBlueButTheRelayRowsAndNoneOnTab6OrTheNetworkBlock)
{
    for (const config::ConfigRow* row : allRows()) {
        SCOPED_TRACE(row->index());
        EXPECT_EQ(row->helpColor, row->index() == 68 ? 0xFF0000u : 0x0000C0u);
        const int tab = tabOf(row->index());
        if (tab == 6 || tab == 0) {
            EXPECT_EQ(row->help, nullptr);
        }
    }
}

// A help text may run down over the help column of the lines below it, so
// only its first line, as high as the row's name, counts against the others.
TEST_F(ConfigWindowTest, EveryRowStandsInsideItsPageAndNoTwoControlsOverlap)
{
    struct Placed {
        QWidget* control;
        QRect place;
        bool ofARow;
    };
    CONFIG1& w = open();
    std::map<QWidget*, std::vector<Placed>> byContainer;
    for (const config::ConfigRow* row : allRows()) {
        const int i = row->index();
        SCOPED_TRACE(i);
        const int tab = tabOf(i);
        QWidget* container = tab == 0 ? static_cast<QWidget*>(&w) : w.SSTab2->page(tab - 1);
        QWidget* entry =
            row->combo ? static_cast<QWidget*>(w.findChild<QComboBox*>(row->combo)) : &w.T_3RW(i);
        ASSERT_NE(entry, nullptr);
        std::vector<QWidget*> controls = {&w.Label1(i), &w.D_4W(i), entry, &w.Command1(i)};
        if (w.Label2.contains(i)) controls.push_back(&w.Label2(i));
        for (QWidget* c : controls) {
            EXPECT_EQ(c->parentWidget(), container) << c->objectName().toStdString();
            EXPECT_TRUE(container->rect().contains(c->geometry()))
                << c->objectName().toStdString() << " leaves its container";
            QRect place = c->geometry();
            if (c == controls.back() && w.Label2.contains(i)) place.setHeight(w.Label1(i).height());
            byContainer[container].push_back({c, place, true});
        }
    }
    // The other controls of each page and of the window: title bands,
    // pictures, the help under a group of rows, the frame and the return button.
    std::vector<QWidget*> containers = {&w};
    for (int k = 0; k < w.SSTab2->Tabs(); ++k)
        containers.push_back(w.SSTab2->page(k));
    for (QWidget* container : containers)
        for (QWidget* c : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            auto& placed = byContainer[container];
            const bool known = std::any_of(placed.begin(), placed.end(),
                                           [c](const Placed& p) { return p.control == c; });
            if (!known && !c->objectName().isEmpty()) placed.push_back({c, c->geometry(), false});
        }

    for (const auto& [container, placed] : byContainer)
        for (size_t a = 0; a < placed.size(); ++a)
            for (size_t b = a + 1; b < placed.size(); ++b)
                if (placed[a].ofARow || placed[b].ofARow) {
                    EXPECT_FALSE(placed[a].place.intersects(placed[b].place))
                        << placed[a].control->objectName().toStdString() << " and "
                        << placed[b].control->objectName().toStdString();
                }
}
