// Attributes on the terminal: BGR to RGB colours, bright foregrounds, blink, and the
// monochrome look.
#include <gtest/gtest.h>

#include "platform/look.h"

TEST(Look, ColoursSwapBlueAndRed) {
    struct {
        int pc, rgb;
    } cases[] = {{0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1}, {5, 5}, {6, 3}, {7, 7}, {9, 12}, {14, 11}, {15, 15}};
    for (auto& c : cases) EXPECT_EQ(rgb_colour(c.pc), c.rgb) << c.pc;
}

TEST(Look, AttributesByColourCount) {
    struct {
        unsigned char at;
        int colours;
        look want;
    } cases[] = {
        // 16 colours: bright foregrounds are colours 8-15
        {0x31, 16, {4, 6, false, false, false, false, false}},   // comment: blue on cyan
        {0x1F, 16, {15, 4, false, false, false, false, false}},  // active frame
        {0x1E, 16, {11, 4, false, false, false, false, false}},  // values: yellow on blue
        {0x47, 16, {7, 1, false, false, false, false, false}},   // message box
        {0x00, 16, {0, 0, false, false, false, false, false}},
        {0x9E, 16, {11, 4, false, false, false, true, false}},   // blink
        // 8 colours: bright foregrounds are bold
        {0x1F, 8, {7, 4, true, false, false, false, false}},
        {0x1E, 8, {3, 4, true, false, false, false, false}},
        {0x74, 8, {1, 7, false, false, false, false, false}},
        {0x00, 8, {7, 0, false, false, false, false, true}},     // black on black: a blank
        {0x08, 8, {7, 0, false, false, false, false, false}},    // dark grey on black
        {0x20, 8, {0, 2, false, false, false, false, false}},
        // no colours
        {0x70, 0, {-1, -1, false, true, false, false, false}},   // menu: reverse
        {0x74, 0, {-1, -1, false, true, true, false, false}},    // hot letter: underlined too
        {0x20, 0, {-1, -1, false, false, false, false, false}},  // the selected item stands out
        {0x1F, 0, {-1, -1, true, false, false, false, false}},
        {0x07, 0, {-1, -1, false, false, false, false, false}},
        {0x00, 0, {-1, -1, false, false, false, false, true}},   // invisible
        {0x77, 0, {-1, -1, false, true, false, false, true}},
        {0x87, 0, {-1, -1, false, false, false, true, false}},
    };
    for (auto& c : cases) {
        look l = attr_look(c.at, c.colours);
        std::string what = std::to_string(c.at) + " / " + std::to_string(c.colours);
        EXPECT_EQ(l.fg, c.want.fg) << what;
        EXPECT_EQ(l.bg, c.want.bg) << what;
        EXPECT_EQ(l.bold, c.want.bold) << what;
        EXPECT_EQ(l.reverse, c.want.reverse) << what;
        EXPECT_EQ(l.underline, c.want.underline) << what;
        EXPECT_EQ(l.blink, c.want.blink) << what;
        EXPECT_EQ(l.blank, c.want.blank) << what;
    }
}
