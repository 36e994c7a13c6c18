// The on-screen picture without colours and in plain characters: edges, median cuts,
// dropped edges, the chosen point's boundaries, its rays and the draft of an edit under
// way are told apart by the characters their cells show, and the cursor by a character none of them uses; with
// colours the braille and half-block looks keep their dots and tell the lines apart by
// colour.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/video.h"
#include "platform/platform.h"
#include "picture/viewparts.h"

using namespace viewpic;

namespace {
// A cell as the terminal shows it: the page byte and the wide character over it.
using glyph = std::pair<unsigned char, char32_t>;

glyph shownat(int row, int col) {
    return {vid_mem[row * 160 + col * 2], vid_wide[row * 80 + col]};
}
int attrat(int row, int col) { return vid_mem[row * 160 + col * 2 + 1]; }

// Each kind of line drawn where it is alone in its cells: steep and shallow edges, a cut
// and a dropped edge across the middle, the two boundaries of a point, steep and shallow,
// a ray, and a draft (an edge being drawn, dashed).
plot segments() {
    plot s;
    s.segs = {
        {10, 0, 12, 100, i_edge, d_solid},   {20, 90, 60, 100, i_edge, d_solid},
        {0, 50, 40, 50, i_cut, d_dotted},    {50, 30, 90, 30, i_drop, d_dashed},
        {70, 40, 72, 100, i_left, d_solid},  {75, 0, 100, 10, i_right, d_solid},
        {20, 70, 60, 70, i_ray, d_solid},    {80, 50, 95, 90, i_draft, d_dashed},
    };
    return s;
}

const char* modename(dotmode m) { return m == m_braille ? "braille" : m == m_half ? "half blocks" : "plain"; }

TEST(ViewLook, LinesAreToldApartByShapeWithoutColours) {
    const int top = 2, left = 1;
    for (dotmode m : {m_braille, m_half, m_plain})
        for (bool mono : {true, false}) {
            SCOPED_TRACE(std::string(modename(m)) + (mono ? ", no colours" : ", colours"));
            viewer v{m == m_braille ? grid{78, 18, 2, 4} : grid{78, 18, 1, 2}, {}, 0, 0};
            fit(v, 0, 0, 100, 100);
            jump(v, 0, 0);   // the cursor on an empty cell in a corner
            std::vector<cell> cells;
            draw(segments(), v, cells);
            clear_wide();
            putcells(cells, v, top, left, m, mono);
            // The glyphs (and attributes) each ink's cells show, the cursor's cell left out.
            std::map<int, std::set<glyph>> shapes;
            std::map<int, std::set<int>> attrs;
            for (int r = 0; r < v.g.rows; ++r)
                for (int c = 0; c < v.g.cols; ++c) {
                    const cell& x = cells[static_cast<std::size_t>(r * v.g.cols + c)];
                    if (!x.dots || (r == v.row && c == v.col)) continue;
                    int kind = x.ink == i_right ? int{i_left} : int{x.ink};
                    shapes[kind].insert(shownat(top + r, left + c));
                    attrs[kind].insert(attrat(top + r, left + c));
                }
            const int kinds[] = {i_edge, i_cut, i_drop, i_left, i_ray, i_draft};
            for (int k : kinds) ASSERT_FALSE(shapes[k].empty()) << "ink " << k << " drawn";
            glyph cursor = shownat(top + v.row, left + v.col);
            for (int a : kinds) {
                EXPECT_EQ(shapes[a].count(cursor), 0u) << "the cursor looks like ink " << a;
                for (int b : kinds) {
                    if (b <= a) continue;
                    std::set<glyph> both;
                    for (const glyph& g : shapes[a])
                        if (shapes[b].count(g)) both.insert(g);
                    if (mono || m == m_plain) {
                        EXPECT_TRUE(both.empty()) << "inks " << a << " and " << b << " share "
                                                  << both.size() << " glyphs";
                    } else if (!(a == i_drop && b == i_cut)) {
                        // Colours tell them apart (the cuts and the dropped edges are both
                        // dim grey, the cuts dotted, the dropped edges dashed).
                        for (int at : attrs[a]) EXPECT_EQ(attrs[b].count(at), 0u) << "inks " << a << " and " << b;
                    }
                }
            }
            // With colours the cuts keep their dots.
            if (!mono && m != m_plain) {
                for (const glyph& g : shapes[i_cut])
                    EXPECT_TRUE(m == m_braille ? g.second >= 0x2800 && g.second <= 0x28FF : g.second == 0);
            }
        }
    clear_wide();
}

// Plain characters are ASCII in every look: every encoding the program runs in has them.
TEST(ViewLook, PlainCharactersAreAscii) {
    viewer v{grid{78, 18, 1, 2}, {}, 0, 0};
    fit(v, 0, 0, 100, 100);
    std::vector<cell> cells;
    plot s = segments();
    s.pts = {{1, 30, 60, nullptr, nullptr}};
    s.chosen = 0;
    draw(s, v, cells);
    for (bool mono : {true, false}) {
        clear_wide();
        putcells(cells, v, 2, 1, m_plain, mono);
        for (int r = 0; r < v.g.rows; ++r)
            for (int c = 0; c < v.g.cols; ++c) {
                glyph g = shownat(2 + r, 1 + c);
                EXPECT_LT(g.first, 0x80) << r << "," << c;
                EXPECT_EQ(g.second, 0u);
            }
    }
    clear_wide();
}
}  // namespace
