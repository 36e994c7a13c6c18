// The on-screen picture's cells on the page: dots as braille where the terminal's encoding
// has it, else as half blocks, else as plain characters; the colours of the inks, and a
// monochrome look in which patterns, bold and reverse keep them apart.
#include <algorithm>

#include "console/video.h"
#include "platform/platform.h"
#include "picture/viewparts.h"

namespace viewpic {
namespace {
// Foregrounds on the black picture, by ink: dropped edges and cuts dim grey, edges light
// cyan, rays red, the left boundary yellow, the right green, the compared node magenta,
// the draft white.
constexpr unsigned char colour_ink[i_inks] = {7, 8, 8, 11, 12, 14, 10, 13, 15, 12};
// Without colours the patterns tell the graph's lines apart; what belongs to the chosen
// point, to the step and to the edit under way is bold.
constexpr unsigned char mono_ink[i_inks] = {7, 7, 7, 7, 15, 15, 15, 15, 15, 15};

// The braille bit of dot (column c, row r) of a 2 x 4 cell.
constexpr unsigned char braille_bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

struct glyph {
    unsigned char ch;
    char32_t wide;
};

// The page byte stays what the page alone can show: the upper, the lower or both halves.
unsigned char halves(bool up, bool down) { return up && down ? 0xDB : up ? 0xDF : down ? 0xDC : ' '; }

// Where colour cannot tell the lines apart (no colours, or plain characters, whose two
// dots a cell say little), each kind of line has a shape of its own: the edges keep their
// dots, the cuts are a dashed or dotted rule, the dropped edges a double one, the chosen
// point's rays a plain one, its boundaries a shaded band, the node of a step a darker one
// and the draft (an edge being drawn, a vertex's edges being moved) a light one. Plain
// characters are ASCII, which every encoding has; the others are in every
// encoding that has half blocks. 0: the cell keeps its dots.
glyph shape(unsigned char ink, dotmode m) {
    bool plain = m == m_plain;
    switch (ink) {
    case i_cut:
        if (plain) return {'-', 0};
        if (m == m_braille && plat_shows(0x2504)) return {0xC4, 0x2504};   // the page byte: a rule
        return {0xFA, 0};                                                  // a middle dot
    case i_drop: return {static_cast<unsigned char>(plain ? '=' : 0xCD), 0};
    case i_ray: return {static_cast<unsigned char>(plain ? '~' : 0xC4), 0};
    case i_left:
    case i_right: return {static_cast<unsigned char>(plain ? '#' : 0xB1), 0};
    case i_node: return {static_cast<unsigned char>(plain ? '@' : 0xB2), 0};
    case i_draft: return {static_cast<unsigned char>(plain ? 'o' : 0xB0), 0};
    case i_point: return {static_cast<unsigned char>(plain ? '*' : 0), 0};
    default: return {0, 0};
    }
}

glyph dotglyph(const cell& c, const grid& g, dotmode m, bool mono) {
    if (c.label) return {static_cast<unsigned char>(c.label), 0};
    if (c.dots == 0) return {' ', 0};
    if (mono || m == m_plain) {
        glyph k = shape(c.ink, m);
        if (k.ch) return k;
    }
    if (m == m_braille) {
        unsigned b = 0;
        for (int r = 0; r < g.dh; ++r)
            for (int k = 0; k < g.dw; ++k)
                if (c.dots & 1u << (r * g.dw + k)) b |= braille_bit[r][k];
        return {halves(b & 0x1B, b & 0xE4), 0x2800 + b};
    }
    bool up = c.dots & 1, down = c.dots & 2;
    if (m == m_half) return {halves(up, down), 0};
    return {static_cast<unsigned char>(up && down ? ':' : up ? '\'' : '.'), 0};
}

int attr(const cell& c, bool mono) {
    if (mono) {
        int fg = mono_ink[c.ink];
        if (c.label) return c.chosen ? 0x78 : 0x70;
        if (c.region) return 0x70 | (fg == 15 ? 8 : 0);
        return fg;
    }
    int bg = c.region ? 1 : 0;
    if (c.label) return c.chosen ? 0x4E : 0x4F;
    if (c.ink == i_point && c.chosen) return bg << 4 | 14;
    return bg << 4 | colour_ink[c.ink];
}

// The cursor's cell turns over; its four neighbours show the arms of a cross where they
// are empty.
void cross(const std::vector<cell>& cells, const viewer& v, int top, int left, dotmode m, bool mono) {
    const grid& g = v.g;
    const int arms[4][3] = {{-1, 0, '-'}, {1, 0, '-'}, {0, -1, '|'}, {0, 1, '|'}};
    for (const auto& a : arms) {
        int c = v.col + a[0], r = v.row + a[1];
        if (c < 0 || r < 0 || c >= g.cols || r >= g.rows) continue;
        const cell& x = cells[static_cast<std::size_t>(r * g.cols + c)];
        if (x.dots || x.label) continue;
        unsigned char ch = m == m_plain ? static_cast<unsigned char>(a[2]) : a[2] == '-' ? 0xC4 : 0xB3;
        write_wide(top + r, left + c, ch, (attr(x, mono) & 0x70) | 15, 0);
    }
    const cell& x = cells[static_cast<std::size_t>(v.row * g.cols + v.col)];
    glyph k = dotglyph(x, g, m, mono);
    if (k.ch == ' ' && !k.wide) k.ch = m == m_plain ? '+' : 0xC5;
    int at = mono && x.region ? 0x0F : 0x70;
    write_wide(top + v.row, left + v.col, k.ch, at, k.wide);
}
}  // namespace

dotmode dotmode_now() {
    if (plat_shows(0x2801) && plat_shows(0x28FF)) return m_braille;
    if (plat_shows(0x2580) && plat_shows(0x2584) && plat_shows(0x2588)) return m_half;
    return m_plain;
}

void putcells(const std::vector<cell>& cells, const viewer& v, int top, int left, dotmode m, bool mono, bool cursor) {
    const grid& g = v.g;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const cell& x = cells[static_cast<std::size_t>(r * g.cols + c)];
            glyph k = dotglyph(x, g, m, mono);
            write_wide(top + r, left + c, k.ch, attr(x, mono), k.wide);
        }
    if (cursor) cross(cells, v, top, left, m, mono);
}
}  // namespace viewpic
