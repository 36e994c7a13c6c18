// The text page that everything the system draws goes into, and the plane of wide cells
// beside it: what the platform's interface and the terminal's output both read.
#pragma once

// The text page: 25 rows x 80 cells, cell (x, y) at byte x*160 + y*2: character, attribute.
constexpr int page_bytes = 4000;
// Where drawing goes: the page, except while a caller draws into a buffer of its own for a
// moment; what the terminal shows is always the page itself.
extern unsigned char* vid_mem;
extern unsigned char text_page[page_bytes];
// Cells that show a character outside code page 866 (the on-screen picture's braille
// dots): while a cell's entry is not 0 it shows that code point in its attribute instead
// of its byte. Only the picture writes it, and clears it before it gives the page back; a
// cell of the page that the console's drawing writes (a box over the picture) loses its
// entry.
extern char32_t vid_wide[page_bytes / 2];
