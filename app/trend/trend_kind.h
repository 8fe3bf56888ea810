// What differs between the main window's trend and the history window's:
// the records they show and the texts around the chart. Everything else of
// the chart is one implementation.
#pragma once

#include "platform/db_schema.h"
#include "trend/trend_axis.h"

#include <array>

namespace trend {

struct TrendKind {
    // Records.
    const schema::Ring* ring;
    bool* newRecord; // the recorder's new-record flag that the live step consumes
    // Drawing.
    int liveStep7; // live labels 7 and 8, in steps of zoom x 10 records
    int liveStep8;
    // The fixed axis of OP and PV2, which its labels (percentLabels) show,
    // starts this many twips below the base line.
    double fixedOffset;
    // Texts.
    const char* rangeCaption;                            // Label11, beside the Y-axis labels
    std::array<const char*, kYAxisLabels> percentLabels; // Label6(0..6), bottom to top
    const char* yMaxCaption;                             // Label9
    const char* yMinCaption;                             // Label10
    // Command4, Command3, Command2, Command5, Command6, Command7, Command8: F1 to F7.
    std::array<const char*, 7> keyCaptions;
    // The Y-range editor is hidden at design and after each accepted range.
    bool editorHides;
};

// One-second records of pv_data (main window ssqx).
extern const TrendKind kFastTrend;
// Ten-second records of Lpv_wdjl (history window lsqx).
extern const TrendKind kSlowTrend;

} // namespace trend
