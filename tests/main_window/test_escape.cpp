// Esc in the windows that bind it: an Esc that an open list or an open cell
// editor takes closes that control alone, and the window keeps every entry
// not yet sent; the next Esc, with nothing open, acts for the window.
#include "close_form.h"
#include "config/config1.h"
#include "fake_link.h"
#include "main_window_fixture.h"
#include "pages/fenzuout1.h"
#include "pages/tech.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <ostream>

namespace {

// A list's popup, opened as a click on its arrow opens it; the popup is what
// shows while it is open.
QWidget* popUp(ComboBox* list)
{
    list->setFocus();
    list->showPopup();
    return list->view()->window();
}

// One key as the keyboard types it into a control.
void type(QWidget* control, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, c);
        QApplication::sendEvent(control, &press);
    }
}

// The editor opened over row 1, column 2 of a grid that shows its values,
// with "77" typed and not yet committed.
template <class Page> QWidget* editCell(Page& page, FlexGrid* grid)
{
    page.Timer1.fire();
    grid->click(1, 2);
    type(page.Text1, "77");
    EXPECT_EQ(page.Text1->text(), "77");
    return page.Text1;
}

template <class W> W& as(Form& form)
{
    return static_cast<W&>(form);
}

struct EscCase {
    const char* name;
    // The main window's button that opens the window; the main window itself
    // when null.
    QPushButton* ssqx::*opener;
    Form* (*loaded)();
    QLineEdit* (*entry)(Form&);   // a box whose typed entry is not yet sent
    QWidget* (*openTaker)(Form&); // opens what takes the first Esc
    QString (*cell)(Form&);       // the edited cell's text, for an editor
    const char* cellKept;         // which Esc must leave it at
    bool secondEscLeaves;         // a window without an Esc binding stays
};

// clang-format off
const EscCase kCases[] = {
    {"CONFIG1_RowList", &ssqx::Command21,
     [] { return static_cast<Form*>(loadedForm<CONFIG1>()); },
     [](Form& f) { return &as<CONFIG1>(f).T_3RW(69); },
     [](Form& f) { return popUp(&as<CONFIG1>(f).list(65)); },
     nullptr, nullptr, true},
    {"Tech_SettingsList", &ssqx::Command14,
     [] { return static_cast<Form*>(loadedForm<Tech>()); },
     [](Form& f) { return &as<Tech>(f).TextA(3); },
     [](Form& f) { return popUp(as<Tech>(f).CB3); },
     nullptr, nullptr, true},
    {"Tech_CurveList", &ssqx::Command14,
     [] { return static_cast<Form*>(loadedForm<Tech>()); },
     [](Form& f) { return &as<Tech>(f).TextA(9); },
     [](Form& f) { return popUp(as<Tech>(f).Combo4); },
     nullptr, nullptr, true},
    {"Tech_CellEditor", &ssqx::Command14,
     [] { return static_cast<Form*>(loadedForm<Tech>()); },
     [](Form& f) { return &as<Tech>(f).TextA(4); },
     [](Form& f) { return editCell(as<Tech>(f), as<Tech>(f).Flxg); },
     [](Form& f) { return as<Tech>(f).Flxg->TextMatrix(1, 2); }, "0", true},
    {"Fenzuout1_CellEditor", &ssqx::Command24,
     [] { return static_cast<Form*>(loadedForm<Fenzuout1>()); },
     nullptr,
     [](Form& f) { return editCell(as<Fenzuout1>(f), as<Fenzuout1>(f).MSFlexGrid1); },
     [](Form& f) { return as<Fenzuout1>(f).MSFlexGrid1->TextMatrix(1, 2); }, "0", false},
    {"ssqx_PortList", nullptr,
     [] { return static_cast<Form*>(loadedForm<ssqx>()); },
     [](Form& f) { return &as<ssqx>(f).T_3RW(1); },
     [](Form& f) { return popUp(as<ssqx>(f).Combo1); },
     nullptr, nullptr, true},
};
// clang-format on

void PrintTo(const EscCase& row, std::ostream* os)
{
    *os << row.name;
}

class Escape : public MainWindowTest, public testing::WithParamInterface<EscCase> {
protected:
    void TearDown() override
    {
        closeForm<CONFIG1>();
        closeForm<Tech>();
        closeForm<Fenzuout1>();
        MainWindowTest::TearDown();
    }

    // Esc as the window system delivers it to the active window.
    static void pressEsc(Form& window)
    {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.windowHandle(), &esc);
        QApplication::processEvents();
    }

    FakeLink link;
};

TEST_P(Escape, TheOpenControlTakesTheFirstEscAndTheWindowTheNext)
{
    const EscCase& row = GetParam();
    w->show();
    if (row.opener) (w->*row.opener)->click();
    Form* window = row.loaded();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    QApplication::processEvents();
    QLineEdit* entry = row.entry ? row.entry(*window) : nullptr;
    if (entry) entry->setText("12.5");
    QWidget* taker = row.openTaker(*window);
    QApplication::processEvents();
    ASSERT_TRUE(taker->isVisible());
    link.calls.clear();

    pressEsc(*window);
    EXPECT_FALSE(taker->isVisible()) << "the Esc closed it";
    ASSERT_EQ(row.loaded(), window) << "and not the window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(programEnds, 0);
    if (entry) {
        EXPECT_EQ(entry->text(), "12.5") << "the entry not yet sent is kept";
    }
    if (row.cell) {
        EXPECT_EQ(row.cell(*window), row.cellKept) << "the edit is cancelled";
    }
    EXPECT_TRUE(link.calls.empty()) << "nothing is written";

    pressEsc(*window);
    EXPECT_EQ(row.loaded() == nullptr, row.secondEscLeaves);
    if (row.opener && row.secondEscLeaves) {
        EXPECT_TRUE(w->isVisible()) << "back to the main window";
    }
    if (!row.opener) {
        EXPECT_EQ(programEnds, 1) << "Esc of the main window is Exit";
    }
}

INSTANTIATE_TEST_SUITE_P(, Escape, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EscCase>& info) {
                             return info.param.name;
                         });

} // namespace
