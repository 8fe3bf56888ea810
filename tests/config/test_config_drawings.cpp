// The configuration window's pictures: each is drawn, fills its place and is
// described for a screen reader.
#include "config/config_drawings.h"
#include "config_fixture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QSet>

#include <cstdlib>

using namespace config;

namespace {

// These are the four drawings rendered in the size loop below.
const Drawing kAll[] = {Drawing::SensorSwitch, Drawing::Wiring, Drawing::CustomInputNote,
                        Drawing::CorrectionCurve};

// Distinct colours in a coarse grid over the image: a blank or one-colour
// image has one or two.
int coloursSeen(const QImage& image)
{
    // Only every third pixel in each direction is sampled.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

} // namespace

TEST_F(ConfigWindowTest, PicturesStandDrawnAtTheirPlaces)
{
    struct Expected {
        const char* name;
        int tab; // 0: the window
        TwipsRect rect;
    };
    // Each rect is in twips: left, top, width and height.
    const Expected expected[] = {
        {"Image1", 4, {600, 2400, 9000, 3300}},
        {"Image2", 0, {90, 6660, 10545, 4110}},
        {"Image3", 6, {390, 4740, 5190, 1350}},
        {"Picture1", 6, {8490, 2070, 5505, 3915}},
    };
    CONFIG1& w = open();
    w.show();
    ASSERT_EQ(w.Pictures.size(), 4u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        auto* label = qobject_cast<QLabel*>(w.Pictures.at(e.name));
        ASSERT_NE(label, nullptr);
        // Tabs are one-based here. Selecting the page makes the label visible for the check below.
        if (e.tab) {
            EXPECT_EQ(label->parentWidget(), w.SSTab2->page(e.tab - 1));
            w.SSTab2->setTab(e.tab - 1);
        } else {
            EXPECT_EQ(label->parentWidget(), &w);
        }
        EXPECT_TRUE(label->isVisible());
        const TwipsRect at = twipsGeometry(label);
        EXPECT_EQ(at.Left, e.rect.Left);
        EXPECT_EQ(at.Top, e.rect.Top);
        // Width and height may be off by one pixel's worth of twips, since sizes are rounded to
        // whole pixels.
        EXPECT_NEAR(at.Width, e.rect.Width, TwipsPerPixel);
        EXPECT_NEAR(at.Height, e.rect.Height, TwipsPerPixel);
        ASSERT_FALSE(label->pixmap().isNull()) << "drawn once placed";
        // The pixmap's device-independent size equals the label's, so it fills its place at any
        // pixel ratio.
        EXPECT_EQ(label->pixmap().deviceIndependentSize().toSize(), label->size());
        // More than 8 colours shows that real content was drawn, not a blank or single-colour
        // fill.
        EXPECT_GT(coloursSeen(label->pixmap().toImage()), 8);
    }
}

TEST(ConfigDrawings, ScreenReadersHearWhatEachShows)
{
    QWidget page;
    DrawingLabel note(Drawing::CustomInputNote, &page);
    // The label takes its object name from its drawing.
    EXPECT_EQ(note.objectName(), "Image3");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&note);
    ASSERT_NE(a, nullptr);
    const QString said = a->text(QAccessible::Name);
    // The accessible name spells out the units and ranges the note shows.
    for (const char* part : {"0.01mV", "0.001mA", "1mV", "4-20MA", "2-10V"})
        EXPECT_TRUE(said.contains(part)) << part;
    DrawingLabel curve(Drawing::CorrectionCurve, &page);
    const QString curveSaid =
        QAccessible::queryAccessibleInterface(&curve)->text(QAccessible::Name);
    EXPECT_TRUE(curveSaid.contains("in 1")) << curveSaid.toStdString();
    EXPECT_TRUE(curveSaid.contains("VAL.8")) << curveSaid.toStdString();
}

TEST(ConfigDrawings, EveryPictureHasADrawingAtAnySize)
{
    for (Drawing picture : kAll) {
        // At 1×1 only the size is checked; from 80 pixels wide the colour count is also checked.
        for (QSize size : {QSize(1, 1), QSize(80, 40), QSize(700, 280)}) {
            const QImage image = renderDrawing(picture, size);
            ASSERT_EQ(image.size(), size);
            if (size.width() >= 80) {
                EXPECT_GT(coloursSeen(image), 8);
            }
        }
    }
    // With VEXTRAL_PICTURES set to a folder the drawings are written there to be looked at.
    if (const char* folder = std::getenv("VEXTRAL_PICTURES")) {
        for (Drawing picture : kAll) {
            // The drawing's twips rect, divided by TwipsPerPixel and doubled, gives an image at
            // twice its on-screen size, saved under the drawing's name.
            const TwipsRect r = drawingInfo(picture).rect;
            renderDrawing(picture, QSize(r.Width, r.Height) / TwipsPerPixel * 2)
                .save(QDir(folder).filePath(QString(drawingInfo(picture).name) + ".png"));
        }
    }
}
