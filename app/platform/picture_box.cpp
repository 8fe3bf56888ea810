#include "platform/picture_box.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

bool isFinite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Cuts the segment p-q to the rectangle r (Liang-Barsky). Returns false when
// nothing of it lies inside or an end is not a number. Keeps the rasteriser's
// work to what can be seen, whatever the coordinates. A cut end is put exactly on the edge that cut
// it: interpolating between far-off ends would lose the precision the plot needs.
bool clipSegment(QPointF& p, QPointF& q, const QRectF& r)
{
    if (!isFinite(p) || !isFinite(q)) return false;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    struct Edge {
        double den, num, at;
        bool vertical; // an edge of constant x
    };
    const Edge edges[4] = {{-dx, p.x() - r.left(), r.left(), true},
                           {dx, r.right() - p.x(), r.right(), true},
                           {-dy, p.y() - r.top(), r.top(), false},
                           {dy, r.bottom() - p.y(), r.bottom(), false}};
    double t0 = 0, t1 = 1;
    const Edge *cut0 = nullptr, *cut1 = nullptr;
    for (const Edge& e : edges) {
        if (e.den == 0) {
            if (e.num < 0) return false;
            continue;
        }
        const double t = e.num / e.den;
        if (e.den < 0 && t > t0) {
            t0 = t;
            cut0 = &e;
        } else if (e.den > 0 && t < t1) {
            t1 = t;
            cut1 = &e;
        }
    }
    if (t0 > t1) return false;
    const auto cutAt = [&](const Edge* e, double t) {
        QPointF c(p.x() + dx * t, p.y() + dy * t);
        if (e->vertical)
            c.setX(e->at);
        else
            c.setY(e->at);
        return c;
    };
    const QPointF from = cut0 ? cutAt(cut0, t0) : p;
    const QPointF to = cut1 ? cutAt(cut1, t1) : q;
    p = from;
    q = to;
    return true;
}

// On and off runs of a patterned line, in pixels; solid lines have none.
struct Dashes {
    int on = 0, period = 0;
};

Dashes dashesOf(DrawStyle style, int width, int thickness)
{
    // Dashed and dotted apply to lines of width 1, as on the original platform.
    if (width != 1 || style == DrawStyle::Solid) return {};
    if (style == DrawStyle::Dot) return {thickness, 3 * thickness};
    return {4 * thickness, 6 * thickness};
}

// Draws an aliased line from p to q (device pixels) into `image`: one step
// per pixel along the longer axis, a square of `thickness` pixels at each
// step, steps in the off runs of `dashes` left out. Both ends are drawn.
// A rasteriser of our own: QPainter's patterned pens go through its path
// stroker, many times slower, and a chart redraw draws two thousand lines.
void rasterLine(QImage& image, QPointF p, QPointF q, int thickness, Dashes dashes, QRgb pixel)
{
    int x = static_cast<int>(std::floor(p.x())), y = static_cast<int>(std::floor(p.y()));
    const int dx = static_cast<int>(std::floor(q.x())) - x;
    const int dy = static_cast<int>(std::floor(q.y())) - y;
    const int ax = std::abs(dx), ay = std::abs(dy), sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int steps = std::max(ax, ay);
    const int low = -(thickness - 1) / 2;
    const int width = image.width(), height = image.height();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Bresenham: the minor coordinate moves when the error passes half a step.
    int error = steps / 2;
    for (int s = 0; s <= steps; ++s) {
        if (!dashes.period || s % dashes.period < dashes.on) {
            const int left = std::max(x + low, 0), right = std::min(x + low + thickness, width);
            const int top = std::max(y + low, 0), bottom = std::min(y + low + thickness, height);
            for (int row = top; row < bottom; ++row) {
                auto* line = reinterpret_cast<QRgb*>(bits + row * stride);
                for (int col = left; col < right; ++col)
                    line[col] = pixel;
            }
        }
        if (ax >= ay) {
            x += sx;
            error -= ay;
            if (error < 0) {
                y += sy;
                error += ax;
            }
        } else {
            y += sy;
            error -= ax;
            if (error < 0) {
                x += sx;
                error += ay;
            }
        }
    }
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setScaleSize(double width, double height)
{
    scaleWidth_ = width > 0 ? width : 1;
    scaleHeight_ = height > 0 ? height : 1;
}

void PictureBox::setBackColor(QRgb colour)
{
    if (colour == backColor_) return;
    backColor_ = colour;
    cls();
}

void PictureBox::cls()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (surface_.size() != pixels) {
        surface_ = QImage(pixels, QImage::Format_RGB32);
        surface_.setDevicePixelRatio(ratio);
    }
    surface_.fill(backColor_);
    changed();
}

QPointF PictureBox::toPixels(double x, double y) const
{
    return {x * width() / scaleWidth_, y * height() / scaleHeight_};
}

void PictureBox::changed()
{
    if (updatePending_) return;
    updatePending_ = true;
    update();
}

void PictureBox::line(double x1, double y1, double x2, double y2, QRgb colour)
{
    if (surface_.isNull()) cls();
    const double ratio = surface_.devicePixelRatio();
    QPointF p = toPixels(x1, y1) * ratio, q = toPixels(x2, y2) * ratio;
    const int thickness = std::max(1, static_cast<int>(std::lround(drawWidth_ * ratio)));
    const double margin = thickness + 2;
    const QRectF area(QPointF(0, 0), QSizeF(surface_.size()));
    if (!clipSegment(p, q, area.adjusted(-margin, -margin, margin, margin))) return;
    rasterLine(surface_, p, q, thickness, dashesOf(drawStyle_, drawWidth_, thickness),
               colour | 0xFF000000);
    changed();
}

QImage PictureBox::image()
{
    if (surface_.isNull()) cls();
    return surface_;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    updatePending_ = false;
    if (surface_.isNull()) cls();
    QPainter screen(this);
    screen.drawImage(event->rect(), surface_,
                     QRectF(event->rect().topLeft() * devicePixelRatioF(),
                            QSizeF(event->rect().size()) * devicePixelRatioF()));
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    cls();
}

LineControl::LineControl(PictureBox* parent) : QWidget(parent), box_(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
}

void LineControl::setLine(double x1, double y1, double x2, double y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    update();
}

void LineControl::setBorderColor(QRgb colour)
{
    colour_ = colour;
    update();
}

void LineControl::setBorderWidth(int pixels)
{
    width_ = pixels < 1 ? 1 : pixels;
    update();
}

bool LineControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::Resize) setGeometry(box_->rect());
    return false;
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPointF p = box_->toPixels(x1_, y1_), q = box_->toPixels(x2_, y2_);
    const double margin = width_ + 2;
    if (!clipSegment(p, q, QRectF(rect()).adjusted(-margin, -margin, margin, margin))) return;
    QPainter paint(this);
    paint.setPen(QPen(QColor::fromRgb(colour_), width_, Qt::SolidLine, Qt::FlatCap));
    paint.drawLine(p, q);
}
