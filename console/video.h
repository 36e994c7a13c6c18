// Drawing on the text page: cells, fixed-width fields, scrolling and clearing, frames,
// windows with drop shadows, chains of lines, the comment window and the key-hint line.
#pragma once
#include "console/types.h"

void write_char(int x, int y, int ch, int attrib);
void write_string(int x, int y, const char* p, int attrib, int len);
// A cell that shows the code point wide outside code page 866 (0: its byte ch); the byte
// stays what the page alone shows. clear_wide gives every cell its byte back.
void write_wide(int x, int y, int ch, int attrib, char32_t wide);
void clear_wide();
void clw(int x, int y, int wcol, int wrow, int atr);
void scroll(int x1, int y1, int x2, int y2, int lines, int direct, int atr);
void goto_xy(int x, int y);
void draw_border(int startx, int starty, int endx, int endy, int atr);
void drawbord(int stx, int sty, int endx, int endy, int typch, const char* head, int hon, int atr);
void save_video(int startx, int starty, int endx, int endy, unsigned char* buf_ptr, int f);
void restore_video(int startx, int starty, int endx, int endy, const unsigned char* buf_ptr, int f);
void outstr(int x, int y, int j, const list* mem, int col);
void outwin(int x, int y, int row, int col, const list* mem);
void status(const char* str);
// Shows str in the comment window and keeps it there until the next key is read, so that a
// menu which opens again at once (and shows its item's note) does not wipe it unread.
void status_keep(const char* str);
void status_keyread();   // a key was read: a kept note goes at the next status
void bottom(const char* str);
