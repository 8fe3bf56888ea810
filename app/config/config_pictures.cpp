// The pictures of the configuration window: the wiring diagram, the
// dual-sensor switch band, the correction curve and the note on the custom
// input types, each drawn by config_drawings.
#include "config/config_drawings.h"
#include "config/config_rows.h"

namespace config {
namespace {

template <Drawing drawing> QWidget* makeDrawing(QWidget* parent)
{
    return new DrawingLabel(drawing, parent);
}

template <Drawing drawing> ConfigPicture pictureOf()
{
    const DrawingInfo& info = drawingInfo(drawing);
    return {info.name, info.tab, info.rect, &makeDrawing<drawing>};
}

} // namespace

std::span<const ConfigPicture> pictures()
{
    static const ConfigPicture table[] = {
        pictureOf<Drawing::SensorSwitch>(),
        pictureOf<Drawing::Wiring>(),
        pictureOf<Drawing::CustomInputNote>(),
        pictureOf<Drawing::CorrectionCurve>(),
    };
    return table;
}

} // namespace config
