// Picture box: a retained drawing surface with line drawing in scale units
// (twips where the window sets the scale so), and the line control that is
// drawn over it.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

enum class DrawStyle { Solid, Dash, Dot };

// What a drawing routine uses of a picture box. The routines draw through
// this, so a test can record what they draw without rasterising anything.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;

    virtual void setDrawWidth(int pixels) = 0;
    virtual void setDrawStyle(DrawStyle style) = 0;
    virtual void setForeColor(QRgb colour) = 0;
    virtual QRgb foreColor() const = 0;
    // A changed back colour clears the surface to it.
    virtual void setBackColor(QRgb colour) = 0;
    virtual QRgb backColor() const = 0;

    // Clears the surface to the back colour.
    virtual void cls() = 0;
    // Draws a line with the current width and style in the given colour.
    virtual void line(double x1, double y1, double x2, double y2, QRgb colour) = 0;
};

class PictureBox : public QWidget, public Canvas {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The coordinate range that maps onto the whole client area.
    void setScaleSize(double width, double height);
    double scaleWidth() const override { return scaleWidth_; }
    double scaleHeight() const override { return scaleHeight_; }

    void setDrawWidth(int pixels) override { drawWidth_ = pixels < 1 ? 1 : pixels; }
    int drawWidth() const { return drawWidth_; }
    // Dashed and dotted apply to lines of width 1; wider lines are solid.
    void setDrawStyle(DrawStyle style) override { drawStyle_ = style; }
    DrawStyle drawStyle() const { return drawStyle_; }
    void setForeColor(QRgb colour) override { foreColor_ = colour; }
    QRgb foreColor() const override { return foreColor_; }
    void setBackColor(QRgb colour) override;
    QRgb backColor() const override { return backColor_; }

    void cls() override;
    void line(double x1, double y1, double x2, double y2, QRgb colour) override;

    // The retained surface as it stands (for screenshots and tests).
    QImage image();

    // Maps a point in scale units to device-independent pixels of the widget.
    QPointF toPixels(double x, double y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void changed();

    double scaleWidth_ = 1;
    double scaleHeight_ = 1;
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    QRgb foreColor_ = qRgb(0, 0, 0);
    QRgb backColor_ = qRgb(255, 255, 255);

    QImage surface_;
    bool updatePending_ = false;
};

// Line control: a line over a picture box, in the picture box's scale units.
// It is not part of the surface, so clearing the picture box leaves it.
class LineControl : public QWidget {
public:
    explicit LineControl(PictureBox* parent);

    void setLine(double x1, double y1, double x2, double y2);
    void setBorderColor(QRgb colour);
    void setBorderWidth(int pixels);

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    QRgb borderColor() const { return colour_; }
    int borderWidth() const { return width_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PictureBox* box_;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QRgb colour_ = qRgb(0, 0, 0);
    int width_ = 1;
};
