// Direct drawing into the text page behind vid_mem. Every write is clipped to the 80 x 25
// page: a box that does not fit loses its outside cells, never the memory next to the page.
#include "console/video.h"

#include <cstring>

#include "platform/cp866.h"
#include "platform/platform.h"

namespace {
// Three sets of six glyphs, for typch 0, 1 and 2: vertical, horizontal, then the top-left,
// top-right, bottom-left and bottom-right corners. drawbord relies on this order.
const char* const dbbrd = "      │─┌┐└┘║═╔╗╚╝"_cp;

constexpr int rows = 25, cols = 80;

inline bool onpage(int x, int y) { return x >= 0 && x < rows && y >= 0 && y < cols; }

// Two bytes a cell, character then attribute, so row 22, column 3 starts at byte 3526. Nothing is
// checked here: callers clip first.
inline unsigned char* cell(int x, int y) { return vid_mem + x * 160 + y * 2; }

// A cell of the shown page written shows its byte, whatever the picture had there (a box
// drawn over the picture hides it).
inline void put(int x, int y, unsigned char ch, int at) {
    if (!onpage(x, y)) return;
    unsigned char* c = cell(x, y);
    c[0] = ch;
    c[1] = static_cast<unsigned char>(at);
    if (vid_mem == text_page) vid_wide[x * cols + y] = 0;
}
}  // namespace

void write_char(int x, int y, int ch, int attrib) {
    put(x, y, static_cast<unsigned char>(ch), attrib);
}

void write_wide(int x, int y, int ch, int attrib, char32_t wide) {
    if (!onpage(x, y)) return;
    put(x, y, static_cast<unsigned char>(ch), attrib);
    vid_wide[x * cols + y] = wide;
}

void clear_wide() { std::memset(vid_wide, 0, sizeof vid_wide); }

// Takes a leading blank at y, then the text from y + 1, padded with blanks through y + 1 + len so
// that a shorter text wipes a longer one. With y = 3 and len = 74 that is columns 3 to 78.
void write_string(int x, int y, const char* p, int attrib, int len) {
    put(x, y, ' ', attrib);
    int n = static_cast<int>(std::strlen(p));
    if (n > len) {
        for (int k = 0; k < len; ++k) put(x, y + 1 + k, static_cast<unsigned char>(p[k]), attrib);
        return;
    }
    for (int k = 0; k < n; ++k) put(x, y + 1 + k, static_cast<unsigned char>(p[k]), attrib);
    for (int k = n; k <= len; ++k) put(x, y + 1 + k, ' ', attrib);
}

void clw(int x, int y, int wcol, int wrow, int atr) {
    scroll(x, y, x + wrow - 1, y + wcol - 1, 0, 0, atr);
}

// Corners are inclusive; direct 0 moves the text up, anything else down.
void scroll(int x1, int y1, int x2, int y2, int lines, int direct, int atr) {
    // The part of the rectangle on the page scrolls as the page's own rectangle would.
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > rows - 1) x2 = rows - 1;
    if (y2 > cols - 1) y2 = cols - 1;
    int h = x2 - x1 + 1;
    int w = y2 - y1 + 1;
    if (h <= 0 || w <= 0) return;
    if (lines <= 0 || lines >= h) lines = h;   // 0 (or too many) blanks the whole rectangle
    if (lines < h) {
        if (direct == 0) {
            // Rows are copied starting from the edge they move towards, so each source row is read
            // before it is overwritten; the downward case therefore runs from the bottom.
            for (int r = x1; r <= x2 - lines; ++r)
                std::memmove(cell(r, y1), cell(r + lines, y1), w * 2);
        } else {
            for (int r = x2; r >= x1 + lines; --r)
                std::memmove(cell(r, y1), cell(r - lines, y1), w * 2);
        }
    }
    // The rows left free: for rows 5 to 14 and 3 lines, 12 to 14 after moving up, 5 to 7 after
    // moving down.
    int from = direct == 0 ? x2 - lines + 1 : x1;
    for (int r = from; r < from + lines; ++r)
        for (int c = y1; c <= y2; ++c) put(r, c, ' ', atr);
}

void goto_xy(int x, int y) { plat_cursor(x, y); }

void drawbord(int stx, int sty, int endx, int endy, int typch, const char* head, int hon, int atr) {
    if (typch > 2) typch = 2;
    if (typch < 0) typch = 0;
    const unsigned char* g = reinterpret_cast<const unsigned char*>(dbbrd) + typch * 6;
    int n = static_cast<int>(std::strlen(head));
    int hs = 0, he = -1;
    if (n >= 2) {
        // hon 0 centres the heading: 15 characters between columns 0 and 79 start at 32. Any other
        // hon is an offset from the left edge.
        hs = hon == 0 ? sty + (endy - sty - n) / 2 : sty + hon;
        he = hs + n;   // heading covers columns hs .. hs+n-1
    }
    for (int r = stx + 1; r <= endx - 1; ++r) {
        put(r, sty, g[0], atr);
        put(r, endy, g[0], atr);
    }
    int k = 0;
    for (int c = sty + 1; c <= endy - 1; ++c) {
        // k counts characters drawn, so a heading too long for the frame still begins with its
        // first character and loses its end.
        if (n >= 2 && c >= hs && c < he && k < n)
            put(stx, c, static_cast<unsigned char>(head[k++]), atr);
        else
            put(stx, c, g[1], atr);
        put(endx, c, g[1], atr);
    }
    put(stx, sty, g[2], atr);
    put(stx, endy, g[3], atr);
    put(endx, sty, g[4], atr);
    put(endx, endy, g[5], atr);
}

void draw_border(int startx, int starty, int endx, int endy, int atr) {
    drawbord(startx, starty, endx, endy, 1, "", 0, atr);
}

// Saves column by column, two bytes a cell, then blanks the box. A nonzero f adds one row and two
// columns for the shadow: a 5 by 10 box needs 6 * 12 * 2 = 144 bytes.
void save_video(int startx, int starty, int endx, int endy, unsigned char* buf_ptr, int f) {
    f = f ? 1 : 0;
    for (int c = starty; c <= endy + 2 * f; ++c) {
        for (int r = startx; r <= endx + f; ++r) {
            // A cell off the page keeps its place in the buffer, so that the buffer's
            // layout does not depend on where the box lies.
            if (!onpage(r, c)) {
                *buf_ptr++ = ' ';
                *buf_ptr++ = 7;
                continue;
            }
            unsigned char* p = cell(r, c);
            *buf_ptr++ = p[0];
            *buf_ptr++ = p[1];
            // Only the character is blanked; the box keeps its attributes. Shadow cells do the
            // reverse, keeping their text and turning to attribute 7.
            if (r <= endx && c <= endy)
                p[0] = ' ';
            else if (r == endx + 1) {
                // The shadow is shifted two columns right and one row down, so the first two cells
                // below the box keep their colour.
                if (c >= starty + 2) p[1] = 7;
            } else if (r >= startx + 1) {
                p[1] = 7;
            }
        }
    }
}

// Needs the same corners and f as the save, since the buffer holds no dimensions.
void restore_video(int startx, int starty, int endx, int endy, const unsigned char* buf_ptr, int f) {
    f = f ? 1 : 0;
    for (int c = starty; c <= endy + 2 * f; ++c) {
        for (int r = startx; r <= endx + f; ++r) {
            if (!onpage(r, c)) {
                buf_ptr += 2;
                continue;
            }
            unsigned char* p = cell(r, c);
            p[0] = *buf_ptr++;
            p[1] = *buf_ptr++;
        }
    }
}

void outstr(int x, int y, int j, const list* mem, int col) {
    for (int k = 0; k < col; ++k) put(x + j, y + k, mem->dat[k].ch, mem->dat[k].at);
}

// A chain shorter than row leaves the remaining screen rows as they were.
void outwin(int x, int y, int row, int col, const list* mem) {
    for (int k = 0; k < row && mem; ++k, mem = mem->next) outstr(x, y, k, mem, col);
}

namespace {
// The comment window holds a note that stays until a key has been read after it (and while
// the page still shows it).
struct keptnote {
    bool on = false;
    unsigned char cells[74];   // the window's line as the note left it
} kept;

bool stillkept() {
    if (!kept.on) return false;
    for (int k = 0; k < 74; ++k)
        if (vid_mem[22 * 160 + (3 + k) * 2] != kept.cells[k]) return false;
    return true;
}
}  // namespace

void status(const char* str) {
    if (stillkept()) return;
    kept.on = false;
    drawbord(21, 0, 23, 79, 2, "  Внимание :   "_cp, 10, 57);
    write_string(22, 3, str, 49, 74);
    drawbord(21, 0, 23, 79, 1, "  Комментарий  "_cp, 10, 49);
}

void status_keep(const char* str) {
    kept.on = false;
    status(str);
    kept.on = true;
    for (int k = 0; k < 74; ++k) kept.cells[k] = vid_mem[22 * 160 + (3 + k) * 2];
}

void status_keyread() { kept.on = false; }

void bottom(const char* str) { write_string(24, 3, str, 112, 74); }
