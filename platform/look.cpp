// The attribute rules of the terminal: background bits 4-6, foreground bits 0-3, blink
// bit 7; bright foregrounds as colours 8-15 or bold; a monochrome look without colours.
#include "platform/look.h"

int rgb_colour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

look attr_look(unsigned char at, int colours) {
    int fg = at & 15, bg = (at >> 4) & 7;
    look l;
    l.blink = (at & 128) != 0;
    if (colours >= 16) {
        l.fg = rgb_colour(fg);
        l.bg = rgb_colour(bg);
    } else if (colours >= 8) {
        l.fg = rgb_colour(fg & 7);
        l.bg = rgb_colour(bg);
        l.bold = (fg & 8) != 0;
        if (fg == 0 && bg == 0) {
            // Eight colours give 64 pairs and pair 0 is the terminal's own: black on
            // black is shown as a blank on black.
            l.fg = 7;
            l.blank = true;
        } else if (fg == 8 && bg == 0) {
            l.fg = 7;   // dark grey on black: the nearest the pairs give
            l.bold = false;
        }
    } else {
        // A light background is reverse video, with its coloured letters (the hot
        // letters of the menus) underlined; a bright foreground is bold; a foreground
        // like its background stays hidden.
        l.reverse = bg == 7;
        l.bold = (fg & 8) != 0;
        l.blank = (fg & 7) == bg && !(fg & 8);
        l.underline = bg == 7 && (fg & 7) != 0 && !l.blank;
    }
    return l;
}
