/*
 * Converts between twips and device-independent pixels at 15 to one and applies the conversion to
 * control geometry, fixed window size and centring on a screen.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

int toPixels(double twips)
{
    // lround rounds halves away from zero: 22 twips gives 1.47 and so 1 pixel, 23 twips gives 1.53
    // and so 2, and 7.5 twips gives 0.5 and so 1.
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

int toTwips(int pixels)
{
    // A round trip can shift a value, for example 22 twips to 1 pixel and back to 15 twips.
    return pixels * TwipsPerPixel;
}

void placeTwips(QWidget* control, const TwipsRect& rect)
{
    control->setGeometry(toPixels(rect.Left), toPixels(rect.Top), toPixels(rect.Width),
                         toPixels(rect.Height));
}

TwipsRect twipsGeometry(const QWidget* control)
{
    const QRect g = control->geometry();
    return {toTwips(g.x()), toTwips(g.y()), toTwips(g.width()), toTwips(g.height())};
}

void setClientSizeTwips(QWidget* window, int width, int height)
{
    // The controls stand at fixed places: a smaller window would cut them off.
    window->setFixedSize(toPixels(width), toPixels(height));
}

void centerOnScreen(QWidget* window)
{
    // Without any screen the window stays where it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    // The frame geometry includes the title bar, so the whole window is centred in the screen's
    // available area.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
