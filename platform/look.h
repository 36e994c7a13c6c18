// How a PC text attribute looks on a terminal with 16 colours, 8 colours or none:
// colours in the terminal's (RGB) numbering and the video attributes to use.
#pragma once

struct look {
    int fg = -1, bg = -1;   // terminal colour numbers; -1: none (the monochrome look)
    bool bold = false, reverse = false, underline = false, blink = false;
    bool blank = false;     // the character is not to be seen: a blank takes its place
};

int rgb_colour(int pc);                   // PC colour numbers are BGR: bits 0 and 2 swap
look attr_look(unsigned char at, int colours);   // colours: 16, 8, or 0
