/*
 * Draws the configuration window's four fixed pictures with QPainter in twips, the unit of their
 * places. kPictures gives each picture its control name, tab, place and spoken description.
 * renderDrawing scales the painter from that place's twips size onto an image of any pixel size
 * and passes it to the picture's draw routine, so every coordinate and font size below is in
 * twips. DrawingLabel shows a picture as a widget and draws it anew at each resize, at the
 * screen's pixel ratio.
 */
#include "config/config_drawings.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace config {
namespace {

// drawingInfo looks pictures up here by their enum. The rect sets both the picture's place and the
// size that renderDrawing scales from.
const DrawingInfo kPictures[] = {
    {Drawing::SensorSwitch,
     "Image1",
     4,
     {600, 2400, 9000, 3300},
     "双传感器切换：PV 高于上切换点用辅助输入 PV2，低于下切换点用主输入 PV1，"
     "两点之间保持正在使用的传感器"},
    {Drawing::Wiring, "Image2", 0, {90, 6660, 10545, 4110}, "TZ7315 接线端子图"},
    {Drawing::CustomInputNote,
     "Image3",
     6,
     {390, 4740, 5190, 1350},
     "自定义非线性输入支持的输入类型：20MV、100MV 一个单位 0.01mV；"
     "0-10MA、0-20MA、4-20MA 一个单位 0.001mA；0-1V、0-2V、0-5V、1-5V、0-10V、2-10V "
     "一个单位 1mV"},
    {Drawing::CorrectionCurve,
     "Picture1",
     6,
     {8490, 2070, 5505, 3915},
     "多点修正曲线：横轴电气输入 in 1 至 in 8，纵轴显示值 VAL.1 至 VAL.8"},
};

const QColor kInk(0, 0, 0);
const QColor kBlue(0, 0, 192);
const QColor kRed(192, 0, 0);
const QColor kGrey(128, 128, 128);

QFont fontOf(int twips, bool bold = false)
{
    QFont font;
    // Because the size is in painter units, the text scales with the drawing, which a point size
    // would not.
    font.setPixelSize(twips); // the painter maps twips onto pixels
    font.setBold(bold);
    return font;
}

void text(QPainter& p, const QRectF& box, const QString& s, int flags = Qt::AlignCenter)
{
    // Every text wraps at its box's width, whatever alignment is passed.
    p.drawText(box, flags | Qt::TextWordWrap, s);
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // A zero-length arrow gets no head, since the head would need a division by the arrow's
    // length.
    if (length <= 0) return;
    // u is the unit direction and n the unit normal. The head is a triangle with its tip at `to`,
    // 90 twips long and 90 wide, 45 to each side.
    const QPointF u = d / length, n(-u.y(), u.x());
    const double size = 90;
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - u * size + n * size / 2);
    head.lineTo(to - u * size - n * size / 2);
    head.closeSubpath();
    // The head is filled in the pen's current colour, so it matches the shaft.
    p.fillPath(head, p.pen().color());
}

// The heights of the sensor-switch drawing, top to bottom.
struct SwitchBands {
    double top, upper, lower, bottom;
};

// Right of the curve, from `legend` to `width`: which sensor each band uses,
// in the colour the curve has there.
void drawSwitchLegend(QPainter& p, double width, double legend, const SwitchBands& b)
{
    p.setFont(fontOf(190));
    p.setPen(kRed);
    text(p, {legend, b.top, width - legend, b.upper - b.top}, "高于上切换点：\n使用辅助输入 PV2",
         Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(kInk);
    text(p, {legend, b.upper, width - legend, b.lower - b.upper},
         "两切换点之间：\n保持正在使用的传感器", Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(kBlue);
    text(p, {legend, b.lower, width - legend, b.bottom - b.lower}, "低于下切换点：\n使用主输入 PV1",
         Qt::AlignLeft | Qt::AlignVCenter);
}

// PV over time rising through the upper switch point and falling back
// through the lower one; the curve is drawn in the colour of the sensor in
// use, so the band between the points keeps whichever was in use.
void drawSensorSwitch(QPainter& p, QSizeF size)
{
    // The left margin holds the switch-point captions, and the right 3600 twips hold the legend.
    const double left = 1050, right = size.width() - 3600, top = 300, bottom = size.height() - 450;
    // The switch points sit 32% and 62% of the way down. For the 3300-twip-tall picture, bottom
    // 2850 and top 300 give upper 1116 and lower 1881.
    const double upper = top + (bottom - top) * 0.32, lower = top + (bottom - top) * 0.62;

    p.setPen(QPen(kInk, 15));
    arrow(p, {left, bottom}, {left, top - 150});
    arrow(p, {left, bottom}, {right + 150, bottom});
    p.setFont(fontOf(200));
    text(p, {left - 800, top - 250, 700, 300}, "PV", Qt::AlignRight | Qt::AlignVCenter);
    text(p, {right - 600, bottom + 40, 900, 300}, "时间", Qt::AlignRight | Qt::AlignTop);

    p.setPen(QPen(kGrey, 15, Qt::DashLine));
    p.drawLine(QPointF(left, upper), QPointF(right, upper));
    p.drawLine(QPointF(left, lower), QPointF(right, lower));
    p.setPen(kInk);
    text(p, {0, upper - 300, left - 60, 600}, "上切换点", Qt::AlignRight | Qt::AlignVCenter);
    text(p, {0, lower - 300, left - 60, 600}, "下切换点", Qt::AlignRight | Qt::AlignVCenter);

    // Rising from near the bottom to near the top, then falling again.
    const double w = right - left;
    auto at = [&](double f) {
        // rise goes from 0 to 1 over the first half and back to 0 over the second, a triangle
        // wave.
        const double rise = f < 0.5 ? f * 2 : (1 - f) * 2;
        return QPointF(left + w * f, bottom - 200 - (bottom - top - 300) * rise);
    };
    // fUp solves at(f).y == upper on the rising half, and fDown solves at(f).y == lower on the
    // falling half. With the numbers above, (2850 - 200 - 1116) / 2250 / 2 ≈ 0.34 and 1 - (2850 -
    // 200 - 1881) / 2250 / 2 ≈ 0.83. So the curve is red from crossing the upper point until it
    // falls past the lower one.
    const double fUp = 0.5 * (bottom - 200 - upper) / (bottom - top - 300);
    const double fDown = 1 - 0.5 * (bottom - 200 - lower) / (bottom - top - 300);
    auto segment = [&](double from, double to, const QColor& colour) {
        QPainterPath path(at(from));
        // Steps of 0.01 are followed by the exact end, so adjacent segments meet.
        for (double f = from; f < to; f += 0.01)
            path.lineTo(at(f));
        path.lineTo(at(to));
        p.setPen(QPen(colour, 45));
        p.drawPath(path);
    };
    segment(0.02, fUp, kBlue);
    segment(fUp, fDown, kRed);
    segment(fDown, 0.98, kBlue);

    // The legend begins 300 twips right of the time axis's end.
    drawSwitchLegend(p, size.width(), right + 300, {top, upper, lower, bottom});
}

struct TerminalGroup {
    const char* title;
    std::array<const char*, 3> marks; // nullptr: the group has fewer terminals
};

// Terminals 1 to 12 on the upper row, 13 to 24 on the lower row.
constexpr TerminalGroup kUpperRow[] = {
    {"电源 85-265VAC", {"L", "N", "PE"}},      {"主输出1", {"NO/+", "COM/-", "NC"}},
    {"输出2", {"NO/+", "COM/-", nullptr}},     {"变送输出", {"+", "-", nullptr}},
    {"报警 AL1/AL2", {"AL1", "AL2", nullptr}},
};
constexpr TerminalGroup kLowerRow[] = {
    {"主输入 TC/RTD/mA/V", {"A/+", "B/-", "b"}},
    {"辅助输入", {"A/+", "B/-", "b"}},
    {"开关量输入", {"DI1", "DI2", "COM"}},
    {"RS485", {"A+", "B-", "GND"}},
};

// One row of numbered terminal screws with their marks, groups titled and
// bracketed on the outer side; returns the next terminal number.
template <std::size_t N>
int drawTerminalRow(QPainter& p, const TerminalGroup (&groups)[N], int number, double y, double x0,
                    double pitch, bool titlesAbove)
{
    // Each screw box is square, leaving 60 twips between neighbours.
    const double box = pitch - 60;
    double x = x0;
    for (const TerminalGroup& group : groups) {
        const double groupStart = x;
        for (const char* mark : group.marks) {
            // A null mark draws nothing and uses up no terminal number.
            if (!mark) continue;
            p.setPen(QPen(kInk, 15));
            p.setBrush(QColor(235, 235, 235));
            p.drawRect(QRectF(x, y, box, box));
            p.drawEllipse(QPointF(x + box / 2, y + box / 2), box / 4, box / 4);
            p.setFont(fontOf(150, true));
            // On the upper row the marks and titles stand above the boxes and the numbers below;
            // on the lower row it is the other way round.
            const double numberY = titlesAbove ? y + box + 20 : y - 250;
            text(p, {x, numberY, box, 230}, QString::number(number++));
            p.setPen(kBlue);
            p.setFont(fontOf(135));
            const double markY = titlesAbove ? y - 250 : y + box + 20;
            text(p, {x - 60, markY, box + 120, 230}, mark);
            x += pitch;
        }
        // The group's bracket ends at its last box's edge, without the trailing 60-twip gap.
        const double groupEnd = x - 60;
        const double edge = titlesAbove ? y - 320 : y + box + 320;
        p.setPen(QPen(kRed, 15));
        p.drawLine(QPointF(groupStart, edge), QPointF(groupEnd, edge));
        p.setFont(fontOf(150, true));
        const double titleY = titlesAbove ? edge - 280 : edge + 20;
        text(p, {groupStart - 120, titleY, groupEnd - groupStart + 240, 260}, group.title);
        x += 120; // gap between groups
    }
    return number;
}

void drawWiring(QPainter& p, QSizeF size)
{
    p.fillRect(QRectF(QPointF(0, 0), size), QColor(250, 250, 245));
    p.setPen(QPen(kInk, 30));
    p.setBrush(Qt::NoBrush);
    // The body leaves 2000 twips free at the right, where the socket is drawn.
    const QRectF body(300, 500, size.width() - 2300, size.height() - 750);
    p.drawRoundedRect(body, 120, 120);
    p.setFont(fontOf(200, true));
    text(p, {0, 60, size.width(), 300}, "TZ7315 接线图 (后视)");

    const double pitch = 540, x0 = body.left() + 300;
    // The upper row's groups hold 3 + 3 + 2 + 2 + 2 = 12 terminals, so the lower row, given this
    // return value, starts at 13.
    const int next = drawTerminalRow(p, kUpperRow, 1, body.top() + 750, x0, pitch, true);
    // The lower row's boxes end 750 twips above the body's bottom, mirroring the upper row's
    // offset from the top.
    drawTerminalRow(p, kLowerRow, next, body.bottom() - 750 - (pitch - 60), x0, pitch, false);

    // The network socket at the right end of the body.
    const QRectF socket(size.width() - 1800, size.height() / 2 - 450, 1300, 900);
    p.setPen(QPen(kInk, 20));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(socket);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(socket.left() + 350, socket.top() + 250, 600, 450));
    p.setBrush(Qt::NoBrush);
    p.setFont(fontOf(150, true));
    text(p, {socket.left() - 200, socket.top() - 330, socket.width() + 400, 300}, "RJ45 以太网");
    text(p, {socket.left() - 200, socket.bottom() + 30, socket.width() + 400, 300}, "MODBUS TCP");
}

void drawCustomInputNote(QPainter& p, QSizeF size)
{
    p.fillRect(QRectF(QPointF(0, 0), size), QColor(255, 255, 225));
    p.setPen(QPen(kInk, 15));
    p.drawRect(QRectF(8, 8, size.width() - 16, size.height() - 16));
    // The height less 120 twips of margin is split into four lines: the heading and the three
    // ranges.
    const double line = (size.height() - 120) / 4;
    p.setFont(fontOf(150, true));
    text(p, {90, 60, size.width() - 180, line},
         "自定义非线性输入支持的输入类型 (一个寄存器单位):", Qt::AlignLeft | Qt::AlignVCenter);
    p.setFont(fontOf(140));
    const char* const lines[] = {
        "20MV、100MV 类型 (20-23): 0.01 mV",
        "0-10MA、0-20MA、4-20MA (17-19): 0.001 mA",
        "0-1V、0-2V、0-5V、1-5V、0-10V、2-10V (24-29): 1 mV",
    };
    double y = 60 + line;
    for (const char* s : lines) {
        p.setPen(kBlue);
        text(p, {180, y, size.width() - 270, line}, s, Qt::AlignLeft | Qt::AlignVCenter);
        y += line;
    }
}

void drawCorrectionCurve(QPainter& p, QSizeF size)
{
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    // The margins leave room for the VAL labels on the left and the in labels below.
    const double left = 900, bottom = size.height() - 600, right = size.width() - 250, top = 350;
    p.setPen(QPen(kInk, 15));
    arrow(p, {left, bottom}, {left, top - 150});
    arrow(p, {left, bottom}, {right + 100, bottom});
    p.setFont(fontOf(150, true));
    text(p, {60, 0, 1600, 260}, "显示值", Qt::AlignLeft | Qt::AlignVCenter);
    text(p, {right - 1500, bottom - 290, 1600, 260}, "电气输入", Qt::AlignRight | Qt::AlignVCenter);

    // Eight points on a rising, bending curve: uneven steps on both axes, as
    // a sensor's correction table would be.
    constexpr QPointF kPoints[] = {{0.04, 0.03}, {0.16, 0.20}, {0.28, 0.34}, {0.41, 0.46},
                                   {0.55, 0.58}, {0.69, 0.70}, {0.84, 0.83}, {0.98, 0.98}};
    const auto at = [&](const QPointF& f) {
        // Fractions map onto the axes with y growing upward, against the painter's downward y.
        return QPointF(left + (right - left) * f.x(), bottom - (bottom - top) * f.y());
    };
    QPainterPath curve;
    p.setFont(fontOf(120));
    for (int k = 0; k < int(std::size(kPoints)); ++k) {
        const QPointF pt = at(kPoints[k]);
        // The first point starts the path, and every later one extends it.
        k == 0 ? curve.moveTo(pt) : curve.lineTo(pt);
        p.setPen(QPen(kGrey, 10, Qt::DotLine));
        p.drawLine(pt, QPointF(pt.x(), bottom));
        p.drawLine(pt, QPointF(left, pt.y()));
        p.setPen(kInk);
        // Every second in label drops 200 twips, so labels at close neighbouring points do not
        // overlap.
        text(p, {pt.x() - 300, bottom + 40 + (k % 2) * 200, 600, 200}, QString("in %1").arg(k + 1));
        text(p, {0, pt.y() - 100, left - 60, 200}, QString("VAL.%1").arg(k + 1),
             Qt::AlignRight | Qt::AlignVCenter);
    }
    p.setPen(QPen(kRed, 40));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setBrush(kRed);
    // Each point gets a filled red dot of radius 45 twips, drawn over the curve.
    for (const QPointF& f : kPoints)
        p.drawEllipse(at(f), 45, 45);
}

} // namespace

const DrawingInfo& drawingInfo(Drawing picture)
{
    for (const DrawingInfo& info : kPictures)
        if (info.picture == picture) return info;
    // An enum value not in the table falls back to the first picture.
    return kPictures[0];
}

QImage renderDrawing(Drawing picture, QSize pixels)
{
    // A zero or negative size is raised to 1×1, so the image is never null and painting on it
    // works.
    QImage image(pixels.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const TwipsRect rect = drawingInfo(picture).rect;
    const QSizeF size(rect.Width, rect.Height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Width and height are scaled separately, so a widget with another aspect ratio stretches the
    // drawing.
    p.scale(image.width() / size.width(), image.height() / size.height());
    switch (picture) {
    case Drawing::SensorSwitch:
        drawSensorSwitch(p, size);
        break;
    case Drawing::Wiring:
        drawWiring(p, size);
        break;
    case Drawing::CustomInputNote:
        drawCustomInputNote(p, size);
        break;
    case Drawing::CorrectionCurve:
        drawCorrectionCurve(p, size);
        break;
    }
    return image;
}

DrawingLabel::DrawingLabel(Drawing picture, QWidget* parent) : QLabel(parent), picture_(picture)
{
    const DrawingInfo& info = drawingInfo(picture);
    setObjectName(info.name);
    // The description serves as both the accessible name and the tooltip.
    setAccessibleName(info.description);
    setToolTip(info.description);
}

void DrawingLabel::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first, then a new image is drawn at the new size.
    QLabel::resizeEvent(event);
    render();
}

void DrawingLabel::render()
{
    // The image is drawn at physical pixels: a 200×100 widget at ratio 2 gets a 400×200 image. The
    // image is marked with the ratio, so it still shows at 200×100 logical pixels.
    const qreal ratio = devicePixelRatioF();
    QImage image = renderDrawing(picture_, (QSizeF(size()) * ratio).toSize());
    image.setDevicePixelRatio(ratio);
    setPixmap(QPixmap::fromImage(image));
}

} // namespace config
