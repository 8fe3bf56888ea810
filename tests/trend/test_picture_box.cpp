// The platform's picture box, line control and slider as real widgets.
#include "platform/picture_box.h"
#include "platform/slider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Pixels read back get 0xFF000000 ORed in before any comparison, so these full-alpha constants
// match whatever alpha the image stores.
constexpr QRgb kBack = 0xFFC0FFFF;
constexpr QRgb kRed = 0xFFFF0000;

// 800 x 500 pixels showing 12000 x 7500 twips: 15 twips per pixel.
struct Box {
    Box()
    {
        box.resize(800, 500);
        box.setScaleSize(12000, 7500);
        box.setBackColor(kBack);
        // Clearing after the back colour is set starts every test on a surface wholly in kBack.
        box.cls();
    }
    QRgb at(int x, int y) { return box.image().pixel(x, y) | 0xFF000000; }
    int redInRow(int y)
    {
        const QImage image = box.image();
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xFF000000) == kRed;
        return count;
    }
    PictureBox box;
};

} // namespace

TEST(PictureBox, DrawsInScaleUnitsAndClearsToItsBackColour)
{
    Box b;
    // Scale y 1500 / 15 = pixel row 100; row 90 must stay back colour, and 799 of 800 leaves room
    // for one end pixel left out.
    b.box.line(0, 1500, 12000, 1500, kRed);
    EXPECT_EQ(b.at(400, 100), kRed);
    EXPECT_EQ(b.at(400, 90), kBack);
    EXPECT_GE(b.redInRow(100), 799);
    // Scale x 6000 / 15 = column 400, which crosses row 300.
    b.box.line(6000, 0, 6000, 7500, kRed);
    EXPECT_EQ(b.at(400, 300), kRed);

    b.box.cls();
    EXPECT_EQ(b.redInRow(100), 0);
    EXPECT_EQ(b.at(400, 300), kBack);

    // A new back colour clears to it at once.
    b.box.line(0, 1500, 12000, 1500, kRed);
    b.box.setBackColor(0xFF00FF00);
    EXPECT_EQ(b.redInRow(100), 0);
    EXPECT_EQ(b.at(10, 10), 0xFF00FF00u);
}

TEST(PictureBox, PenWidthAndStyle)
{
    // Width n must cover exactly n rows; dash and dot must light only part of the row, within wide
    // bounds.
    const struct {
        int width;
        DrawStyle style;
        int minRows, maxRows; // rows around y = 100 that the line covers
        int minLit, maxLit;   // pixels lit in its row
    } rows[] = {
        {1, DrawStyle::Solid, 1, 1, 799, 800}, {2, DrawStyle::Solid, 2, 2, 799, 800},
        {3, DrawStyle::Solid, 3, 3, 799, 800}, {1, DrawStyle::Dash, 1, 1, 300, 700},
        {1, DrawStyle::Dot, 1, 1, 200, 600},
    };
    for (const auto& row : rows) {
        Box b;
        b.box.setDrawWidth(row.width);
        b.box.setDrawStyle(row.style);
        b.box.line(0, 1500, 12000, 1500, kRed);
        int covered = 0, lit = 0;
        // Rows 95..105 lie around row 100: covered counts the rows with any red, and lit keeps the
        // count of the fullest row.
        for (int y = 95; y <= 105; ++y) {
            const int n = b.redInRow(y);
            covered += n > 0;
            lit = std::max(lit, n);
        }
        EXPECT_GE(covered, row.minRows) << row.width << " " << int(row.style);
        EXPECT_LE(covered, row.maxRows) << row.width << " " << int(row.style);
        EXPECT_GE(lit, row.minLit) << row.width << " " << int(row.style);
        EXPECT_LE(lit, row.maxLit) << row.width << " " << int(row.style);
    }
}

TEST(PictureBox, SlopedLinesAreUnbrokenFromEndToEnd)
{
    // Shallow: one pixel in every column from x 20 to 620; steep: one in every row.
    const struct {
        // The shallow rows run from scale x 300 to 9300, pixels 20 to 620, the second being the
        // same line drawn backwards; the steep one runs from pixel row 20 (300 / 15) to 480 (7200
        // / 15).
        double x1, y1, x2, y2;
        bool byColumn;
        int from, to;
    } rows[] = {
        {300, 1500, 9300, 4500, true, 20, 620},
        {9300, 4500, 300, 1500, true, 20, 620},
        {1500, 300, 4500, 7200, false, 20, 480},
    };
    for (const auto& row : rows) {
        Box b;
        b.box.line(row.x1, row.y1, row.x2, row.y2, kRed);
        const QImage image = b.box.image();
        for (int i = row.from; i <= row.to; ++i) {
            int lit = 0;
            for (int j = 0; j < (row.byColumn ? 500 : 800); ++j)
                lit +=
                    ((row.byColumn ? image.pixel(i, j) : image.pixel(j, i)) | 0xFF000000) == kRed;
            // Exactly one: a hole fails with zero, a doubled pixel with two.
            ASSERT_EQ(lit, 1) << (row.byColumn ? "column " : "row ") << i;
        }
    }
}

TEST(PictureBox, FarOffAndInvalidCoordinatesAreClippedNotRefused)
{
    Box b;
    // Ends at minus and plus 1e30 must still draw the whole of row 200 (3000 / 15).
    b.box.line(-1e30, 3000, 1e30, 3000, kRed);
    EXPECT_GE(b.redInRow(200), 799);
    // The plot's diagonal, from far off on both sides.
    b.box.line(6000 - 12000e6, 3750 - 7500e6, 6000 + 12000e6, 3750 + 7500e6, kRed);
    // The line runs through the centre (6000, 3750) with the box's own slope, so it hits pixel
    // (400, 249 or 250) and both corner pixels.
    EXPECT_TRUE(b.at(400, 249) == kRed || b.at(400, 250) == kRed);
    EXPECT_TRUE(b.at(0, 0) == kRed && b.at(799, 499) == kRed);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    b.box.cls();
    // A NaN end and a line wholly outside must each leave the surface untouched, which the
    // comparison with a plain kBack image checks.
    b.box.line(nan, 0, 6000, 3000, kRed);
    b.box.line(0, 1e9, 12000, 2e9, kRed); // wholly below the plot
    EXPECT_EQ(b.box.image().copy(0, 0, 800, 500), [] {
        QImage plain(800, 500, QImage::Format_RGB32);
        plain.fill(kBack);
        return plain;
    }());
}

TEST(PictureBox, LineControlIsDrawnOverTheSurfaceAndSurvivesClearing)
{
    Box b;
    LineControl line(&b.box);
    line.setBorderColor(0xFFC000C0);
    line.setBorderWidth(2);
    line.setLine(6000, 0, 6000, 7500);
    b.box.line(0, 1500, 12000, 1500, kRed);
    b.box.cls();

    // grab() renders the child line control over the surface, while image() holds the surface
    // alone.
    const QImage shown = b.box.grab().toImage();
    EXPECT_EQ(shown.pixel(400, 300) | 0xFF000000, 0xFFC000C0u);
    EXPECT_EQ(shown.pixel(200, 300) | 0xFF000000, kBack);
    // The surface itself holds no trace of the line control.
    EXPECT_EQ(b.at(400, 300), kBack);
    // Two pixels wide (the border width), at x = 6000 twips = pixel 400.
    int lit = 0;
    // Columns 390..410 must hold exactly two pixels of the line: column 400 and one neighbour.
    for (int x = 390; x <= 410; ++x)
        lit += (shown.pixel(x, 300) | 0xFF000000) == 0xFFC000C0u;
    EXPECT_EQ(lit, 2);
    EXPECT_TRUE((shown.pixel(399, 300) | 0xFF000000) == 0xFFC000C0u ||
                (shown.pixel(401, 300) | 0xFF000000) == 0xFFC000C0u);

    // At half size the scale stays 12000 x 7500, now 30 twips a pixel, so x 6000 falls on column
    // 200, and the control is resized to cover the whole box.
    b.box.resize(400, 250); // the line keeps its place in scale units
    EXPECT_EQ(b.box.grab().toImage().pixel(200, 150) | 0xFF000000, 0xFFC000C0u);
    EXPECT_EQ(line.geometry(), b.box.rect());
}

TEST(Slider, RangeStepsAndChangeEvent)
{
    Slider slider;
    slider.setMin(-1);
    slider.setMax(12001);
    slider.setSmallChange(150);
    slider.setLargeChange(150);
    int changes = 0;
    slider.onChange = [&] { ++changes; };

    // Values past either end are clamped to max 12001 and min -1; setting -1 again raises no
    // event, so there are two changes so far.
    slider.setValue(12005);
    EXPECT_EQ(slider.value(), 12001);
    slider.setValue(-5);
    EXPECT_EQ(slider.value(), -1);
    slider.setValue(-1); // no change, no event
    EXPECT_EQ(changes, 2);

    // setValue(0) is the third change; Right adds the small change (0 + 38 = 38) and PageUp the
    // large one (38 + 75 = 113), five changes in all.
    slider.setValue(0);
    slider.setSmallChange(38);
    slider.setLargeChange(75);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&slider, &right);
    EXPECT_EQ(slider.value(), 38);
    QKeyEvent page(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(&slider, &page);
    EXPECT_EQ(slider.value(), 113);
    EXPECT_EQ(changes, 5);
}

// The Tab key passes over a slider that is no tab stop; the program can
// still give it the focus.
TEST(Slider, TabStopDecidesWhetherTheTabKeyLandsOnIt)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* slider = new Slider(&window);
    auto* after = new QLineEdit(&window);
    QWidget::setTabOrder(before, slider);
    QWidget::setTabOrder(slider, after);
    // The window is shown and activated so that focus changes take effect before the Tab keys are
    // sent.
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    auto tabFrom = [&](QWidget* from) {
        from->setFocus();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(from, &tab);
        return QApplication::focusWidget();
    };

    // The tab order is before, slider, after; with tab stop off, Tab from before goes straight to
    // after.
    slider->setTabStop(false);
    EXPECT_EQ(tabFrom(before), after);
    slider->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), slider);
    slider->setTabStop(true);
    EXPECT_EQ(tabFrom(before), slider);
}
