// The on-screen picture as a pure function: every dot an edge lights lies within one dot
// of it and every stretch of it inside the grid is lit, at any zoom and after any pan; the
// located points' cells are marked; the chosen point's boundaries are the search's
// answers; zoom and pan keep the cursor's point; a cell gives the point it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "task/math.h"
#include "picture/viewparts.h"
#include "tests/support/edgesets.h"
#include "tests/support/calctext.h"

using namespace viewpic;

namespace {
const grid braille{78, 18, 2, 4}, halves{78, 18, 1, 2};

// Distance in dots from the centre of dot (i, j) to the segment s.
double dotdist(const viewer& v, int i, int j, const segment& s) {
    double px = i + 0.5, py = j + 0.5;
    double ax = (s.x0 - v.cam.x0) / v.cam.u, ay = (v.cam.y1 - s.y0) / v.cam.u;
    double bx = (s.x1 - v.cam.x0) / v.cam.u, by = (v.cam.y1 - s.y1) / v.cam.u;
    double dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
    double t = l > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l, 0.0, 1.0) : 0;
    return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

bool lit(const std::vector<cell>& cells, const viewer& v, int i, int j) {
    const cell& c = cells[static_cast<std::size_t>(j / v.g.dh * v.g.cols + i / v.g.dw)];
    return c.dots & 1u << (j % v.g.dh * v.g.dw + i % v.g.dw);
}

// The cameras of the table: the whole box, near views of its middle and a corner, a far
// one, and views panned off to a side (the box 0..1000).
std::vector<viewer> cameras(const grid& g) {
    std::vector<viewer> out;
    viewer v{g, {}, 0, 0};
    fit(v, 0, 0, 1000, 1000);
    out.push_back(v);
    for (double f : {2.0, 8.0, 64.0, 1024.0}) {
        viewer n = v;
        zoom(n, f);
        out.push_back(n);
    }
    viewer c = v;
    jump(c, 3, 2);
    zoom(c, 16);
    out.push_back(c);
    viewer far = v;
    zoom(far, 1.0 / 32);
    out.push_back(far);
    viewer side = v;
    zoom(side, 4);
    move(side, 200, -50);
    out.push_back(side);
    return out;
}

// Random segments over the box, and a few through the camera's cursor that it shows.
std::vector<segment> randomsegments(std::mt19937& g, unsigned char dash, const viewer& v) {
    std::uniform_real_distribution<double> c(-200, 1200);
    std::vector<segment> s;
    gpoint p = cursor(v);
    double d = 40 * v.cam.u;
    s.push_back({p.x - d, p.y - d / 3, p.x + d, p.y + d / 3, i_edge, dash});
    s.push_back({p.x - d / 7, p.y + d, p.x + d / 7, p.y - d, i_edge, dash});
    for (int k = 0; k < 60; ++k) s.push_back({c(g), c(g), c(g), c(g), i_edge, dash});
    // Horizontal, vertical and point-like segments, and a few through the middle.
    s.push_back({100, 500, 900, 500, i_edge, dash});
    s.push_back({500, -100, 500, 1100, i_edge, dash});
    s.push_back({500.2, 500.2, 500.3, 500.25, i_edge, dash});
    s.push_back({499, 490, 503, 1000, i_edge, dash});
    return s;
}
}  // namespace

TEST(ViewDraw, EveryDotOfALineLiesWithinOneDotOfItsSegmentAtAnyZoom) {
    std::mt19937 rnd(7);
    for (const grid& g : {braille, halves})
        for (unsigned char dash : {d_solid, d_dotted, d_dashed})
            for (const viewer& v : cameras(g)) {
                plot s;
                s.segs = randomsegments(rnd, dash, v);
                std::vector<cell> cells;
                draw(s, v, cells);
                int w = g.cols * g.dw, h = g.rows * g.dh, seen = 0;
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i) {
                        if (!lit(cells, v, i, j)) continue;
                        ++seen;
                        double best = INFINITY;
                        for (const segment& x : s.segs) best = std::min(best, dotdist(v, i, j, x));
                        ASSERT_LE(best, 1.0) << "dot " << i << "," << j << " dash " << int(dash) << " u "
                                             << v.cam.u;
                    }
                EXPECT_GT(seen, 0) << "u " << v.cam.u << " x0 " << v.cam.x0 << " y1 " << v.cam.y1;
            }
}

// A solid line lights a dot at every step of one dot along it inside the grid, so it has
// no gaps; a dotted one at least every second dot of two.
TEST(ViewDraw, SolidLinesHaveNoGapsInsideTheGrid) {
    std::mt19937 rnd(11);
    for (const grid& g : {braille, halves})
        for (const viewer& v : cameras(g)) {
            plot s;
            s.segs = randomsegments(rnd, d_solid, v);
            std::vector<cell> cells;
            draw(s, v, cells);
            int w = g.cols * g.dw, h = g.rows * g.dh;
            for (const segment& x : s.segs) {
                double len = std::hypot(x.x1 - x.x0, x.y1 - x.y0) / v.cam.u;
                int n = static_cast<int>(std::min(len * 2, 1e5)) + 1;
                for (int k = 0; k <= n; ++k) {
                    double t = double(k) / n;
                    double px = (x.x0 + t * (x.x1 - x.x0) - v.cam.x0) / v.cam.u;
                    double py = (v.cam.y1 - (x.y0 + t * (x.y1 - x.y0))) / v.cam.u;
                    int i = static_cast<int>(std::floor(px)), j = static_cast<int>(std::floor(py));
                    if (i < 0 || j < 0 || i >= w || j >= h) continue;
                    // The dot itself, or one beside it where the line passes a dot's corner.
                    bool near = false;
                    for (int dj = -1; dj <= 1 && !near; ++dj)
                        for (int di = -1; di <= 1 && !near; ++di)
                            near = i + di >= 0 && j + dj >= 0 && i + di < w && j + dj < h &&
                                   lit(cells, v, i + di, j + dj);
                    ASSERT_TRUE(near) << "gap at dot " << i << "," << j << " u " << v.cam.u;
                }
            }
        }
}

TEST(ViewDraw, EachLocatedPointsCellIsMarked) {
    std::mt19937 rnd(3);
    std::uniform_real_distribution<double> c(0, 1000);
    for (const grid& g : {braille, halves})
        for (const viewer& v : cameras(g)) {
            plot s;
            s.segs = randomsegments(rnd, d_solid, v);
            for (int k = 0; k < 40; ++k) s.pts.push_back({k + 1, std::round(c(rnd)), std::round(c(rnd)), nullptr, nullptr});
            gpoint p = picked(v, v.col, v.row);
            s.pts.push_back({41, p.x, p.y, nullptr, nullptr});
            s.pts.push_back({42, p.x, p.y, nullptr, nullptr});   // two reports of one point
            s.pts.push_back({43, p.x + 1, p.y, nullptr, nullptr});
            s.chosen = 5;
            std::vector<cell> cells;
            draw(s, v, cells);
            int shown = 0;
            for (const pic::point& q : s.pts) {
                int col, row;
                if (!cellof(v, q.x, q.y, &col, &row)) continue;
                ++shown;
                const cell& x = cells[static_cast<std::size_t>(row * g.cols + col)];
                EXPECT_EQ(x.ink, i_point) << q.n;
                EXPECT_EQ(x.label, 0) << "a number never covers a point";
            }
            EXPECT_GT(shown, 0);
        }
}

// On the built-in example and on random graphs: the cells drawn in the colours of the
// chosen point's boundaries lie on the edges the search gives for it.
TEST(ViewDraw, HighlightedEdgesAreTheSearchsAnswers) {
    std::mt19937 rnd(5);
    std::vector<std::string> sets = {example_values};
    for (int k = 0; k < 4; ++k) sets.push_back(valuestring(triangulation(rnd, 40 + 60 * k, 1000, 999)));
    std::uniform_int_distribution<int> c(0, 1000);
    for (const std::string& values : sets) {
        calculation calc(values);
        pic::extent box = pic::makescene(values.c_str()).box;
        int sides = 0;
        for (int q = 0; q < 12; ++q) {
            // Whole numbers, as the reports write them.
            float x = float(c(rnd)), y = float(c(rnd));
            if (values == example_values) x = std::round(x / 25), y = std::round(y / 40);
            list_rebro* lt = nullptr;
            list_rebro* rt = nullptr;
            treesearch(root_tree, x, y, &lt, &rt);
            calc.locate(x, y);
            pic::scene sc = pic::makescene(values.c_str());
            ASSERT_EQ(sc.pts.size(), static_cast<std::size_t>(q + 1));
            ASSERT_EQ(sc.pts.back().lt, lt);
            ASSERT_EQ(sc.pts.back().rt, rt);
            plot s;
            s.segs = lines(sc);
            answers(sc, sc.pts.back(), s.segs);
            viewer v{braille, {}, 0, 0};
            fit(v, box.x0, box.y0, box.x1, box.y1);
            std::vector<cell> cells;
            draw(s, v, cells);
            for (int j = 0; j < braille.rows * 4; ++j)
                for (int i = 0; i < braille.cols * 2; ++i) {
                    const cell& at = cells[static_cast<std::size_t>(j / 4 * braille.cols + i / 2)];
                    if (!lit(cells, v, i, j) || (at.ink != i_left && at.ink != i_right)) continue;
                    const list_rebro* e = at.ink == i_left ? lt : rt;
                    ASSERT_NE(e, nullptr) << "a boundary drawn where the search found none";
                    // A cell takes its strongest ink for all its dots: one of them is on the edge.
                    double best = INFINITY;
                    for (int dj = 0; dj < 4; ++dj)
                        for (int di = 0; di < 2; ++di)
                            if (lit(cells, v, i / 2 * 2 + di, j / 4 * 4 + dj))
                                best = std::min(best, dotdist(v, i / 2 * 2 + di, j / 4 * 4 + dj,
                                                              {e->a->x, e->a->y, e->b->x, e->b->y, 0, 0}));
                    ASSERT_LE(best, 1.0);
                    ++sides;
                }
        }
        EXPECT_GT(sides, 0);
    }
}

// The cursor stands on a whole-numbered point, and its cell is that point's cell, where a
// point there is drawn: at every zoom from the whole graph to 64 times nearer (and past),
// after a jump, a zoom and a move (past the grid's edge for most). A move goes by cells
// where cells span a unit or more, else by units.
TEST(ViewCamera, TheCursorIsWhereItsPointIsDrawn) {
    struct turn {
        int col, row;      // the cell jumped to before the zoom
        double f;
        int dcol, drow;    // then a move
    };
    const turn table[] = {{39, 9, 2, 0, 0}, {0, 0, 2, -5, -5}, {77, 17, 0.5, 10, 3}, {10, 3, 8, -100, 40},
                          {60, 12, 1.0 / 64, 1, -1}, {39, 9, 4096, 300, -300}, {39, 9, 32, 1, 0},
                          {5, 15, 64, 0, -1}, {70, 2, 16, -6, 6}};
    auto holds = [](const viewer& v, const char* what) {
        ASSERT_EQ(v.at.x, std::round(v.at.x)) << what;
        ASSERT_EQ(v.at.y, std::round(v.at.y)) << what;
        int col = -1, row = -1;
        ASSERT_TRUE(cellof(v, v.at.x, v.at.y, &col, &row)) << what;
        EXPECT_EQ(col, v.col) << what << ": the cursor's cell and its point's";
        EXPECT_EQ(row, v.row) << what << ": the cursor's cell and its point's";
        plot s;
        s.pts.push_back({1, v.at.x, v.at.y, nullptr, nullptr});
        std::vector<cell> cells;
        draw(s, v, cells);
        EXPECT_EQ(cells[static_cast<std::size_t>(v.row * v.g.cols + v.col)].ink, i_point) << what;
    };
    for (const grid& g : {braille, halves})
        for (const double box : {1000.0, 90.0, 20.0})
            for (const turn& t : table) {
                viewer v{g, {}, 0, 0};
                fit(v, 0, 0, box, box);
                holds(v, "fit");
                jump(v, t.col, t.row);
                holds(v, "jump");
                gpoint before = cursor(v);
                int col = v.col, row = v.row;
                zoom(v, t.f);
                holds(v, "zoom");
                EXPECT_EQ(cursor(v).x, before.x) << "the zoom keeps the cursor's point";
                EXPECT_EQ(cursor(v).y, before.y);
                EXPECT_EQ(v.col, col) << "and its cell";
                EXPECT_EQ(v.row, row);
                const double cw = g.dw * v.cam.u, ch = g.dh * v.cam.u;
                gpoint p = cursor(v);
                int tc = v.col + t.dcol, tr = v.row + t.drow;
                move(v, t.dcol, t.drow);
                holds(v, "move");
                if (cw < 1) {
                    EXPECT_EQ(cursor(v).x, p.x + t.dcol) << "by units where a cell spans less than one";
                } else if (tc >= 0 && tc < g.cols) {
                    EXPECT_EQ(v.col, tc) << "by cells";
                }
                if (ch < 1) {
                    EXPECT_EQ(cursor(v).y, p.y - t.drow);
                } else if (tr >= 0 && tr < g.rows) {
                    EXPECT_EQ(v.row, tr);
                }
                if (t.dcol != 0) {
                    EXPECT_NE(cursor(v).x, p.x) << "a move always comes to another point";
                }
                if (t.drow != 0) {
                    EXPECT_NE(cursor(v).y, p.y);
                }
            }
}

// A click takes the whole-number point nearest the cell's centre among those in the cell,
// which a cell a unit wide or more holds, so its mark appears in the cell clicked; in a
// smaller cell, the whole-number point nearest its centre.
TEST(ViewCamera, ACellGivesTheWholePointItShows) {
    std::mt19937 rnd(9);
    std::uniform_int_distribution<int> cc(0, 77), rr(0, 17);
    for (const grid& g : {braille, halves})
        for (const viewer& v : cameras(g)) {
            for (int k = 0; k < 200; ++k) {
                int col = cc(rnd), row = rr(rnd);
                gpoint c = centre(v, col, row), p = picked(v, col, row);
                const double cw = g.dw * v.cam.u, ch = g.dh * v.cam.u;
                EXPECT_EQ(p.x, std::round(p.x));
                EXPECT_EQ(p.y, std::round(p.y));
                if (cw < 1) {
                    EXPECT_EQ(p.x, std::round(c.x));
                }
                if (ch < 1) {
                    EXPECT_EQ(p.y, std::round(c.y));
                }
                EXPECT_LE(std::fabs(p.x - c.x), std::max(0.5, cw / 2));
                EXPECT_LE(std::fabs(p.y - c.y), std::max(0.5, ch / 2));
                if (cw < 1 || ch < 1) continue;
                plot s;
                s.pts.push_back({1, p.x, p.y, nullptr, nullptr});
                std::vector<cell> cells;
                draw(s, v, cells);
                EXPECT_EQ(cells[static_cast<std::size_t>(row * g.cols + col)].ink, i_point)
                    << "cell " << col << "," << row << " u " << v.cam.u;
            }
        }
}

TEST(ViewCamera, HomeFitsTheWholeBoxInsideTheGrid) {
    const double boxes[][4] = {{10, 0, 30, 20}, {0, 0, 9999, 9999}, {5, 5, 5, 5}, {0, 100, 9999, 101}, {-3, 7, 2, 900}};
    for (const grid& g : {braille, halves})
        for (const auto& b : boxes) {
            viewer v{g, {}, 0, 0};
            fit(v, b[0], b[1], b[2], b[3]);
            for (double x : {b[0], b[2]})
                for (double y : {b[1], b[3]}) {
                    int col, row;
                    EXPECT_TRUE(cellof(v, x, y, &col, &row)) << x << "," << y;
                }
            // ... and fills it in one direction, with its margin.
            double w = (b[2] - b[0]) / (g.cols * g.dw * v.cam.u), h = (b[3] - b[1]) / (g.rows * g.dh * v.cam.u);
            if (b[2] > b[0] || b[3] > b[1]) {
                EXPECT_GT(std::max(w, h), 0.85);
            }
        }
}

// The highlighted region: exactly the cells whose centres lie in the slab between its edges.
TEST(ViewDraw, TheHighlightedRegionIsTheCellsWhoseCentresItHolds) {
    calculation calc(example_values);
    const list_rebro* diagonal = nullptr;
    for (const list_rebro* r = listreb; r; r = r->next)
        if (r->a->x != r->b->x) diagonal = r;
    ASSERT_NE(diagonal, nullptr);
    const pic::region regions[] = {{0, 20, nullptr, diagonal}, {5, 12, diagonal, nullptr}, {0, 20, nullptr, nullptr}};
    for (const grid& g : {braille, halves})
        for (const pic::region& a : regions) {
            viewer v{g, {}, 0, 0};
            fit(v, 10, 0, 30, 20);
            plot s;
            s.lit = true;
            s.region = a;
            std::vector<cell> cells;
            draw(s, v, cells);
            int in = 0;
            for (int r = 0; r < g.rows; ++r)
                for (int c = 0; c < g.cols; ++c) {
                    gpoint p = centre(v, c, r);
                    bool want = a.lo <= p.y && p.y <= a.hi && (!a.l || p.x >= pic::xat(a.l, p.y)) &&
                                (!a.r || p.x <= pic::xat(a.r, p.y));
                    EXPECT_EQ(cells[static_cast<std::size_t>(r * g.cols + c)].region, want) << c << "," << r;
                    in += want;
                }
            EXPECT_GT(in, g.rows) << "the region spans rows";
        }
}

// Points on the picture's frame and beyond it, in the graph's band: each is drawn in its
// cell like any other, and its ray on the side without an edge runs on to the grid's edge,
// from a point on the frame's side or outside it as from one within. The two points at the
// reach of the graph's larger side widen the frame to -62..162; the rest leave it so.
TEST(ViewDraw, PointsOnAndBeyondTheFramesSidesKeepTheirRays) {
    const std::vector<seg> peak = {{0, 0, 50, 100}, {50, 100, 100, 0}};
    const std::vector<std::pair<float, float>> pts = {
        {-50, 50}, {150, 50},                        // taken in
        {-62, 50}, {162, 50}, {-62, 0}, {162, 100},  // on the sides and corners
        {-63, 25}, {163, 25},                        // a unit beyond
        {-61, 75}, {161, 75},                        // a unit within
    };
    const std::string values = valuestring(peak);
    calculation calc(values, pts);
    const pic::scene sc = pic::makescene(values.c_str());
    ASSERT_EQ(sc.f.x0, -62);
    ASSERT_EQ(sc.f.x1, 162);
    ASSERT_EQ(sc.pts.size(), pts.size());
    for (const grid& g : {braille, halves})
        for (std::size_t k = 2; k < sc.pts.size(); ++k) {
            const pic::point& p = sc.pts[k];
            const std::string what = "point (" + whole(p.x) + "," + whole(p.y) + "), " + std::to_string(g.dh) + " dots high";
            ASSERT_TRUE((p.lt == nullptr) != (p.rt == nullptr)) << what << ": one side without an edge";
            viewer v{g, {}, 0, 0};
            fit(v, -262, -50, 362, 150);
            plot s;
            s.segs = lines(sc);
            answers(sc, p, s.segs);
            s.pts = sc.pts;
            s.chosen = static_cast<int>(k);
            std::vector<cell> cells;
            draw(s, v, cells);
            int col, row;
            ASSERT_TRUE(cellof(v, p.x, p.y, &col, &row)) << what;
            EXPECT_EQ(cells[static_cast<std::size_t>(row * g.cols + col)].ink, i_point) << what;
            const int step = p.lt ? 1 : -1, end = p.lt ? g.cols : -1;
            int rayed = 0;
            for (int c = col + step; c != end; c += step) {
                const cell& x = cells[static_cast<std::size_t>(row * g.cols + c)];
                if (x.label) continue;   // a number beside its point
                EXPECT_TRUE(x.dots && x.ink == i_ray) << what << ": cell " << c << " off its ray";
                ++rayed;
            }
            EXPECT_GT(rayed, 10) << what;
        }
}
