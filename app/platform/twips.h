// Window geometry in twips (1/1440 inch), origin top left, y downward: 15
// twips to one device-independent pixel (96 dpi), which Qt scales with the
// screen.
#pragma once

class QWidget;

constexpr int TwipsPerPixel = 15;

struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

int toPixels(double twips);
int toTwips(int pixels);

// Position and size of a control inside its parent.
void placeTwips(QWidget* control, const TwipsRect& rect);
TwipsRect twipsGeometry(const QWidget* control);

// The client area of a window, which keeps that size (it cannot be resized),
// and its place in the middle of its screen.
void setClientSizeTwips(QWidget* window, int width, int height);
void centerOnScreen(QWidget* window);
