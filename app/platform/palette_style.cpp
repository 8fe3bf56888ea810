#include "platform/palette_style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <deque>

namespace {

// The same colours as `palette`, the same object for every equal palette.
const QPalette& sharedPalette(const QPalette& palette)
{
    // The colourings of the windows are few and fixed; past this many, a
    // palette is drawn as it is rather than kept.
    constexpr size_t kMostKept = 256;
    static std::deque<QPalette> kept;
    for (const QPalette& p : kept)
        if (p == palette) return p;
    if (kept.size() >= kMostKept) return palette;
    return kept.emplace_back(palette);
}

// Qt's styles cache the pixmaps they draw under the key of the palette they
// draw with, and a palette set on a control always has a key of its own. So
// every window created anew would leave the pixmaps of its coloured buttons
// in the cache, and their keys for good (they stay after the pixmaps go).
// Drawing with one palette per set of colours keeps a key per colouring.
class SharedPaletteStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        share(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        share(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        share(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // The option is the painting control's own copy, made for this drawing;
    // only its palette's identity changes, not its colours.
    static void share(const QStyleOption* option)
    {
        if (option) const_cast<QStyleOption*>(option)->palette = sharedPalette(option->palette);
    }
};

} // namespace

void useSharedPaletteStyle()
{
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    QApplication::setStyle(
        new SharedPaletteStyle(QStyleFactory::create(QApplication::style()->name())));
}
