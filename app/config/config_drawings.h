// The fixed pictures of the configuration window, drawn by the program: the
// dual-sensor switch band (tab 4), the terminal wiring (below the tabs), the
// correction curve and the note on the custom input types (tab 6).
#pragma once

#include "platform/twips.h"

#include <QImage>
#include <QLabel>
#include <QString>

namespace config {

enum class Drawing {
    SensorSwitch,    // Image1
    Wiring,          // Image2
    CustomInputNote, // Image3
    CorrectionCurve, // Picture1
};

struct DrawingInfo {
    Drawing picture;
    const char* name;        // the control's name
    int tab;                 // 1..12, 0 = the window
    TwipsRect rect;          // place inside its tab page or the window
    const char* description; // what a screen reader says of it
};

const DrawingInfo& drawingInfo(Drawing picture);

// The picture drawn onto an image of `pixels` (any size; the drawing is
// scaled from its twips size to fill it).
QImage renderDrawing(Drawing picture, QSize pixels);

// A picture as a control: an accessible image label, named and described
// for screen readers, that draws the picture anew at whatever size it is
// given (the window places it).
class DrawingLabel : public QLabel {
public:
    DrawingLabel(Drawing picture, QWidget* parent);
    Drawing picture() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    Drawing picture_;
};

} // namespace config
