// Every text the status panel can show fits its label on one line, at the
// layout's twips, by the metrics of the font the label draws with.
#include "main_window_fixture.h"

#include "main_window/status_tables.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>

namespace {

using LabelFit = MainWindowTest;

// The widest numbers a label can be given: a 16-bit register value, plain or
// with one to three decimals, and the failure value.
const char* const kNumbers[] = {"-32768", "-3276.8", "-327.68", "-32.768", "-8888", "-888.8"};

// The label is named by its object name, "D_3W(7)".
void expectFits(const QLabel& label, const QString& text)
{
    const QFontMetrics metrics(label.font());
    const QRect room = label.contentsRect();
    const std::string name = label.objectName().toStdString();
    EXPECT_LE(metrics.horizontalAdvance(text), room.width())
        << name << " \"" << text.toStdString() << "\"";
    EXPECT_LE(metrics.height(), room.height()) << name;
}

} // namespace

TEST_F(LabelFit, EveryTextOfEveryPanelLabelFitsItsLabel)
{
    int checked = 0;
    for (const status::Row& row : status::rows()) {
        for (int i = 0; i < row.count; ++i) {
            const int index = row.index + i;
            QLabel& label = (w->*row.array)(index);
            expectFits(label, label.text()); // the design caption
            using F = status::Form;
            switch (row.form) {
            case F::Single:
                for (const char* number : kNumbers)
                    expectFits(label, number);
                break;
            case F::Integer:
                for (const char* number : {"-32768", "-8888"})
                    expectFits(label, number);
                break;
            case F::Coded:
                for (const status::Coded& c : row.codes)
                    expectFits(label, QString::fromUtf8(c.text));
                break;
            case F::TwoState:
                for (const status::Look* look : {&row.twoState->on, &row.twoState->off})
                    if (look->text) expectFits(label, QString::fromUtf8(look->text));
                break;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 63); // every value label of the panel
}

TEST_F(LabelFit, TheWidestAlarmTypeFitsAndTheOtherLabelsKeepTheStationsFont)
{
    const int station = QFontInfo(QApplication::font()).pixelSize();
    for (int index : {7, 8}) {
        QLabel& label = w->D_3W(index);
        expectFits(label, "ABS(PV1-PV2)");
        EXPECT_LT(QFontInfo(label.font()).pixelSize(), station);
    }
    // Where the station's font fits, it stays.
    EXPECT_EQ(QFontInfo(w->D_2R(0).font()).pixelSize(), station);
    EXPECT_EQ(QFontInfo(w->D3WWP(0).font()).pixelSize(), station);
    EXPECT_EQ(w->D_3W(7).geometry().width(), 1130 / 15) << "the layout's twips";
}
