// Pitches as the PC's timer sounds them: its divisor keeps only its low 16 bits.
#include <gtest/gtest.h>

#include "console/sound.h"

TEST(TimerPitch, LowPitchesOverflowTheDivisor) {
    struct {
        unsigned freq, heard;
    } cases[] = {
        {1, 87}, {2, 175}, {3, 262}, {9, 788}, {18, 1576},   // divisor above 65535
        {19, 19}, {20, 20}, {100, 100}, {2000, 2000}, {4999, 4999},
        {0, 19},                                             // no divisor: the lowest tone
    };
    for (auto& c : cases) EXPECT_EQ(timer_pitch(c.freq), c.heard) << c.freq;
}
