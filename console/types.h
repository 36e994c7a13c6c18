// Types shared by the whole system: screen cells and lines, chains of lines, form fields,
// screen points.
#pragma once
#include <cstdint>

typedef unsigned char uchar;

struct local1 {      // one screen cell
    uchar ch;        // character, code page 866
    uchar at;        // PC text attribute: background*16 + foreground, bit 7 blink
};

typedef local1 line[78];   // one line inside a window frame (screen columns 1..78)

struct list {        // one line of a chain
    line dat;
    list* next;
};

struct vars {        // one input field of a form template
    int16_t x;       // its line in its block
    int16_t y;       // column of its first cell, 0..77
    int16_t len;     // width in cells
    int16_t type;    // field type 1..5
};

struct point {
    int16_t x;       // row
    int16_t y;       // column
};
