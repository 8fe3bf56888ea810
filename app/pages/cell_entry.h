#pragma once
// The commit of an entry typed into a grid cell for one holding register.
#include "core/coding.h"

#include <QStringView>

#include <cstdint>

// An entry typed into a grid cell: accepted when its leading number x lies
// in low..high (both included, tested as typed before any rounding or
// scaling) and its register value fits the register. An accepted entry is
// kept in `field` as a whole number (half to even) and written to register
// `reg` by `coding`; without a scaling it is kept only. False, with nothing
// changed and nothing sent, for an entry that is not accepted.
bool commitCellEntry(QStringView entry, double low, double high, ParamCoding coding, int32_t& field,
                     int reg);
