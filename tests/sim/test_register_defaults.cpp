// Factory settings of the configuration block that the configuration window
// shows: read straight from a fresh register map.
#include "register_map.h"

#include <gtest/gtest.h>

using sim::RegisterMap;

TEST(SimConfigDefaults, CorrectionPointsLieOnAStraightLine)
{
    const RegisterMap map;
    // Point k: electrical value 2.500 k (thousandths), display value 125.0 k (tenths).
    const int expected[8][2] = {{2500, 1250},  {5000, 2500},  {7500, 3750},  {10000, 5000},
                                {12500, 6250}, {15000, 7500}, {17500, 8750}, {20000, 10000}};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(map.holding(0x1049 + 2 * k), expected[k][0]);
        EXPECT_EQ(map.holding(0x104A + 2 * k), expected[k][1]);
    }
    EXPECT_EQ(map.holding(0x1015), 0) << "the correction itself is off";
}
