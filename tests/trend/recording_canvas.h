#pragma once
// A canvas that keeps every line drawn on it, with the pen it was drawn with.

#include "platform/picture_box.h"

#include <vector>

struct DrawnLine {
    double x1, y1, x2, y2;
    int width;
    DrawStyle style;
    QRgb colour;
};

class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(double width = 12008, double height = 7508) : width_(width), height_(height) {}

    double scaleWidth() const override { return width_; }
    double scaleHeight() const override { return height_; }
    // A width or style set here applies only to lines drawn after it; lines already recorded keep
    // theirs.
    void setDrawWidth(int pixels) override { drawWidth = pixels; }
    void setDrawStyle(DrawStyle style) override { drawStyle = style; }
    void setForeColor(QRgb colour) override { fore = colour; }
    QRgb foreColor() const override { return fore; }
    void setBackColor(QRgb colour) override { back = colour; }
    QRgb backColor() const override { return back; }
    void cls() override
    {
        lines.clear();
        ++clears;
    }
    void line(double x1, double y1, double x2, double y2, QRgb colour) override
    {
        // The recorded colour is the argument, not fore; fore is only stored.
        lines.push_back({x1, y1, x2, y2, drawWidth, drawStyle, colour});
    }

    // The lines drawn in `colour`, in drawing order.
    std::vector<DrawnLine> inColour(QRgb colour) const
    {
        std::vector<DrawnLine> found;
        for (const DrawnLine& l : lines)
            if (l.colour == colour) found.push_back(l);
        return found;
    }

    std::vector<DrawnLine> lines;
    int clears = 0;
    int drawWidth = 1;
    DrawStyle drawStyle = DrawStyle::Solid;
    QRgb fore = 0xFF000000;
    QRgb back = 0xFFFFFFFF;

private:
    double width_, height_;
};
