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
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "input/user.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "task/geometry.h"
#include "task/math.h"
#include "task/svg.h"
#include "tests/support/edgesets.h"
#include "tests/support/inputkit.h"
#include "tests/support/picture.h"
#include "tests/support/png.h"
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

// One calculation as the program runs it: the values, the preprocessing into a fresh
// results text, one report per point, each after an empty line; then the picture.
struct calculation {
    std::string values;
    list* first = nullptr;
    list* last = nullptr;
    int rows = 0;
    std::string svg;
    xml_doc doc;

    void line() {
        list* l = static_cast<list*>(salloc(1, sizeof(list)));
        if (first)
            last->next = l;
        else
            first = l;
        last = l;
        ++rows;
        moutini(l, 18);
    }
    calculation(const std::string& v, const std::vector<std::pair<double, double>>& pts) : values(v) {
        parkdata();
        dsyms = values.data();
        line();
        prginst();
        moutpark(&last, &rows);
        for (auto [x, y] : pts) {
            line();
            locreport(static_cast<float>(x), static_cast<float>(y));
            moutpark(&last, &rows);
        }
        long n = -1;
        char* d = svgpicture(values.c_str(), first, rows, &n);
        EXPECT_EQ(n, static_cast<long>(std::strlen(d)));
        EXPECT_TRUE(alloc_tracked(d));
        svg.assign(d, static_cast<std::size_t>(n));
        sfree(d);
        doc = xml_parse(svg);
    }
    ~calculation() {
        clmem(first, rows);
        parkdata();
    }
    calculation(const calculation&) = delete;
    calculation& operator=(const calculation&) = delete;

    std::vector<std::string> texts() const {
        std::vector<std::string> v;
        for (const list* l = first; l; l = l->next) {
            std::string s;
            for (const local1& c : l->dat) s.push_back(static_cast<char>(c.ch));
            v.push_back(cp866::to_utf8(s));
        }
        return v;
    }

    // The reports as the results text gives them, read from its lines.
    std::vector<report> reports() const {
        std::vector<report> out;
        std::vector<std::string> t = texts();
        auto side = [](const std::string& s, bool* has, edge4* e) {
            static const std::regex re(R"(a:  x>\s*(-?\d+)  y>\s*(-?\d+)    b:  x>\s*(-?\d+)  y>\s*(-?\d+))");
            std::smatch m;
            *has = std::regex_search(s, m, re);
            if (*has)
                *e = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
            else
                EXPECT_NE(s.find("отсутствует"), std::string::npos) << "[" << s << "]";
        };
        for (std::size_t i = 0; i < t.size(); ++i) {
            static const std::regex head(R"(^\s*Локализация точки\s+(-?\d+)\s+(-?\d+))");
            std::smatch m;
            if (!std::regex_search(t[i], m, head)) continue;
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
void check_picture(const calculation& c, const std::vector<seg>& es, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(c.doc.error.empty()) << c.doc.error;
    const xml_node& svg = *c.doc.root;
    ASSERT_EQ(svg.name, "svg");
    EXPECT_EQ(svg.attrs.at("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(svg.attrs.at("version"), "1.1");
    picture_map m = map_of(svg);
    ASSERT_TRUE(m.ok) << "one flip of the y axis on the drawing's group";

    // The edges: exactly the model's, end points as stored; the dropped ones dashed.
    std::multiset<edge4> kept, dropped, got_kept, got_dropped;
    expected_edges(es, &kept, &dropped);
    std::multiset<edge4> model;
    for (const list_rebro* r = listreb; r; r = r->next) model.insert({r->a->x, r->a->y, r->b->x, r->b->y});
    EXPECT_EQ(model, kept) << "the graph keeps what it should";
    for (const xml_node* n : elements(svg, "line", "edge")) {
        got_kept.insert(line_of(*n));
        EXPECT_NE(title_of(*n), "");
    }
    for (const xml_node* n : elements(svg, "line", "dropped")) {
        auto [a, b, cc, d] = line_of(*n);
        got_dropped.insert(normal(a, b, cc, d));
        EXPECT_FALSE(n->has_class("edge"));
    }
    EXPECT_EQ(got_kept, model);
    EXPECT_EQ(got_dropped, dropped);

    // The frame, and the trapezoids: one per empty child of the tree, tiling the frame.
    auto frames = elements(svg, "rect", "frame");
    ASSERT_EQ(frames.size(), 1u);
    double fx0 = attr_num(*frames[0], "x"), fy0 = attr_num(*frames[0], "y");
    double fx1 = fx0 + attr_num(*frames[0], "width"), fy1 = fy0 + attr_num(*frames[0], "height");
    ASSERT_TRUE(fx0 < fx1 && fy0 <= fy1);
    int empty = 0;
    std::multiset<double> medians;
    if (root_tree) count_empty(root_tree, &empty, &medians);
    std::vector<trap> traps;
    for (const xml_node* p : elements(svg, "polygon", "trapezoid")) {
        trap t;
        ASSERT_TRUE(as_trap(*p, &t)) << p->attrs.at("points");
        EXPECT_GE(t.xr0, t.xl0 - 1e-6);
        EXPECT_GE(t.xr1, t.xl1 - 1e-6);
        EXPECT_NE(title_of(*p), "");
        traps.push_back(t);
    }
    EXPECT_EQ(static_cast<int>(traps.size()), empty);
    if (listreb) {
        EXPECT_EQ(fy0, bymin);
        EXPECT_EQ(fy1, bymax);
        for (const list_vershina* v = listver; v; v = v->next) {
            EXPECT_LT(fx0, v->x);
            EXPECT_GT(fx1, v->x);
        }
        double sum = 0;
        for (const trap& t : traps) sum += t.area();
        double frame = (fx1 - fx0) * (fy1 - fy0);
        EXPECT_LT(std::fabs(sum - frame) / frame, 1e-6) << "areas " << sum << " of " << frame;
        // No overlaps: points of the frame off every boundary lie in exactly one.
        std::mt19937 g(5);
        std::uniform_real_distribution<double> rx(fx0, fx1), ry(fy0, fy1);
        int samples = 0;
        for (int k = 0; k < 400; ++k) {
            double x = rx(g), y = ry(g);
            int in = 0, near = 0;
            for (const trap& t : traps) {
                in += t.holds(x, y, -1e-3);
                near += t.holds(x, y, 1e-3);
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

    // The located points: in a trapezoid whose sides are the edges of the report.
    std::vector<report> reps = c.reports();
    auto circles = elements(svg, "circle", "query");
    ASSERT_EQ(circles.size(), reps.size());
    std::set<std::pair<double, double>> at;
    for (const xml_node* n : circles) at.insert({attr_num(*n, "cx"), attr_num(*n, "cy")});
    std::multiset<edge4> rays, lefts, rights, want_lefts, want_rights;
    for (const xml_node* n : elements(svg, "line", "ray")) rays.insert(line_of(*n));
    for (const xml_node* n : elements(svg, "line", "left")) lefts.insert(line_of(*n));
    for (const xml_node* n : elements(svg, "line", "right")) rights.insert(line_of(*n));
    std::multiset<edge4> want_rays;
    for (const report& r : reps) {
        EXPECT_TRUE(at.count({r.x, r.y})) << "a circle at (" << r.x << "," << r.y << ")";
        if (r.has_l) want_lefts.insert(r.l);
        if (r.has_r) want_rights.insert(r.r);
        if (!listreb || r.y < fy0 || r.y > fy1) {
            EXPECT_FALSE(r.has_l || r.has_r);
            continue;
        }
        EXPECT_TRUE(fx0 < r.x && r.x < fx1);
        double xl = r.has_l ? xat(r.l, r.y) : fx0, xr = r.has_r ? xat(r.r, r.y) : fx1;
        want_rays.insert({xl, r.y, r.x, r.y});
        want_rays.insert({r.x, r.y, xr, r.y});
        bool found = false;
        for (const trap& t : traps) {
            if (!t.holds(r.x, r.y, 1e-6)) continue;
            auto sides = [&](const edge4& e, bool has, double frame_x, double x0, double x1) {
                if (!has) return std::fabs(x0 - frame_x) < 1e-6 && std::fabs(x1 - frame_x) < 1e-6;
                return std::fabs(xat(e, t.lo) - x0) < 1e-6 && std::fabs(xat(e, t.hi) - x1) < 1e-6;
            };
            if (sides(r.l, r.has_l, fx0, t.xl0, t.xl1) && sides(r.r, r.has_r, fx1, t.xr0, t.xr1)) found = true;
        }
        EXPECT_TRUE(found) << "point (" << r.x << "," << r.y << "): left "
                           << (r.has_l ? show(r.l) : "none") << ", right " << (r.has_r ? show(r.r) : "none");
    }
    EXPECT_EQ(lefts, want_lefts);
    EXPECT_EQ(rights, want_rights);
    ASSERT_EQ(rays.size(), want_rays.size());
    for (auto a = rays.begin(), b = want_rays.begin(); a != rays.end(); ++a, ++b) {
        auto [a0, a1, a2, a3] = *a;
        auto [b0, b1, b2, b3] = *b;
        EXPECT_NEAR(a0, b0, 1e-6);
        EXPECT_EQ(a1, b1);
        EXPECT_NEAR(a2, b2, 1e-6);
        EXPECT_EQ(a3, b3);
    }

    // The title line: the edges, (the dropped ones,) the trapezoids, the located points.
    auto titles = elements(svg, "text", "title");
    ASSERT_EQ(titles.size(), 1u);
    std::vector<long> counts;
    std::string t = titles[0]->text;
    static const std::regex digits(R"(\d+)");
    for (std::sregex_iterator i(t.begin(), t.end(), digits), e; i != e; ++i) counts.push_back(std::stol(i->str()));
    std::vector<long> want = {static_cast<long>(model.size())};
    if (!dropped.empty()) want.push_back(static_cast<long>(dropped.size()));
    want.push_back(empty);
    want.push_back(static_cast<long>(reps.size()));
    EXPECT_EQ(counts, want) << t;
}

// Self-contained: nothing that runs, nothing fetched, valid UTF-8.
void check_contained(const calculation& c) {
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
        {"the second example: on a cut, below one", second, {{5, 8}, {6, 2}, {3, 5}, {6, 9}}},
        {"edges given twice, once reversed, and a horizontal one",
         {{0, 0, 0, 10}, {0, 10, 0, 0}, {5, 0, 5, 10}, {0, 0, 0, 10}, {0, 5, 5, 5}}, {{2, 5}, {7, 5}}},
        {"a point far right of the graph in its band", second, {{9999, 5}, {9999, 11}}},
        {"no point located", example, {}},
        {"only horizontal edges: no band, a frame around the points", {{0, 3, 9, 3}, {2, 7, 4, 7}}, {{5, 5}, {1, 9}}},
        {"no edges, no points", {{4, 4, 8, 4}}, {}},
        {"one vertical edge", {{50, 0, 50, 9999}}, {{0, 0}, {50, 50}, {9999, 9999}}},
    };
    for (auto& c : cases) {
        calculation calc(valuestring(c.es), c.pts);
        check_contained(calc);
        check_picture(calc, c.es, c.name);
    }
}

TEST_F(Picture, TheBuiltInExampleInDetail) {
    calculation c(valuestring(example), {{20, 5}});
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
    // (20,5): between the diagonal and the right edge.
    auto l = elements(svg, "line", "left"), r = elements(svg, "line", "right");
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(line_of(*l[0]), (edge4{10, 0, 30, 20}));
    EXPECT_EQ(line_of(*r[0]), (edge4{30, 0, 30, 20}));
    auto rays = elements(svg, "line", "ray");
    ASSERT_EQ(rays.size(), 2u);
    EXPECT_EQ(line_of(*rays[0]), (edge4{15, 5, 20, 5}));
    EXPECT_EQ(line_of(*rays[1]), (edge4{20, 5, 30, 5}));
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
        std::vector<std::pair<double, double>> pts = random_points(g, 30);
        // Points on vertex heights and on vertices, where the search takes the lower slab.
        for (std::size_t i = 0; i < es.size() && i < 40; i += 4) {
            pts.push_back({double(es[i].x0), double(es[i].y0)});
            pts.push_back({double(es[i].x0 + 1), double(es[i].y1)});
        }
        for (auto& p : pts) p.first = std::min(p.first, 9999.0), p.second = std::min(p.second, 9999.0);
        calculation calc(valuestring(es), pts);
        check_picture(calc, es, std::to_string(es.size()) + " edges");
    }
    EXPECT_EQ(largest, 999);
}

TEST_F(Picture, ValuesShortOfTheirCount) {
    // The count promises five edges, the values hold two and a half: the picture shows
    // what the graph took, like the preprocessing.
    calculation c(vals("5/0/0/0/10/3/0/4/10/7/7/"), {{1, 5}});
    ASSERT_TRUE(c.doc.error.empty()) << c.doc.error;
    EXPECT_EQ(elements(*c.doc.root, "line", "edge").size(), 2u);
    EXPECT_TRUE(elements(*c.doc.root, "line", "dropped").empty());
    EXPECT_EQ(elements(*c.doc.root, "circle", "query").size(), 1u);
}

// A real renderer: the document converts without error, and the pixels show the points
// in the highlight colour and the edges in theirs.
TEST_F(Picture, RendersWithTheColoursWhereThePointsAndEdgesAre) {
    ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null 2>&1"), 0)
        << "rsvg-convert (librsvg2-bin) is needed; make test installs it";
    std::mt19937 g(77);
    std::vector<seg> big;
    for (int n = 340; static_cast<int>(big.size()) < 999; n += 10) big = triangulation(g, n, 10000, 999);
    struct {
        const char* name;
        std::vector<seg> es;
        std::vector<std::pair<double, double>> pts;
        int width;
    } cases[] = {
        {"the built-in example", example, {{20, 5}, {40, 25}}, 1500},
        {"the second example", second, {{5, 8}, {6, 2}, {3, 5}}, 1500},
        {"999 edges", big, random_points(g, 12), 3600},
    };
    workdir wd;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        calculation calc(valuestring(c.es), c.pts);
        ASSERT_TRUE(calc.doc.root) << calc.doc.error;
        put_file("p.svg", calc.svg);
        std::remove("p.png");
        std::string cmd = "rsvg-convert -w " + std::to_string(c.width) + " -o p.png p.svg 2>err.txt";
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << get_file("err.txt");
        EXPECT_EQ(get_file("err.txt"), "") << "the renderer warns";
        png_picture img = png_decode(get_file("p.png"));
        ASSERT_EQ(img.error, "");
        ASSERT_EQ(img.width, c.width);

        const xml_node& svg = *calc.doc.root;
        picture_map m = map_of(svg);
        ASSERT_TRUE(m.ok);
        EXPECT_NEAR(double(img.height) / img.width, m.vh / m.vw, 2.0 / img.width);
        std::string css;
        for (auto* s : elements(svg, "style", "")) css += s->text;
        auto colour = [&css](const char* cls, const char* prop) {
            std::regex re(std::string("\\.") + cls + "[^{]*\\{[^}]*" + prop + ":#([0-9a-f]{6})");
            std::smatch mm;
            if (!std::regex_search(css, mm, re)) return -1L;
            return std::stol(mm[1], nullptr, 16);
        };
        long highlight = colour("query", "fill"), ink = colour("edge", "stroke");
        ASSERT_GE(highlight, 0);
        ASSERT_GE(ink, 0);
        ASSERT_NE(highlight, ink);
        auto pixel_is = [&](double x, double y, long want) {
            int px = static_cast<int>(std::floor(m.px(x, img.width)));
            int py = static_cast<int>(std::floor(m.py(y, img.height)));
            if (px < 0 || py < 0 || px >= img.width || py >= img.height) return false;
            const std::uint8_t* p = img.at(px, py);
            int r = int(want >> 16), gg = int((want >> 8) & 255), b = int(want & 255);
            return p[3] > 240 && std::abs(p[0] - r) <= 24 && std::abs(p[1] - gg) <= 24 && std::abs(p[2] - b) <= 24;
        };
        double r = NAN;
        for (auto* n : elements(svg, "circle", "query")) {
            double cx = attr_num(*n, "cx"), cy = attr_num(*n, "cy");
            r = attr_num(*n, "r");
            EXPECT_TRUE(pixel_is(cx, cy, highlight)) << "point (" << cx << "," << cy << ")";
        }
        // Every edge's midpoint, but for the boundary edges (drawn over in their own
        // colours, covering what lies right beside them) and those a point's circle covers.
        std::set<edge4> bounds;
        for (const char* cls : {"left", "right"})
            for (auto* n : elements(svg, "line", cls)) bounds.insert(line_of(*n));
        std::smatch wm;
        ASSERT_TRUE(std::regex_search(css, wm, std::regex(R"(\.left[^{]*\{stroke-width:([0-9.e+-]+)\})")));
        const double bound_half = std::stod(wm[1]) / 2 + 2 * m.vw / img.width;   // and two pixels
        auto dist = [](double px, double py, const edge4& e) {
            auto [x0, y0, x1, y1] = e;
            double dx = x1 - x0, dy = y1 - y0, t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
            t = std::clamp(t, 0.0, 1.0);
            return std::hypot(px - x0 - t * dx, py - y0 - t * dy);
        };
        int checked = 0;
        for (auto* n : elements(svg, "line", "edge")) {
            edge4 e = line_of(*n);
            if (bounds.count(e)) continue;
            auto [x0, y0, x1, y1] = e;
            double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
            bool covered = false;
            for (auto& p : c.pts) covered |= std::hypot(p.first - mx, p.second - my) < 1.5 * r;
            for (const edge4& b : bounds) covered |= dist(mx, my, b) < bound_half;
            if (covered) continue;
            EXPECT_TRUE(pixel_is(mx, my, ink)) << "edge " << show(e) << " pixel " << [&] {
                const std::uint8_t* p = img.at(int(m.px(mx, img.width)), int(m.py(my, img.height)));
                char b[40];
                std::snprintf(b, sizeof b, "%02x%02x%02x/%d", p[0], p[1], p[2], p[3]);
                return std::string(b);
            }();
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

namespace {
// A declaration's number in the style sheet: the first `prop` of a rule whose selector
// starts with `sel`.
double css_number(const xml_node& svg, const std::string& sel, const std::string& prop) {
    std::string css;
    for (auto* s : elements(svg, "style", "")) css += s->text;
    std::regex re("(^|\\n)\\" + sel + "[^{]*\\{[^}]*" + prop + ":([0-9.e+-]+)");
    std::smatch m;
    return std::regex_search(css, m, re) ? std::stod(m[2]) : NAN;
}

double frame_width(const xml_node& svg) {
    auto f = elements(svg, "rect", "frame");
    return f.size() == 1 ? attr_num(*f[0], "width") : NAN;
}

std::vector<seg> scaled(const std::vector<seg>& es, int k) {
    std::vector<seg> v;
    for (const seg& s : es) v.push_back({s.x0 * k, s.y0 * k, s.x1 * k, s.y1 * k});
    return v;
}
}  // namespace

TEST_F(Picture, SizesFollowTheFrame) {
    // The same graph at a hundred times the size: every width and text size in
    // proportion, so the picture looks the same.
    calculation small(valuestring(second), {{5, 8}});
    calculation large(valuestring(scaled(second, 100)), {{500, 800}});
    ASSERT_TRUE(small.doc.root && large.doc.root);
    const double ratio = frame_width(*large.doc.root) / frame_width(*small.doc.root);
    EXPECT_NEAR(ratio, 100, 1e-6);
    struct {
        const char* sel;
        const char* prop;
    } cases[] = {{".edge", "stroke-width"}, {".split", "stroke-width"}, {".left", "stroke-width"},
                 {".query", "stroke-width"}, {".vlabel", "font-size"}, {".title", "font-size"},
                 {".legend", "font-size"}};
    for (auto& c : cases) {
        double a = css_number(*small.doc.root, c.sel, c.prop), b = css_number(*large.doc.root, c.sel, c.prop);
        ASSERT_TRUE(a > 0 && b > 0) << c.sel;
        EXPECT_NEAR(b / a, ratio, 1e-6 * ratio) << c.sel << " " << c.prop;
    }
    auto qs = elements(*small.doc.root, "circle", "query"), ql = elements(*large.doc.root, "circle", "query");
    ASSERT_EQ(qs.size(), 1u);
    ASSERT_EQ(ql.size(), 1u);
    EXPECT_NEAR(attr_num(*ql[0], "r") / attr_num(*qs[0], "r"), ratio, 1e-6 * ratio);
    // Shown at the same size: 1200 pixels along the longer side (longer numbers make
    // the labels, and so the margins, a little wider).
    for (const calculation* c : {&small, &large}) {
        double w = attr_num(*c->doc.root, "width"), h = attr_num(*c->doc.root, "height");
        EXPECT_EQ(std::max(w, h), 1200);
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
    for (auto& c : cases) {
        calculation calc(valuestring(c.es), {});
        ASSERT_TRUE(calc.doc.root);
        int vertices = 0;
        for (const list_vershina* v = listver; v; v = v->next) ++vertices;
        double share = double(elements(*calc.doc.root, "text", "vlabel").size()) / vertices;
        EXPECT_GE(share, c.least) << c.name;
        EXPECT_LE(share, c.most) << c.name;
        // Edges thinner for many edges, but never below a tenth of a percent of the frame.
        double w = css_number(*calc.doc.root, ".edge", "stroke-width") / frame_width(*calc.doc.root);
        EXPECT_GE(w, 0.001) << c.name;
        EXPECT_LE(w, 0.004) << c.name;
    }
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
