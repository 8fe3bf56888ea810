#pragma once
// The commit of an entry typed into a grid cell for one holding register.
#include "core/register_map.h"

#include <QStringView>

#include <cstdint>

// An entry typed into a grid cell for register `reg`: accepted when its
// leading number x lies in the register's range (both included; the grids'
// fields take theirs as typed, before any rounding or scaling) and its
// register value fits the register. An accepted entry is kept in `field` as
// a whole number (half to even) and written by regmap::write; without a
// scaling it is kept only. False, with nothing changed and nothing sent, for
// an entry that is not accepted.
bool commitCellEntry(QStringView entry, const regmap::Register& reg, int32_t& field);
