// The read of the scaling block (holding registers 0x1006..0x1025) into
// CfgReg and the copy of the five scaling selectors from it: the poller's
// scaling step and the configuration window's re-read after it writes the
// unit, an input type or a decimal point.
#pragma once

#include "core/controller_link.h"

#include <array>
#include <cstdint>

using ScalingBuffer = std::array<int32_t, 33>;

// The read on the line (the link service's thread); its result.
int32_t readScalingBlock(ControllerLink& link, int32_t port, int32_t slave, int32_t* values);

// On the window's thread: CfgReg takes what the read left there. When the
// read got no valid reply the selectors keep their values: copying its
// -8888 would pass every value unscaled until the next good read, and set
// points typed meanwhile would go out wrong. True when the selectors were
// copied.
bool takeScalingBlock(const int32_t* values, int32_t result);

// Asks the link service for the read with the link settings' port and
// slave; the block is taken when it is done. Sent on a dead line too: it
// follows a write.
void ScalingReread();
