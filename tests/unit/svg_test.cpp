// The picture of a calculation read back as XML: the edges kept and dropped, the
// trapezoids against the tree's empty children and the frame's area, the located points
// against their reports, the cuts against the median nodes; and a real renderer's pixels.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "input/user.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "picture/svg.h"
#include "tests/support/calctext.h"
#include "tests/support/edgesets.h"
#include "tests/support/inputkit.h"
#include "tests/support/picture.h"
#include "tests/support/png.h"
#include "tests/support/rx.h"
#include "tests/support/workdir.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

namespace {
using edge4 = std::tuple<double, double, double, double>;   // lower end first

struct report {
    double x = 0, y = 0;
    bool has_l = false, has_r = false;
    edge4 l{}, r{};
};

// One calculation as the program runs it (tests/support/calctext.h), then the picture.
std::vector<std::pair<float, float>> floats(const std::vector<std::pair<double, double>>& pts) {
    std::vector<std::pair<float, float>> v;
    for (auto [x, y] : pts) v.push_back({static_cast<float>(x), static_cast<float>(y)});
    return v;
}

struct pictured {
    calculation calc;
    std::string svg;
    xml_doc doc;

    pictured(const std::string& v, const std::vector<std::pair<double, double>>& pts) : calc(v, floats(pts)) {
        long n = -1;
        char* d = svgpicture(calc.values.c_str(), &n);
        EXPECT_EQ(n, static_cast<long>(std::strlen(d)));
        EXPECT_TRUE(alloc_tracked(d));
        svg.assign(d, static_cast<std::size_t>(n));
        sfree(d);
        doc = xml_parse(svg);
    }

    std::vector<std::string> texts() const { return calc.text.texts(); }

    // The reports as the results text gives them, read from its lines.
    std::vector<report> reports() const {
        std::vector<report> out;
        std::vector<std::string> t = texts();
        auto side = [](const std::string& s, bool* has, edge4* e) {
            rx_groups m = rx_search(s, R"(a:  x>\s*(-?\d+)  y>\s*(-?\d+)    b:  x>\s*(-?\d+)  y>\s*(-?\d+))");
            *has = m.found;
            if (*has)
                *e = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
            else
                EXPECT_NE(s.find("отсутствует"), std::string::npos) << "[" << s << "]";
        };
        for (std::size_t i = 0; i < t.size(); ++i) {
            // The heading's words first: the printout of a large tree has many lines.
            if (t[i].find("Локализация") == std::string::npos) continue;
            rx_groups m = rx_search(t[i], R"(^\s*Локализация точки\s+(-?\d+)\s+(-?\d+))");
            if (!m.found) continue;
            report r;
            r.x = std::stod(m[1]);
            r.y = std::stod(m[2]);
            // A part that would not have fitted on the line before costs a blank line.
            std::size_t k = i + 1;
            auto next = [&t, &k]() -> const std::string& {
                while (k + 1 < t.size() && t[k].find_first_not_of(' ') == std::string::npos) ++k;
                return t[k++];
            };
            const std::string& l = next();
            EXPECT_NE(l.find("Левая  граница"), std::string::npos) << l;
            side(l, &r.has_l, &r.l);
            const std::string& rr = next();
            EXPECT_NE(rr.find("Правая граница"), std::string::npos) << rr;
            side(rr, &r.has_r, &r.r);
            out.push_back(r);
        }
        return out;
    }
};

std::vector<std::pair<double, double>> random_points(std::mt19937& g, int n) {
    std::uniform_int_distribution<int> c(0, 9999);
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < n; ++i) v.push_back({c(g), c(g)});
    return v;
}

edge4 line_of(const xml_node& n) {
    return {attr_num(n, "x1"), attr_num(n, "y1"), attr_num(n, "x2"), attr_num(n, "y2")};
}

edge4 normal(double x0, double y0, double x1, double y1) {
    if (y0 < y1 || (y0 == y1 && x0 <= x1)) return {x0, y0, x1, y1};
    return {x1, y1, x0, y0};
}

std::string show(const edge4& e) {
    auto [a, b, c, d] = e;
    return "(" + std::to_string(a) + "," + std::to_string(b) + ")-(" + std::to_string(c) + "," +
           std::to_string(d) + ")";
}

// The edges of a value string: those the graph keeps (lower end first, first occurrence),
// and those it drops (horizontal, or given again), each as given.
void expected_edges(const std::vector<seg>& es, std::multiset<edge4>* kept, std::multiset<edge4>* dropped) {
    std::set<edge4> seen;
    for (const seg& s : es) {
        edge4 n = normal(s.x0, s.y0, s.x1, s.y1);
        if (s.y0 == s.y1 || !seen.insert(n).second)
            dropped->insert(n);
        else
            kept->insert(n);
    }
}

void count_empty(const list_knots* k, int* empty, std::multiset<double>* medians) {
    if (!k) {
        ++*empty;
        return;
    }
    if (!k->reb) medians->insert(k->y);
    count_empty(k->left, empty, medians);
    count_empty(k->right, empty, medians);
}

struct trap {
    double lo, hi, xl0, xr0, xl1, xr1;   // the heights, the left and right x at each
    double area() const { return (hi - lo) * ((xr0 - xl0) + (xr1 - xl1)) / 2; }
    bool holds(double x, double y, double eps) const {
        if (y < lo - eps || y > hi + eps) return false;
        double t = hi > lo ? (y - lo) / (hi - lo) : 0;
        double l = xl0 + t * (xl1 - xl0), r = xr0 + t * (xr1 - xr0);
        return l - eps <= x && x <= r + eps;
    }
};

// A polygon's four corners as the trapezoid they describe; false when they do not.
bool as_trap(const xml_node& p, trap* t) {
    std::vector<double> v = num_list(p.attrs.count("points") ? p.attrs.at("points") : "");
    if (v.size() != 8) return false;
    // bottom left, bottom right, top right, top left
    if (v[1] != v[3] || v[5] != v[7] || !(v[1] <= v[5])) return false;
    *t = {v[1], v[5], v[0], v[2], v[6], v[4]};
    return true;
}

double xat(const edge4& e, double y) {
    auto [ax, ay, bx, by] = e;
    return ax + (y - ay) * (bx - ax) / (by - ay);
}

// Everything the picture must show of one calculation, checked against the model, the
// tree and the reports in the results text.
// A declaration's number in the style sheet: `prop` of the first rule whose selectors
// include `sel` and that sets it.
double css_number(const xml_node& svg, const std::string& sel, const std::string& prop) {
    std::string css;
    for (auto* s : elements(svg, "style", "")) css += s->text;
    for (const rx_groups& i : rx_all(css, R"(([^{}]+)\{([^}]*)\})")) {
        std::string sels = i[1], body = i[2];
        sels.erase(std::remove_if(sels.begin(), sels.end(), ::isspace), sels.end());
        if (("," + sels + ",").find("," + sel + ",") == std::string::npos) continue;
        rx_groups m = rx_search(body, "(^|;)" + prop + ":([0-9.e+-]+)");
        if (m.found) return std::stod(m[2]);
    }
    return NAN;
}

std::string pname(double x, double y) {
    return "(" + std::to_string(long(x)) + "," + std::to_string(long(y)) + ")";
}
std::string ename(const edge4& e) {
    auto [a, b, c, d] = e;
    return pname(a, b) + "–" + pname(c, d);
}

// A point's answers as its group's title gives them.
struct titled {
    bool ok = false, outside = false;
    long n = 0;
    report r;
};

titled read_title(const std::string& t) {
    static const std::string side = "(ребро \\((-?\\d+),(-?\\d+)\\)–\\((-?\\d+),(-?\\d+)\\)|отсутствует)";
    static const std::string re = "^Точка (\\d+) \\((-?\\d+),(-?\\d+)\\)(, вне рамки)?: левая граница — " + side +
                                  "; правая граница — " + side + "$";
    titled a;
    rx_groups m = rx_whole(t, re);
    if (!m.found) return a;
    a.ok = true;
    a.n = std::stol(m[1]);
    a.r.x = std::stod(m[2]);
    a.r.y = std::stod(m[3]);
    a.outside = m.matched[4];
    a.r.has_l = m.matched[6];
    if (a.r.has_l) a.r.l = {std::stod(m[6]), std::stod(m[7]), std::stod(m[8]), std::stod(m[9])};
    a.r.has_r = m.matched[11];
    if (a.r.has_r) a.r.r = {std::stod(m[11]), std::stod(m[12]), std::stod(m[13]), std::stod(m[14])};
    return a;
}

// The box a label's text takes, from its baseline's start and its size, a little generous.
struct pbox {
    double x0, y0, x1, y1;
    double dist(double x, double y) const {
        return std::hypot(std::max({x0 - x, 0.0, x - x1}), std::max({y0 - y, 0.0, y - y1}));
    }
};
pbox text_box(const xml_node& t, double size) {
    double x = attr_num(t, "x"), y = attr_num(t, "y");
    int n = 0;
    for (unsigned char ch : t.text) n += (ch & 0xC0) != 0x80;
    return {x, y - 0.8 * size, x + 0.72 * size * n, y + 0.25 * size};
}

struct frame_box {
    double x0, y0, x1, y1;
};

frame_box frame_of(const xml_node& svg) {
    auto f = elements(svg, "rect", "frame");
    if (f.size() != 1) return {NAN, NAN, NAN, NAN};
    double x = attr_num(*f[0], "x"), y = attr_num(*f[0], "y");
    return {x, y, x + attr_num(*f[0], "width"), y + attr_num(*f[0], "height")};
}

// Where a point is drawn on the page: its circle, or its marker on the frame's border
// (the marker's middle and its tip, the corner farthest from the middle).
struct drawn_point {
    bool found = false;
    double x = 0, y = 0, r = 0, tipx = 0, tipy = 0;
};

// Each located point for itself: its group's title holds its number and both answers;
// its rays end on the edges the title names, in the side's colour, with a mark there;
// its circle is where it lies, or its marker on the frame's border points towards it; its
// number is beside it or at the end of a leader line; and the table holds its row.
void check_points(const std::vector<report>& reps, const xml_node& svg, const picture_map& m) {
    const frame_box fb = frame_of(svg);
    std::map<std::string, const xml_node*> groups;
    for (const xml_node* g : elements(svg, "g", "point")) groups[g->attrs.count("id") ? g->attrs.at("id") : ""] = g;
    ASSERT_EQ(groups.size(), reps.size()) << "one group per report, each with its id";
    const double F = css_number(svg, ".qlabel", "font-size"), s = m.scale();
    ASSERT_GT(F, 0);
    std::map<std::string, std::vector<const xml_node*>> labels;
    for (const xml_node* t : elements(svg, "text", "qlabel")) labels[t->text].push_back(t);
    auto fars = elements(svg, "polygon", "far");
    std::vector<edge4> leaders;
    for (const xml_node* l : elements(svg, "line", "leader")) leaders.push_back(line_of(*l));
    std::vector<pbox> boxes;
    std::vector<drawn_point> spots;
    int outside = 0;
    for (std::size_t i = 0; i < reps.size(); ++i) {
        const report& r = reps[i];
        const std::string id = "p" + std::to_string(i + 1);
        SCOPED_TRACE("point " + std::to_string(i + 1) + " " + pname(r.x, r.y));
        ASSERT_TRUE(groups.count(id));
        const xml_node& g = *groups[id];
        titled a = read_title(title_of(g));
        ASSERT_TRUE(a.ok) << title_of(g);
        EXPECT_EQ(a.n, long(i + 1));
        EXPECT_EQ(a.r.x, r.x);
        EXPECT_EQ(a.r.y, r.y);
        EXPECT_EQ(a.r.has_l, r.has_l);
        EXPECT_EQ(a.r.has_r, r.has_r);
        if (r.has_l && a.r.has_l) {
            EXPECT_EQ(a.r.l, r.l);
        }
        if (r.has_r && a.r.has_r) {
            EXPECT_EQ(a.r.r, r.r);
        }
        const bool inside = fb.x0 <= r.x && r.x <= fb.x1 && fb.y0 <= r.y && r.y <= fb.y1;
        EXPECT_EQ(a.outside, !inside);
        const double bx = std::clamp(r.x, fb.x0, fb.x1), by = std::clamp(r.y, fb.y0, fb.y1);

        // Where it is drawn.
        drawn_point d;
        auto circles = elements(g, "circle", "query");
        if (inside) {
            ASSERT_EQ(circles.size(), 1u);
            EXPECT_EQ(attr_num(*circles[0], "cx"), r.x);
            EXPECT_EQ(attr_num(*circles[0], "cy"), r.y);
            d = {true, m.X(r.x), m.Y(r.y), attr_num(*circles[0], "r") * s, 0, 0};
        } else {
            ++outside;
            EXPECT_TRUE(circles.empty());
            for (const xml_node* p : fars) {
                if (title_of(*p) != title_of(g)) continue;
                std::vector<double> v = num_list(p->attrs.at("points"));
                ASSERT_EQ(v.size(), 6u);
                d.found = true;
                d.x = (v[0] + v[2] + v[4]) / 3;
                d.y = (v[1] + v[3] + v[5]) / 3;
                double far = -1;
                for (int k = 0; k < 3; ++k) {
                    double e = std::hypot(v[2 * k] - d.x, v[2 * k + 1] - d.y);
                    if (e > far) far = e, d.tipx = v[2 * k], d.tipy = v[2 * k + 1], d.r = e;
                }
            }
            ASSERT_TRUE(d.found) << "a marker with the point's title";
            // On the frame's border; beside the frame, straight across from the point.
            const double px = std::clamp(d.x, m.px0, m.px1), py = std::clamp(d.y, m.py0, m.py1);
            const double edge = std::min({px - m.px0, m.px1 - px, py - m.py0, m.py1 - py});
            EXPECT_LT(std::hypot(d.x - px, d.y - py) + edge, d.r) << "on the frame's border";
            // Towards the point: the tip turned within 10 degrees of its direction (from
            // the border straight across, or, off a corner, from the marker).
            double ox = d.x, oy = d.y;
            if ((fb.x0 <= r.x && r.x <= fb.x1) || (fb.y0 <= r.y && r.y <= fb.y1)) {
                ox = m.X(bx);
                oy = m.Y(by);
                EXPECT_LT(std::hypot(d.x - ox, d.y - oy), d.r) << "straight across";
            }
            double ux = m.X(r.x) - ox, uy = m.Y(r.y) - oy, tx = d.tipx - d.x, ty = d.tipy - d.y;
            EXPECT_GT((ux * tx + uy * ty) / std::hypot(ux, uy) / std::hypot(tx, ty), std::cos(M_PI / 18));
        }
        spots.push_back(d);

        // Its rays: to each boundary edge in the side's colour, or to the frame's side;
        // a mark where each meets its edge.
        using mark = std::tuple<std::string, double, double, double>;   // class, x0, x1, y
        std::vector<mark> want, got;
        if (listreb && fb.y0 <= r.y && r.y <= fb.y1) {
            if (r.has_l) {
                want.push_back({"left", bx, xat(r.l, r.y), r.y});
                want.push_back({"lmark", xat(r.l, r.y), xat(r.l, r.y), r.y});
            } else if (bx > fb.x0) {
                want.push_back({"lnone", bx, fb.x0, r.y});
            }
            if (r.has_r) {
                want.push_back({"right", bx, xat(r.r, r.y), r.y});
                want.push_back({"rmark", xat(r.r, r.y), xat(r.r, r.y), r.y});
            } else if (bx < fb.x1) {
                want.push_back({"rnone", bx, fb.x1, r.y});
            }
        }
        for (const char* cls : {"left", "right", "lnone", "rnone"})
            for (const xml_node* l : elements(g, "line", cls)) {
                auto [x0, y0, x1, y1] = line_of(*l);
                EXPECT_EQ(y0, y1);
                got.push_back({cls, x0, x1, y0});
            }
        for (const char* cls : {"lmark", "rmark"})
            for (const xml_node* k : elements(g, "circle", cls))
                got.push_back({cls, attr_num(*k, "cx"), attr_num(*k, "cx"), attr_num(*k, "cy")});
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            auto [gc, g0, g1, gy] = got[k];
            auto [wc, w0, w1, wy] = want[k];
            EXPECT_EQ(gc, wc);
            EXPECT_NEAR(g0, w0, 1e-6 * (1 + std::fabs(w0))) << gc;
            EXPECT_NEAR(g1, w1, 1e-6 * (1 + std::fabs(w1))) << gc;
            EXPECT_EQ(gy, wy) << gc;
        }

        // Its number: beside it, or a leader from it to the number.
        const std::string name = std::to_string(i + 1) + (inside ? "" : " " + pname(r.x, r.y));
        ASSERT_EQ(labels[name].size(), 1u) << "labelled \"" << name << "\" once";
        pbox b = text_box(*labels[name][0], F);
        boxes.push_back(b);
        if (b.dist(d.x, d.y) > d.r + 0.6 * F) {
            bool led = false;
            for (const edge4& l : leaders) {
                auto [x0, y0, x1, y1] = l;
                led |= std::hypot(x0 - d.x, y0 - d.y) < d.r + 2 && b.dist(x1, y1) < 0.3 * F;
            }
            EXPECT_TRUE(led) << "the number " << b.dist(d.x, d.y) << " px away without a leader";
        }
    }
    EXPECT_EQ(fars.size(), std::size_t(outside));
    EXPECT_EQ(elements(svg, "circle", "query").size(), reps.size() - outside);

    // The numbers cover neither one another nor the points (their cores: the estimate
    // above is generous).
    if (reps.size() <= 150)
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const pbox& a = boxes[i];
            pbox core{a.x0 + 0.1 * F, a.y0 + 0.15 * F, a.x0 + 0.55 * (a.x1 - a.x0), a.y1 - 0.2 * F};
            for (std::size_t j = 0; j < boxes.size(); ++j) {
                if (j == i) continue;
                const pbox& o = boxes[j];
                pbox oc{o.x0 + 0.1 * F, o.y0 + 0.15 * F, o.x0 + 0.55 * (o.x1 - o.x0), o.y1 - 0.2 * F};
                EXPECT_FALSE(core.x0 < oc.x1 && oc.x0 < core.x1 && core.y0 < oc.y1 && oc.y0 < core.y1)
                    << "the numbers " << i + 1 << " and " << j + 1 << " overlap";
                EXPECT_GT(core.dist(spots[j].x, spots[j].y), 0.5 * spots[j].r)
                    << "the number " << i + 1 << " covers point " << j + 1;
            }
        }

    // The table: a row per point (up to its limit), the answers in words.
    std::vector<std::string> cells;
    svg.each([&cells](const xml_node& n) {
        if (n.name == "text" && (n.has_class("tcell") || n.has_class("tnone"))) cells.push_back(n.text);
    });
    const std::size_t rows = std::min<std::size_t>(reps.size(), 200);
    ASSERT_EQ(cells.size(), 4 * rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const report& r = reps[i];
        EXPECT_EQ(cells[4 * i], std::to_string(i + 1));
        EXPECT_EQ(cells[4 * i + 1], pname(r.x, r.y));
        EXPECT_EQ(cells[4 * i + 2], r.has_l ? ename(r.l) : "отсутствует");
        EXPECT_EQ(cells[4 * i + 3], r.has_r ? ename(r.r) : "отсутствует");
    }
}

// Everything the picture must show of one calculation, checked against the model, the
// tree and the reports in the results text.
void check_picture(const pictured& c, const std::vector<seg>& es, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(c.doc.error.empty()) << c.doc.error;
    const xml_node& svg = *c.doc.root;
    ASSERT_EQ(svg.name, "svg");
    EXPECT_EQ(svg.attrs.at("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(svg.attrs.at("version"), "1.1");
    picture_map m = map_of(svg);
    ASSERT_TRUE(m.ok) << "a drawing group with a transform, holding the frame";
    const affine t = affine_of(drawing_of(svg));
    // The graph's coordinates land where a reader expects them: y upwards, one scale.
    auto lands = [&](double x, double y) {
        double ex = t.x(x, y) - m.X(x), ey = t.y(x, y) - m.Y(y);
        EXPECT_LT(std::hypot(ex, ey), 1e-3) << "(" << x << "," << y << ") lands off by " << ex << "," << ey;
    };
    EXPECT_NEAR((m.px1 - m.px0) / (m.gx1 - m.gx0), (m.py1 - m.py0) / (m.gy1 - m.gy0), 1e-6 * m.scale());
    EXPECT_TRUE(m.vx <= m.px0 && m.px1 <= m.vx + m.vw && m.vy <= m.py0 && m.py1 <= m.vy + m.vh)
        << "the frame on the page";
    EXPECT_EQ(attr_num(svg, "width"), m.vw);
    EXPECT_EQ(attr_num(svg, "height"), m.vh);

    // The edges: exactly the model's, end points as stored, in their one colour; the
    // dropped ones dashed.
    std::multiset<edge4> kept, dropped, got_kept, got_dropped;
    expected_edges(es, &kept, &dropped);
    std::multiset<edge4> model;
    for (const list_rebro* r = listreb; r; r = r->next) model.insert({r->a->x, r->a->y, r->b->x, r->b->y});
    EXPECT_EQ(model, kept) << "the graph keeps what it should";
    for (const xml_node* n : elements(svg, "line", "edge")) {
        got_kept.insert(line_of(*n));
        EXPECT_EQ(n->attrs.at("class"), "edge") << "never recoloured";
        EXPECT_NE(title_of(*n), "");
        auto [x0, y0, x1, y1] = line_of(*n);
        lands(x0, y0);
        lands(x1, y1);
    }
    for (const xml_node* n : elements(svg, "line", "dropped")) {
        auto [a, b, cc, d] = line_of(*n);
        got_dropped.insert(normal(a, b, cc, d));
        EXPECT_FALSE(n->has_class("edge"));
    }
    EXPECT_EQ(got_kept, model);
    EXPECT_EQ(got_dropped, dropped);

    // The frame, and the trapezoids: one per empty child of the tree, tiling the frame.
    const frame_box fb = frame_of(svg);
    const double fx0 = fb.x0, fy0 = fb.y0, fx1 = fb.x1, fy1 = fb.y1;
    ASSERT_TRUE(fx0 < fx1 && fy0 <= fy1);
    int empty = 0;
    std::multiset<double> medians;
    if (root_tree) count_empty(root_tree, &empty, &medians);
    std::vector<trap> traps;
    for (const xml_node* p : elements(svg, "polygon", "trapezoid")) {
        trap tr;
        ASSERT_TRUE(as_trap(*p, &tr)) << p->attrs.at("points");
        EXPECT_GE(tr.xr0, tr.xl0 - 1e-6);
        EXPECT_GE(tr.xr1, tr.xl1 - 1e-6);
        EXPECT_NE(title_of(*p), "");
        traps.push_back(tr);
    }
    EXPECT_EQ(static_cast<int>(traps.size()), empty);
    if (listreb) {
        // The frame fits the graph: its band, its vertices with a margin, and the points
        // near them; it never grows beyond a bound for a point farther away.
        EXPECT_EQ(fy0, bymin);
        EXPECT_EQ(fy1, bymax);
        double vx0 = INFINITY, vx1 = -INFINITY;
        for (const list_vershina* v = listver; v; v = v->next) {
            EXPECT_LT(fx0, v->x);
            EXPECT_GT(fx1, v->x);
            vx0 = std::min<double>(vx0, v->x);
            vx1 = std::max<double>(vx1, v->x);
        }
        const double big = std::max(vx1 - vx0, fy1 - fy0);
        EXPECT_LE(fx1 - fx0, (vx1 - vx0) + 1.3 * big) << "the frame stretched";
        double sum = 0;
        for (const trap& tr : traps) sum += tr.area();
        double frame = (fx1 - fx0) * (fy1 - fy0);
        EXPECT_LT(std::fabs(sum - frame) / frame, 1e-6) << "areas " << sum << " of " << frame;
        // No overlaps: points of the frame off every boundary lie in exactly one.
        std::mt19937 g(5);
        std::uniform_real_distribution<double> rx(fx0, fx1), ry(fy0, fy1);
        int samples = 0;
        for (int k = 0; k < 400; ++k) {
            double x = rx(g), y = ry(g);
            int in = 0, near = 0;
            for (const trap& tr : traps) {
                in += tr.holds(x, y, -1e-3);
                near += tr.holds(x, y, 1e-3);
            }
            if (near != in) continue;   // on a boundary
            EXPECT_EQ(in, 1) << "(" << x << "," << y << ")";
            ++samples;
        }
        EXPECT_GT(samples, 300);
    } else {
        EXPECT_TRUE(traps.empty());
    }

    // The cuts: at the median nodes' heights, across the frame at most.
    std::multiset<double> cuts;
    for (const xml_node* n : elements(svg, "line", "split")) {
        auto [x0, y0, x1, y1] = line_of(*n);
        EXPECT_EQ(y0, y1);
        EXPECT_LE(x0, x1 + 1e-6);
        EXPECT_TRUE(fx0 - 1e-6 <= x0 && x1 <= fx1 + 1e-6);
        cuts.insert(y0);
    }
    EXPECT_EQ(cuts, medians);

    // The located points: each in a trapezoid whose sides are the edges of its report.
    std::vector<report> reps = c.reports();
    for (const report& r : reps) {
        if (!listreb || r.y < fy0 || r.y > fy1) {
            EXPECT_FALSE(r.has_l || r.has_r);
            continue;
        }
        if (r.x < fx0 || r.x > fx1) continue;
        bool found = false;
        for (const trap& tr : traps) {
            if (!tr.holds(r.x, r.y, 1e-6)) continue;
            auto sides = [&](const edge4& e, bool has, double frame_x, double x0, double x1) {
                if (!has) return std::fabs(x0 - frame_x) < 1e-6 && std::fabs(x1 - frame_x) < 1e-6;
                return std::fabs(xat(e, tr.lo) - x0) < 1e-6 && std::fabs(xat(e, tr.hi) - x1) < 1e-6;
            };
            if (sides(r.l, r.has_l, fx0, tr.xl0, tr.xl1) && sides(r.r, r.has_r, fx1, tr.xr0, tr.xr1)) found = true;
        }
        EXPECT_TRUE(found) << "point (" << r.x << "," << r.y << "): left "
                           << (r.has_l ? show(r.l) : "none") << ", right " << (r.has_r ? show(r.r) : "none");
    }
    check_points(reps, svg, m);
    // The boundary colours belong to the points' rays alone.
    std::size_t inpoints = 0, all = 0;
    for (const xml_node* g : elements(svg, "g", "point"))
        inpoints += elements(*g, "line", "left").size() + elements(*g, "line", "right").size();
    all = elements(svg, "line", "left").size() + elements(svg, "line", "right").size();
    EXPECT_EQ(all, inpoints);

    // The title line: the edges, (the dropped ones,) the trapezoids, the located points;
    // above the frame on the page.
    auto titles = elements(svg, "text", "title");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_LT(attr_num(*titles[0], "y"), m.py0);
    std::vector<long> counts;
    std::string tt = titles[0]->text;
    for (const rx_groups& i : rx_all(tt, R"(\d+)")) counts.push_back(std::stol(i[0]));
    std::vector<long> want = {static_cast<long>(model.size())};
    if (!dropped.empty()) want.push_back(static_cast<long>(dropped.size()));
    want.push_back(empty);
    want.push_back(static_cast<long>(reps.size()));
    EXPECT_EQ(counts, want) << tt;
}
// Self-contained: nothing that runs, nothing fetched, valid UTF-8.
void check_contained(const pictured& c) {
    ASSERT_TRUE(c.doc.root);
    EXPECT_EQ(c.svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    c.doc.root->each([](const xml_node& n) {
        for (const char* bad : {"script", "foreignObject", "image", "use", "a", "iframe", "feImage"})
            EXPECT_NE(n.name, bad);
        for (auto& [k, v] : n.attrs) {
            EXPECT_EQ(k.find("href"), std::string::npos) << k;
            EXPECT_NE(k.rfind("on", 0), 0u) << "an event handler: " << k;
            EXPECT_EQ(v.find("url("), std::string::npos) << k << "=" << v;
        }
        if (n.name == "style") {
            EXPECT_EQ(n.text.find("url("), std::string::npos);
            EXPECT_EQ(n.text.find("@import"), std::string::npos);
        }
    });
    std::string utf8 = c.svg;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t u = cp866::utf8_next(utf8.data(), utf8.size(), i);
        ASSERT_NE(u, char32_t(0xFFFD)) << "byte " << i;
    }
}

class Picture : public ::testing::Test {
protected:
    void SetUp() override {
        plat_script({});
        install();
        parkdata();
    }
    void TearDown() override {
        dsyms = keep_syms;
        parkdata();
    }
    char* keep_syms = dsyms;
};

const std::vector<seg> example = {{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}};
const std::vector<seg> second = {{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}};
}  // namespace

TEST_F(Picture, SmallGraphs) {
    struct {
        const char* name;
        std::vector<seg> es;
        std::vector<std::pair<double, double>> pts;
    } cases[] = {
        {"the built-in example, the points of its reports", example,
         {{20, 5}, {5, 5}, {10, 10}, {30, 20}, {35, 10}, {40, 25}, {20, 0}, {20, 20}}},
        {"the built-in example, points far away on every side", example,
         {{20, 5}, {9999, 9999}, {9999, 5}, {-9999, 5}, {20, -9999}, {-9999, -9999}, {20, 21}}},
        {"the second example: on a cut, below one", second, {{5, 8}, {6, 2}, {3, 5}, {6, 9}}},
        {"edges given twice, once reversed, and a horizontal one",
         {{0, 0, 0, 10}, {0, 10, 0, 0}, {5, 0, 5, 10}, {0, 0, 0, 10}, {0, 5, 5, 5}}, {{2, 5}, {7, 5}}},
        {"a point far right of the graph in its band", second, {{9999, 5}, {9999, 11}}},
        {"no point located", example, {}},
        {"only horizontal edges: no band, a frame around them", {{0, 3, 9, 3}, {2, 7, 4, 7}}, {{5, 5}, {1, 9}, {999, 9}}},
        {"no edges, no points", {{4, 4, 8, 4}}, {}},
        {"one vertical edge", {{50, 0, 50, 9999}}, {{0, 0}, {50, 50}, {9999, 9999}}},
        {"ten points on one spot", example, std::vector<std::pair<double, double>>(10, {20, 5})},
    };
    for (auto& c : cases) {
        pictured calc(valuestring(c.es), c.pts);
        check_contained(calc);
        check_picture(calc, c.es, c.name);
    }
}

// The case of a teacher's class: with several points each edge keeps its one colour, and
// each point's boundaries read from its own group.
TEST_F(Picture, TheBuiltInExampleInDetail) {
    pictured c(valuestring(example), {{20, 5}, {5, 5}, {10, 10}, {35, 10}});
    ASSERT_TRUE(c.doc.root);
    const xml_node& svg = *c.doc.root;
    // Three edges stored lower end first; the horizontal top edge dashed.
    std::multiset<edge4> edges;
    for (auto* n : elements(svg, "line", "edge")) edges.insert(line_of(*n));
    EXPECT_EQ(edges, (std::multiset<edge4>{{10, 0, 10, 20}, {10, 0, 30, 20}, {30, 0, 30, 20}}));
    auto dropped = elements(svg, "line", "dropped");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(line_of(*dropped[0]), (edge4{10, 20, 30, 20}));
    // Four trapezoids: left of the graph, the two triangles, right of it; no cuts.
    EXPECT_EQ(elements(svg, "polygon", "trapezoid").size(), 4u);
    EXPECT_TRUE(elements(svg, "line", "split").empty());
    struct {
        const char* id;
        const char* title;
        std::multiset<std::tuple<std::string, edge4>> rays;   // class, the line
    } want[] = {
        {"p1", "Точка 1 (20,5): левая граница — ребро (10,0)–(30,20); правая граница — ребро (30,0)–(30,20)",
         {{"left", {20, 5, 15, 5}}, {"right", {20, 5, 30, 5}}}},
        {"p2", "Точка 2 (5,5): левая граница — отсутствует; правая граница — ребро (10,0)–(10,20)",
         {{"right", {5, 5, 10, 5}}}},
        {"p3", "Точка 3 (10,10): левая граница — отсутствует; правая граница — ребро (10,0)–(10,20)",
         {{"right", {10, 10, 10, 10}}}},
        {"p4", "Точка 4 (35,10): левая граница — ребро (30,0)–(30,20); правая граница — отсутствует",
         {{"left", {35, 10, 30, 10}}}},
    };
    const frame_box fb = frame_of(svg);
    for (auto& w : want) {
        const xml_node* g = nullptr;
        for (auto* n : elements(svg, "g", "point"))
            if (n->attrs.at("id") == w.id) g = n;
        ASSERT_TRUE(g) << w.id;
        EXPECT_EQ(title_of(*g), w.title);
        std::multiset<std::tuple<std::string, edge4>> got, want_rays = w.rays;
        for (const char* cls : {"left", "right"})
            for (auto* l : elements(*g, "line", cls)) got.insert({cls, line_of(*l)});
        EXPECT_EQ(got, want_rays) << w.id;
    }
    // Near the graph, (5,5) is drawn where it lies: the frame takes it in.
    EXPECT_LT(fb.x0, 5);
}

// One far point (a typo in the point dialog) leaves the frame on the graph: the same frame
// at the same scale as without it, the point on the border with its coordinates.
TEST_F(Picture, AFarPointLeavesTheFrameOnTheGraph) {
    pictured alone(valuestring(example), {{20, 5}});
    ASSERT_TRUE(alone.doc.root);
    const picture_map a = map_of(*alone.doc.root);
    ASSERT_TRUE(a.ok);
    EXPECT_GE(std::max(a.px1 - a.px0, a.py1 - a.py0), 700) << "the graph takes the page";
    const std::pair<double, double> far[] = {{9999, 9999}, {9999, 5}, {-9999, -9999}, {20, 9999}, {9999, -5}};
    for (auto p : far) {
        const std::string name = pname(p.first, p.second);
        pictured c(valuestring(example), {{20, 5}, p});
        check_picture(c, example, "with " + name);
        const xml_node& svg = *c.doc.root;
        const picture_map b = map_of(svg);
        EXPECT_EQ(std::make_tuple(b.gx0, b.gy0, b.gx1, b.gy1), std::make_tuple(a.gx0, a.gy0, a.gx1, a.gy1)) << name;
        EXPECT_NEAR(b.scale(), a.scale(), 1e-9 * a.scale()) << name;
        EXPECT_EQ(elements(svg, "polygon", "far").size(), 1u);
        int labelled = 0;
        for (auto* t : elements(svg, "text", "qlabel")) labelled += t->text == "2 " + name;
        EXPECT_EQ(labelled, 1) << name;
    }
}

// Points exactly on the frame's sides and corners are drawn where they lie, in their
// groups with their discs; a unit farther out, on the border as markers. The two points at
// the reach of the graph's larger side are taken in and widen the frame to -62..162 (a
// margin of 12 on the 200 units between them), 0..100 the graph's band; the points on its
// sides lie beyond that reach, so the frame does not move for them.
TEST_F(Picture, PointsOnTheFramesSidesAreDrawnWhereTheyLie) {
    const std::vector<seg> peak = {{0, 0, 50, 100}, {50, 100, 100, 0}};
    struct {
        const char* where;
        double x, y;
        bool on;   // drawn where it lies
    } cases[] = {
        {"taken in, left", -50, 50, true},
        {"taken in, right", 150, 50, true},
        {"on the left side", -62, 50, true},
        {"on the right side", 162, 50, true},
        {"on the bottom side", 40, 0, true},
        {"on the top side", 80, 100, true},
        {"on the bottom left corner", -62, 0, true},
        {"on the top right corner", 162, 100, true},
        {"a unit left of the frame", -63, 50, false},
        {"a unit right of the frame", 163, 50, false},
        {"a unit below the frame", 40, -1, false},
        {"a unit above the frame", 80, 101, false},
    };
    std::vector<std::pair<double, double>> pts;
    for (auto& c : cases) pts.push_back({c.x, c.y});
    pictured calc(valuestring(peak), pts);
    check_picture(calc, peak, "points on the frame's sides");
    const xml_node& svg = *calc.doc.root;
    const frame_box fb = frame_of(svg);
    ASSERT_EQ(std::make_tuple(fb.x0, fb.y0, fb.x1, fb.y1), std::make_tuple(-62.0, 0.0, 162.0, 100.0));
    std::map<std::string, const xml_node*> groups;
    for (const xml_node* g : elements(svg, "g", "point")) groups[g->attrs.at("id")] = g;
    auto fars = elements(svg, "polygon", "far");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string id = "p" + std::to_string(i + 1);
        ASSERT_TRUE(groups.count(id)) << c.where;
        const xml_node& g = *groups[id];
        const std::string title = title_of(g);
        EXPECT_EQ(title.find(", вне рамки") == std::string::npos, c.on) << c.where << ": " << title;
        auto discs = elements(g, "circle", "query");
        EXPECT_EQ(discs.size(), c.on ? 1u : 0u) << c.where;
        if (c.on && discs.size() == 1) {
            EXPECT_EQ(attr_num(*discs[0], "cx"), c.x) << c.where;
            EXPECT_EQ(attr_num(*discs[0], "cy"), c.y) << c.where;
        }
        int markers = 0;
        for (const xml_node* f : fars) markers += title_of(*f) == title;
        EXPECT_EQ(markers, c.on ? 0 : 1) << c.where;
    }
}

TEST_F(Picture, RandomGraphsUpToTheLargestForm) {
    std::mt19937 g(2024);
    struct {
        int pts, range, max;
        bool extra;   // repeated and horizontal edges mixed in
    } cases[] = {
        {12, 100, 6, false}, {40, 1000, 60, true}, {120, 10000, 300, false},
        {200, 10000, 500, true}, {0, 10000, 999, false},
    };
    int largest = 0;
    for (auto& c : cases) {
        std::vector<seg> es;
        if (c.pts) {
            es = triangulation(g, c.pts, c.range, c.max);
        } else {
            for (int n = 340; static_cast<int>(es.size()) < 999; n += 10) es = triangulation(g, n, c.range, 999);
        }
        if (c.extra) {
            std::vector<seg> more = es;
            for (std::size_t i = 0; i < es.size(); i += 7) more.push_back({es[i].x1, es[i].y1, es[i].x0, es[i].y0});
            for (std::size_t i = 0; i < es.size(); i += 11) more.push_back({es[i].x0, es[i].y0, es[i].x0 + 5, es[i].y0});
            es = more;
            if (es.size() > 999) es.resize(999);
        }
        largest = std::max(largest, static_cast<int>(es.size()));
        // A hundred points: random ones, some on vertex heights and on vertices, where the
        // search takes the lower slab.
        std::vector<std::pair<double, double>> pts = random_points(g, 80);
        for (std::size_t i = 0; i < es.size() && i < 40; i += 4) {
            pts.push_back({double(es[i].x0), double(es[i].y0)});
            pts.push_back({double(es[i].x0 + 1), double(es[i].y1)});
        }
        for (auto& p : pts) p.first = std::min(p.first, 9999.0), p.second = std::min(p.second, 9999.0);
        pictured calc(valuestring(es), pts);
        check_picture(calc, es, std::to_string(es.size()) + " edges, " + std::to_string(pts.size()) + " points");
    }
    EXPECT_EQ(largest, 999);
}

TEST_F(Picture, ValuesShortOfTheirCount) {
    // The count promises five edges, the values hold two and a half: the picture shows
    // what the graph took, like the preprocessing.
    pictured c(vals("5/0/0/0/10/3/0/4/10/7/7/"), {{1, 5}});
    ASSERT_TRUE(c.doc.error.empty()) << c.doc.error;
    EXPECT_EQ(elements(*c.doc.root, "line", "edge").size(), 2u);
    EXPECT_TRUE(elements(*c.doc.root, "line", "dropped").empty());
    EXPECT_EQ(elements(*c.doc.root, "circle", "query").size(), 1u);
}

// A picture of a form-filling user's worst case stays a picture: every point numbered,
// the table cut short with a note that says so.
TEST_F(Picture, ThousandsOfPoints) {
    std::mt19937 g(31);
    std::vector<seg> big;
    for (int n = 340; big.size() < 999; n += 10) big = triangulation(g, n, 10000, 999);
    pictured c(valuestring(big), random_points(g, 1100));
    check_picture(c, big, "1100 points");
    EXPECT_LT(c.svg.size(), std::size_t(4) << 20) << "bytes";
    std::vector<const xml_node*> notes = elements(*c.doc.root, "text", "note");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0]->text.find("1–200 из 1100"), std::string::npos) << notes[0]->text;
}

namespace {
double seg_dist(double px, double py, double x0, double y0, double x1, double y1) {
    double dx = x1 - x0, dy = y1 - y0, l = dx * dx + dy * dy;
    double t = l > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / l, 0.0, 1.0) : 0;
    return std::hypot(px - x0 - t * dx, py - y0 - t * dy);
}

long colour_of(const xml_node& svg, const char* sel, const char* prop) {
    std::string css;
    for (auto* s : elements(svg, "style", "")) css += s->text;
    rx_groups mm = rx_search(css, std::string("\\") + sel + "[,{][^}]*" + prop + ":#([0-9a-f]{6})");
    return mm.found ? std::stol(mm[1], nullptr, 16) : -1L;
}

// What lies over the edges on the page: the points' rays, marks and circles, the
// markers, the labels with their halos, the leaders; each as a segment (a disc: of no
// length) and the distance it covers around it, in page pixels.
struct cover {
    double x0, y0, x1, y1, d;
};

std::vector<cover> covers(const xml_node& svg, const picture_map& m) {
    std::vector<cover> v;
    const double s = m.scale(), ray = css_number(svg, ".left", "stroke-width") * s / 2 + 1.5;
    for (auto* g : elements(svg, "g", "point")) {
        g->each([&](const xml_node& n) {
            if (n.name == "line") {
                auto [x0, y0, x1, y1] = line_of(n);
                v.push_back({m.X(x0), m.Y(y0), m.X(x1), m.Y(y1), ray});
            } else if (n.name == "circle") {
                double x = m.X(attr_num(n, "cx")), y = m.Y(attr_num(n, "cy"));
                v.push_back({x, y, x, y, attr_num(n, "r") * s + 3});
            }
        });
    }
    for (auto* p : elements(svg, "polygon", "far")) {
        std::vector<double> q = num_list(p->attrs.at("points"));
        for (std::size_t k = 0; k + 1 < q.size(); k += 2) v.push_back({q[k], q[k + 1], q[k], q[k + 1], 12});
    }
    for (auto* l : elements(svg, "line", "leader")) {
        auto [x0, y0, x1, y1] = line_of(*l);
        v.push_back({x0, y0, x1, y1, 2});
    }
    for (const char* cls : {"qlabel", "vlabel"}) {
        const double f = css_number(svg, std::string(".") + cls, "font-size");
        for (auto* t : elements(svg, "text", cls)) {
            pbox b = text_box(*t, f);
            double cy = (b.y0 + b.y1) / 2;
            v.push_back({b.x0, cy, b.x1, cy, (b.y1 - b.y0) / 2 + 4});
        }
    }
    return v;
}

// The ink of a text: the rows and the count of the pixels darker than its background
// within its box, in a rendering k pixels to the page's pixel.
struct ink {
    int rows = 0, pixels = 0;
};
ink ink_of(const png_picture& img, const picture_map& m, const xml_node& t, double size) {
    pbox b = text_box(t, size);
    int x0 = int(m.pagex(b.x0, img.width)), x1 = int(m.pagex(b.x1, img.width));
    int y0 = int(m.pagey(b.y0 - 0.4 * size, img.height)), y1 = int(m.pagey(b.y1 + 0.2 * size, img.height));
    int top = -1, bottom = -1;
    ink k;
    for (int y = std::max(y0, 0); y <= std::min(y1, img.height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, img.width - 1); ++x) {
            const std::uint8_t* p = img.at(x, y);
            if (p[0] + p[1] + p[2] > 3 * 140) continue;
            ++k.pixels;
            if (top < 0) top = y;
            bottom = y;
        }
    k.rows = top < 0 ? 0 : bottom - top + 1;
    return k;
}
}  // namespace

// A real renderer, at the picture's own size and at 3000 pixels: the points in the
// highlight colour where the graph's coordinates say (the map is the test's own, with y
// upwards), the edges in theirs, the title's glyphs as tall as its size says.
TEST_F(Picture, RendersWhereTheGraphSays) {
    ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null 2>&1"), 0)
        << "rsvg-convert (librsvg2-bin) is needed; make test installs it";
    std::mt19937 g(77);
    std::vector<seg> big;
    for (int n = 340; static_cast<int>(big.size()) < 999; n += 10) big = triangulation(g, n, 10000, 999);
    const std::vector<std::pair<double, double>> expts = {{20, 5}, {5, 5}, {9999, 9999}};
    struct {
        const char* name;
        std::vector<seg> es;
        std::vector<std::pair<double, double>> pts;
        int width;   // 0: the picture's own
    } cases[] = {
        {"the built-in example", example, expts, 0},
        {"the built-in example", example, expts, 3000},
        {"the second example", second, {{5, 8}, {6, 2}, {3, 5}}, 0},
        {"999 edges", big, random_points(g, 12), 3000},
    };
    workdir wd;
    double title_ink[2] = {0, 0};   // the example's, in page pixels, at both sizes
    for (std::size_t ci = 0; ci < std::size(cases); ++ci) {
        auto& c = cases[ci];
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.width));
        pictured calc(valuestring(c.es), c.pts);
        ASSERT_TRUE(calc.doc.root) << calc.doc.error;
        put_file("p.svg", calc.svg);
        std::remove("p.png");
        std::string cmd = "rsvg-convert " + (c.width ? "-w " + std::to_string(c.width) : std::string()) +
                          " -o p.png p.svg 2>err.txt";
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << get_file("err.txt");
        EXPECT_EQ(get_file("err.txt"), "") << "the renderer warns";
        png_picture img = png_decode(get_file("p.png"));
        ASSERT_EQ(img.error, "");
        const xml_node& svg = *calc.doc.root;
        picture_map m = map_of(svg);
        ASSERT_TRUE(m.ok);
        ASSERT_EQ(img.width, c.width ? c.width : int(std::lround(m.vw)));
        EXPECT_NEAR(double(img.height) / img.width, m.vh / m.vw, 2.0 / img.width);
        const double k = img.width / m.vw;   // pixels to the page's pixel

        long highlight = colour_of(svg, ".query", "fill"), ink_colour = colour_of(svg, ".edge", "stroke");
        ASSERT_GE(highlight, 0);
        ASSERT_GE(ink_colour, 0);
        ASSERT_NE(highlight, ink_colour);
        auto pixel_is = [&](double px, double py, long want) {
            int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
            const std::uint8_t* p = img.at(x, y);
            int r = int(want >> 16), gg = int((want >> 8) & 255), b = int(want & 255);
            return p[3] > 240 && std::abs(p[0] - r) <= 24 && std::abs(p[1] - gg) <= 24 && std::abs(p[2] - b) <= 24;
        };
        int points = 0;
        for (auto [x, y] : c.pts) {
            if (x < m.gx0 || x > m.gx1 || y < m.gy0 || y > m.gy1) continue;
            EXPECT_TRUE(pixel_is(m.px(x, img.width), m.py(y, img.height), highlight)) << pname(x, y);
            ++points;
        }
        EXPECT_GT(points, 0);
        for (auto* p : elements(svg, "polygon", "far")) {
            std::vector<double> v = num_list(p->attrs.at("points"));
            double x = (v[0] + v[2] + v[4]) / 3, y = (v[1] + v[3] + v[5]) / 3;
            EXPECT_TRUE(pixel_is(m.pagex(x, img.width), m.pagey(y, img.height), highlight)) << title_of(*p);
        }
        // Every edge's midpoint, but for those the points' marks and labels cover.
        std::vector<cover> cv = covers(svg, m);
        int checked = 0;
        for (auto* n : elements(svg, "line", "edge")) {
            auto [x0, y0, x1, y1] = line_of(*n);
            double mx = m.X((x0 + x1) / 2), my = m.Y((y0 + y1) / 2);
            bool covered = false;
            for (const cover& o : cv) covered |= seg_dist(mx, my, o.x0, o.y0, o.x1, o.y1) < o.d;
            if (covered) continue;
            EXPECT_TRUE(pixel_is(m.pagex(mx, img.width), m.pagey(my, img.height), ink_colour))
                << "edge " << show(line_of(*n));
            ++checked;
        }
        EXPECT_GT(checked, 0);
        // The title's letters from the top of "Ё" to the foot of "р": about its size.
        auto titles = elements(svg, "text", "title");
        ASSERT_EQ(titles.size(), 1u);
        const double f = css_number(svg, ".title", "font-size");
        ink t = ink_of(img, m, *titles[0], f);
        EXPECT_GT(t.rows / (f * k), 0.85) << t.rows << " rows at " << f * k << " pixels";
        EXPECT_LT(t.rows / (f * k), 1.3) << t.rows << " rows at " << f * k << " pixels";
        if (ci < 2) title_ink[ci] = t.pixels / (k * k);
    }
    // The same ink at both sizes, measured in the page's pixels: the glyphs scale whole.
    EXPECT_NEAR(title_ink[1] / title_ink[0], 1, 0.2) << title_ink[0] << " " << title_ink[1];
}

namespace {
std::vector<seg> scaled(const std::vector<seg>& es, int k) {
    std::vector<seg> v;
    for (const seg& s : es) v.push_back({s.x0 * k, s.y0 * k, s.x1 * k, s.y1 * k});
    return v;
}
}  // namespace

// Texts and lines in the picture's pixels: the same for a graph spanning 10 units and one
// spanning 10,000, readable at the picture's own size.
TEST_F(Picture, SizesAreThePicturesPixels) {
    pictured small(valuestring(second), {{5, 8}, {6, 2}});
    pictured large(valuestring(scaled(second, 1000)), {{5000, 8000}, {6000, 2000}});
    ASSERT_TRUE(small.doc.root && large.doc.root);
    const xml_node &a = *small.doc.root, &b = *large.doc.root;
    const picture_map ma = map_of(a), mb = map_of(b);
    ASSERT_TRUE(ma.ok && mb.ok);
    EXPECT_NEAR(ma.scale() / mb.scale(), 1000, 1e-6);
    EXPECT_NEAR(ma.px1 - ma.px0, mb.px1 - mb.px0, 1e-6) << "the frame as large on the page";
    for (const char* sel : {".qlabel", ".vlabel", ".hlabel", ".title", ".legend", ".tcell"}) {
        double fa = css_number(a, sel, "font-size"), fb = css_number(b, sel, "font-size");
        EXPECT_EQ(fa, fb) << sel;
        EXPECT_GE(fa, 11) << sel << ": readable at 1200 pixels";
    }
    struct {
        const char* sel;
        double least;   // pixels
    } lines[] = {{".edge", 1.5}, {".split", 0.6}, {".left", 1.5}, {".frame", 1}, {".query", 1}, {".dropped", 2}};
    for (auto& l : lines) {
        double wa = css_number(a, l.sel, "stroke-width") * ma.scale(), wb = css_number(b, l.sel, "stroke-width") * mb.scale();
        EXPECT_NEAR(wa, wb, 1e-6 * wa) << l.sel;
        EXPECT_GE(wa, l.least) << l.sel;
    }
    auto qa = elements(a, "circle", "query"), qb = elements(b, "circle", "query");
    ASSERT_EQ(qa.size(), 2u);
    ASSERT_EQ(qb.size(), 2u);
    EXPECT_NEAR(attr_num(*qa[0], "r") * ma.scale(), attr_num(*qb[0], "r") * mb.scale(), 1e-6);
    EXPECT_GE(attr_num(*qa[0], "r") * ma.scale(), 4);
    // No text inside the drawing's scaled group, none scaled on its own.
    for (const xml_node* svg : {&a, &b}) {
        EXPECT_TRUE(elements(*drawing_of(*svg), "text", "").empty());
        for (auto* t : elements(*svg, "text", "")) {
            EXPECT_FALSE(t->attrs.count("transform"));
            EXPECT_FALSE(t->attrs.count("font-size"));
        }
        EXPECT_GE(attr_num(*svg, "width"), 1200);
    }
}

TEST_F(Picture, LabelsOnlyWhereTheyFit) {
    std::mt19937 g(9);
    std::vector<seg> big;
    for (int n = 340; big.size() < 999; n += 10) big = triangulation(g, n, 10000, 999);
    struct {
        const char* name;
        std::vector<seg> es;
        double least, most;   // share of the vertices labelled
    } cases[] = {
        {"the built-in example", example, 1, 1},
        {"the second example", second, 1, 1},
        {"999 edges", big, 0.01, 0.1},
    };
    std::vector<double> widths;
    for (auto& c : cases) {
        pictured calc(valuestring(c.es), {});
        ASSERT_TRUE(calc.doc.root);
        int vertices = 0;
        for (const list_vershina* v = listver; v; v = v->next) ++vertices;
        double share = double(elements(*calc.doc.root, "text", "vlabel").size()) / vertices;
        EXPECT_GE(share, c.least) << c.name;
        EXPECT_LE(share, c.most) << c.name;
        // Edges thinner for many edges, but never below a pixel of the picture's own size.
        const picture_map m = map_of(*calc.doc.root);
        ASSERT_TRUE(m.ok);
        double w = css_number(*calc.doc.root, ".edge", "stroke-width") * m.scale();
        EXPECT_GE(w, 1) << c.name;
        EXPECT_LE(w, 3) << c.name;
        widths.push_back(w);
    }
    EXPECT_LT(widths[2], 0.5 * widths[0]) << "999 edges drawn thinner";
}
// The well-formedness checks above are only as strict as the reader: it refuses what an
// XML processor refuses.
TEST(PictureReader, RefusesWhatIsNotWellFormed) {
    struct {
        const char* text;
        bool good;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<svg a=\"1\"><g/><t>x &amp; &#x44;</t></svg>\n", true},
        {"<svg><![CDATA[a<b]]><!-- c --></svg>", true},
        {"<svg><g></svg>", false},
        {"<svg><g></h></g></svg>", false},
        {"<svg a=1/>", false},
        {"<svg a=\"1\" a=\"2\"/>", false},
        {"<svg a=\"<\"/>", false},
        {"<svg>a & b</svg>", false},
        {"<svg>&nbsp;</svg>", false},
        {"<svg/><svg/>", false},
        {"<svg/>text", false},
        {"<svg", false},
        {"<!DOCTYPE svg SYSTEM \"x.dtd\"><svg/>", false},
        {"<svg a=\"1\"b=\"2\"/>", false},
    };
    for (auto& c : cases) EXPECT_EQ(xml_parse(c.text).error.empty(), c.good) << c.text;
}
