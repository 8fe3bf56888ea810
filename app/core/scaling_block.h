// The read of the scaling block (holding registers 0x1006..0x1025) into
// CfgReg and the copy of the five scaling selectors from it: the poller's
// scaling step and the configuration window's re-read after it writes the
// unit, an input type or a decimal point.
#pragma once

// Reads the block with the link settings' port and slave. When the read gets
// no valid reply, CfgReg holds what the link left there but the selectors
// keep their values: copying its -8888 would pass every value unscaled until
// the next good read, and set points typed meanwhile would go out wrong.
// True when the read got a reply and the selectors were copied.
bool ScalingReread();
