// The terminal back end's output: colour pairs and glyphs chosen for the terminal and the
// locale, the page drawn cell by cell where it changed, the notice of a too small window.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp866.h"
#include "platform/look.h"
#include "platform/page.h"
#include "platform/terminal.h"
#include "platform/termparts.h"

using namespace tty;

namespace {
constexpr int rows = 25, cols = 80;

struct outstate {
    int colours = 0;                    // 16, 8, or 0 for the monochrome look
    wchar_t glyph[256];                 // what each CP866 byte shows as
    attr_t glyph_attr[256];             // A_ALTCHARSET where a line-drawing fallback is used
    unsigned char shown[page_bytes];    // the page as last drawn, to draw only changes
    char32_t shown_wide[page_bytes / 2];
    bool shown_valid = false;
    const unsigned char* last_page = nullptr;   // the page and cursor last presented, for a redraw
    int last_x = 50, last_y = 50;
    bool too_small = false;             // the notice is shown instead of the page
    int cursor_shown = -1;              // as curs_set last left it; -1 unknown or cannot hide
} out;

// One pair per foreground and background, numbered in the terminal's colours:
// 1 + bg * 16 + fg with 16 colours, bg * 8 + fg with 8 (pair 0 is the terminal's own).
void setup_colours() {
    const char* nc = std::getenv("NO_COLOR");
    out.colours = 0;
    if ((nc && *nc) || !has_colors() || start_color() != OK) return;
    use_default_colors();   // outside the page (a larger window, the notice): the user's colours
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
        out.colours = 16;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(fg), static_cast<short>(bg));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        out.colours = 8;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (bg || fg) init_pair(static_cast<short>(bg * 8 + fg), static_cast<short>(fg), static_cast<short>(bg));
    }
}

// Line-drawing arms of a box-drawing character: up 1, down 2, left 4, right 8.
int box_arms(char32_t u) {
    switch (u) {
    case 0x2502: return 3;
    case 0x2500: return 12;
    case 0x250C: return 10;
    case 0x2510: return 6;
    case 0x2514: return 9;
    case 0x2518: return 5;
    case 0x251C: return 11;
    case 0x2524: return 7;
    case 0x252C: return 14;
    case 0x2534: return 13;
    case 0x253C: return 15;
    case 0x2550: return 12;
    case 0x2551: return 3;
    default: break;
    }
    static const int groups[] = {10, 6, 9, 5, 11, 7, 14, 13, 15};   // U+2552..U+256C by threes
    if (u >= 0x2552 && u <= 0x256C) return groups[(u - 0x2552) / 3];
    return 0;
}

// Glyphs the locale cannot show fall back to the terminal's line drawing, or '?'.
void setup_glyphs() {
    for (int b = 0; b < 256; ++b) {
        char32_t u = cp866::to_unicode[b];
        out.glyph[b] = static_cast<wchar_t>(u);
        out.glyph_attr[b] = 0;
        if (u < 0x80 || locale_shows(u)) continue;
        static const char acs_by_arms[16] = {0, 0, 0, 'x', 0, 'j', 'k', 'u', 0, 'm', 'l', 't', 'q', 'v', 'w', 'n'};
        char a = acs_by_arms[box_arms(u)];
        if (u >= 0x2591 && u <= 0x2593) a = 'a';
        if (u == 0x2588 || (u >= 0x2580 && u <= 0x2590)) a = '0';
        if (a) {
            out.glyph[b] = a;
            out.glyph_attr[b] = A_ALTCHARSET;
        } else {
            out.glyph[b] = L'?';
        }
    }
}

// wide: a code point that stands in for the byte (the page's plane of wide cells), or 0.
void draw_cell(int x, int y, unsigned char ch, unsigned char at, char32_t wide) {
    look l = attr_look(at, out.colours);
    attr_t a = (l.bold ? A_BOLD : 0) | (l.reverse ? A_REVERSE : 0) | (l.underline ? A_UNDERLINE : 0) |
               (l.blink ? A_BLINK : 0);
    short pair = 0;
    if (out.colours == 16) pair = static_cast<short>(1 + l.bg * 16 + l.fg);
    if (out.colours == 8) pair = static_cast<short>(l.bg * 8 + l.fg);
    wchar_t wc[2] = {l.blank ? L' ' : wide ? static_cast<wchar_t>(wide) : out.glyph[ch], 0};
    cchar_t cc;
    setcchar(&cc, wc, a | (l.blank || wide ? 0 : out.glyph_attr[ch]), pair, nullptr);
    mvwadd_wch(stdscr, x, y, &cc);
}

void show_cursor(int on) {
    if (out.cursor_shown == on) return;
    out.cursor_shown = on;
    if (curs_set(on) == ERR && !on) out.cursor_shown = -1;
}

// The window is smaller than the page: a short notice until it grows again.
void show_notice() {
    static const char* const lines_text[2] = {"Окно мало: нужно не меньше 80 x 25"_cp, "сейчас "_cp};
    werase(stdscr);
    char size[32];
    std::snprintf(size, sizeof size, "%d x %d", COLS, LINES);
    for (int r = 0; r < 2 && r < LINES; ++r) {
        std::string t = lines_text[r];
        if (r == 1) t += size;
        int n = 0;
        for (unsigned char c : t) {
            if (n >= COLS) break;
            wchar_t wc[2] = {out.glyph[c], 0};
            cchar_t cc;
            setcchar(&cc, wc, out.glyph_attr[c], 0, nullptr);
            mvwadd_wch(stdscr, r, n++, &cc);
        }
    }
    show_cursor(0);
    wrefresh(stdscr);
}
}  // namespace

void tty::setup_output() {
    setup_colours();
    setup_glyphs();
}

void tty::reset_output() {
    werase(stdscr);
    out.shown_valid = false;
    out.too_small = false;
    out.cursor_shown = -1;
    out.last_page = nullptr;
}

void tty::redraw() {
    out.shown_valid = false;
    clearok(curscr, TRUE);
    if (out.last_page) term_present(out.last_page, out.last_x, out.last_y);
}

bool tty::notice_shown() { return out.too_small; }

void term_present(const unsigned char* page, int curx, int cury) {
    if (!is_open || gone) return;
    out.last_page = page;
    out.last_x = curx;
    out.last_y = cury;
    if (LINES < rows || COLS < cols) {
        out.too_small = true;
        show_notice();
        return;
    }
    if (out.too_small) {
        out.too_small = false;
        werase(stdscr);
        out.shown_valid = false;
    }
    for (int x = 0; x < rows; ++x)
        for (int y = 0; y < cols; ++y) {
            int o = x * 160 + y * 2;
            char32_t w = vid_wide[x * cols + y];
            if (out.shown_valid && out.shown[o] == page[o] && out.shown[o + 1] == page[o + 1] && out.shown_wide[x * cols + y] == w)
                continue;
            draw_cell(x, y, page[o], page[o + 1], w);
        }
    std::memcpy(out.shown, page, page_bytes);
    std::memcpy(out.shown_wide, vid_wide, sizeof out.shown_wide);
    out.shown_valid = true;
    if (curx >= 0 && curx < rows && cury >= 0 && cury < cols) {
        wmove(stdscr, curx, cury);
        show_cursor(1);
    } else {
        show_cursor(0);
        if (out.cursor_shown < 0) wmove(stdscr, rows - 1, cols - 1);   // no way to hide it
    }
    wrefresh(stdscr);
}

void term_beep() {
    if (is_open && !gone) beep();
}

int term_colours() { return out.colours; }

void term_pause(int ms) {
    if (ms > 0) napms(ms);
}
