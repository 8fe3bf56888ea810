#include "platform/picture_box.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

// Cuts the segment p-q to the rectangle r (Liang-Barsky). Returns false when
// nothing of it lies inside or an end is not a number. Keeps far-off
// coordinates away from the rasteriser, whose fixed-point arithmetic does not
// take them. A cut end is put exactly on the edge that cut it: interpolating
// between far-off ends would lose the precision the plot needs.
bool clipSegment(QPointF& p, QPointF& q, const QRectF& r)
{
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(q.x()) ||
        !std::isfinite(q.y()))
        return false;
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

Qt::PenStyle qtStyle(DrawStyle style)
{
    switch (style) {
    case DrawStyle::Dash:
        return Qt::DashLine;
    case DrawStyle::Dot:
        return Qt::DotLine;
    case DrawStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox()
{
    endPainting();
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
    endPainting();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (surface_.size() != pixels) {
        surface_ = QImage(pixels, QImage::Format_RGB32);
        surface_.setDevicePixelRatio(ratio);
    }
    surface_.fill(backColor_);
    update();
}

QPointF PictureBox::toPixels(double x, double y) const
{
    return {x * width() / scaleWidth_, y * height() / scaleHeight_};
}

QPainter& PictureBox::painter()
{
    if (surface_.isNull() || surface_.size() != (QSizeF(size()) * devicePixelRatioF()).toSize())
        cls();
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&surface_);
        penWidth_ = -1;
    }
    return *painter_;
}

void PictureBox::endPainting()
{
    painter_.reset();
}

void PictureBox::applyPen(QRgb colour)
{
    if (penWidth_ == drawWidth_ && penStyle_ == drawStyle_ && penColour_ == colour) return;
    QPen pen(QColor::fromRgb(colour), drawWidth_, qtStyle(drawStyle_), Qt::FlatCap);
    painter_->setPen(pen);
    penWidth_ = drawWidth_;
    penStyle_ = drawStyle_;
    penColour_ = colour;
}

void PictureBox::line(double x1, double y1, double x2, double y2, QRgb colour)
{
    QPointF p = toPixels(x1, y1), q = toPixels(x2, y2);
    const double margin = drawWidth_ + 2;
    if (!clipSegment(p, q, QRectF(rect()).adjusted(-margin, -margin, margin, margin))) return;
    QPainter& paint = painter();
    applyPen(colour);
    paint.drawLine(p, q);
    update();
}

QImage PictureBox::image()
{
    endPainting();
    if (surface_.isNull()) cls();
    return surface_;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    endPainting();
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
