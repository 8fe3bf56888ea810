// The application's style: the style it has, drawing every control with one
// shared palette per set of colours (see palette_style.cpp for why).
#pragma once

// Installs it once; later calls do nothing. Windows call it before they build
// their controls.
void useSharedPaletteStyle();
