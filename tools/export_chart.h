// The chart of an export: PV, SV and OP over the time of the records, drawn
// as the trend windows colour them, with a time axis and two value axes, into
// an image of fixed size. The time axis is the records' instants, so it runs
// on through the changes of summer time: the hour that comes twice lies
// twice along it, once per pass. Any number of records is taken one at a
// time into one slot per pixel column (its least, greatest, first and last
// value), so memory stays the same for any range and no peak is lost. Any
// span of the years taken is labelled at round times, with no more labels
// than the width holds, in a time that does not grow with the span.
//
// Geometry, in pixels: the image is 1600 x 900; the plot spans x 100..1499
// and y 60..810. The oldest time of the span lies on x 100, the newest on
// x 1499. PV and SV share the left axis, from the least to the greatest of
// their values widened to round steps of 1, 2 or 5 times a power of ten
// (the bottom on y 810, the top on y 60); OP lies on the right axis, the
// history window's 0..120 % for ten-second records and the main window's
// -10..110 % for one-second ones.
#pragma once

#include "export_records.h"
#include "trend/trend_chart.h"

#include <QImage>
#include <QString>
#include <array>
#include <vector>

namespace exporter {

class Chart {
public:
    // A chart of the instants from..to of records of `ring`.
    Chart(const trend::TrendKind& ring, Seconds from, Seconds to);

    Seconds from() const { return from_; }
    Seconds to() const { return to_; }

    void add(const Record& record);
    QImage draw(const QString& title) const;

    static constexpr int kWidth = 1600, kHeight = 900;

private:
    // What one pixel column holds of one curve.
    struct Slot {
        bool filled = false;
        float least = 0, greatest = 0, first = 0, last = 0;
        Seconds firstAt = 0, lastAt = 0;
    };
    struct ValueAxis {
        double bottom, top, step; // step: between labels
        int steps() const;
        double y(double v) const;
    };

    int column(Seconds when) const;
    ValueAxis sharedAxis() const;
    ValueAxis opAxis() const;
    void drawGrid(class QPainter& p, const ValueAxis& shared) const;
    void drawCurves(QPainter& p, const ValueAxis& shared) const;
    void drawTimeAxis(QPainter& p) const;
    void drawValueAxes(QPainter& p, const ValueAxis& shared) const;
    void drawLegend(QPainter& p, const QString& title) const;

    const trend::TrendKind& ring_;
    Seconds from_, to_;
    std::vector<trend::Curve> curves_;
    // slots_[curve][column], the curves in the order they are drawn.
    std::vector<std::vector<Slot>> slots_;
};

} // namespace exporter
