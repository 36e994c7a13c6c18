// Every way the program answers a query, against an exact scan of the edges under the rules
// of the search (tests/support/brute.h): the point dialog and Enter in the view (scripted
// keys through the calculation menu, their reports read from the results text), the SVG's
// table, zok-locate's table and the step walk, whose last edge step agrees with its answer.
// On every lattice point of every edge and at every vertex of the pentagon with a hole and
// of the built-in examples, and on lattice points of random planar graphs of up to 999
// edges. Then the two pictures read the record, never the results text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/video.h"
#include "geometry/located.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "picture/scene.h"
#include "picture/svg.h"
#include "picture/viewparts.h"
#include "shell/scr.h"
#include "task/calcmenu.h"
#include "task/results.h"
#include "tests/support/brute.h"
#include "tests/support/calctext.h"
#include "tests/support/edgesets.h"
#include "tests/support/locaterun.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"
#include "tests/support/xml.h"

namespace {
// The pentagon (10,10) (90,5) (95,60) (50,95) (5,70) with the diamond hole (50,30) (65,50)
// (50,70) (35,50); the built-in example (its top edge horizontal, dropped); the second
// example of the tree's construction.
const std::vector<seg> hole = {{10, 10, 90, 5},  {90, 5, 95, 60},  {95, 60, 50, 95},  {50, 95, 5, 70}, {5, 70, 10, 10},
                               {50, 30, 65, 50}, {65, 50, 50, 70}, {50, 70, 35, 50}, {35, 50, 50, 30}};
const std::vector<seg> builtin = {{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}};
const std::vector<seg> second = {{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}};

using pt = std::pair<int, int>;

// Every lattice point of every edge, its ends included, each once, in the edges' order.
std::vector<pt> lattice(const std::vector<seg>& es) {
    std::vector<pt> v;
    std::set<pt> seen;
    for (const seg& e : es) {
        int dx = e.x1 - e.x0, dy = e.y1 - e.y0, n = std::gcd(std::abs(dx), std::abs(dy));
        for (int t = 0; t <= n; ++t) {
            pt p{e.x0 + t * (dx / n), e.y0 + t * (dy / n)};
            if (seen.insert(p).second) v.push_back(p);
        }
    }
    return v;
}

struct edge {   // lower end first; none when !has
    bool has = false;
    int ax = 0, ay = 0, bx = 0, by = 0;
    bool operator==(const edge&) const = default;
};

edge of(const list_rebro* r) {
    if (!r) return {};
    return {true, int(r->a->x), int(r->a->y), int(r->b->x), int(r->b->y)};
}

edge lower_first(int x0, int y0, int x1, int y1) {
    return y0 < y1 ? edge{true, x0, y0, x1, y1} : edge{true, x1, y1, x0, y0};
}

std::string show(const edge& e) {
    if (!e.has) return "none";
    return "(" + std::to_string(e.ax) + "," + std::to_string(e.ay) + ")-(" + std::to_string(e.bx) + "," +
           std::to_string(e.by) + ")";
}

struct answer {
    int x = 0, y = 0;
    edge l, r;
};

// The exact answer for (x, y) in the loaded graph.
answer exact(int x, int y) {
    auto b = brute::bounds(x, y);
    return {x, y, of(b.first), of(b.second)};
}

std::string differ(const answer& got, const answer& want) {
    if (got.x != want.x || got.y != want.y)
        return "point (" + std::to_string(got.x) + "," + std::to_string(got.y) + ") for (" + std::to_string(want.x) +
               "," + std::to_string(want.y) + ")";
    if (got.l == want.l && got.r == want.r) return "";
    return "(" + std::to_string(want.x) + "," + std::to_string(want.y) + "): " + show(got.l) + " | " + show(got.r) +
           ", exactly " + show(want.l) + " | " + show(want.r);
}

// The whole numbers of a text, in order.
std::vector<int> numbers(const std::string& s) {
    std::vector<int> v;
    for (std::size_t i = 0; i < s.size();) {
        if ((s[i] == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) ||
            std::isdigit(static_cast<unsigned char>(s[i]))) {
            std::size_t end = 0;
            v.push_back(std::stoi(s.substr(i), &end));
            i += end;
        } else {
            ++i;
        }
    }
    return v;
}

// The reports of a results text, as the user reads them: the point after the heading, then
// each side's edge (its four numbers) or "отсутствует".
std::vector<answer> reports(const list* text) {
    std::vector<std::string> lines;
    for (const list* l = text; l; l = l->next) {
        std::string s;
        for (const local1& c : l->dat) s.push_back(static_cast<char>(c.ch));
        lines.push_back(cp866::to_utf8(s));
    }
    std::vector<answer> out;
    auto side = [](const std::string& s, edge* e) {
        std::vector<int> n = numbers(s.substr(s.find("->")));
        if (n.size() == 4) *e = lower_first(n[0], n[1], n[2], n[3]);
        else EXPECT_NE(s.find("отсутствует"), std::string::npos) << s;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("Локализация точки") == std::string::npos) continue;
        std::vector<int> p = numbers(lines[i]);
        answer a;
        a.x = p.at(0);
        a.y = p.at(1);
        // A part that would not have fitted on the line before costs a blank line.
        std::size_t k = i + 1;
        auto next = [&lines, &k]() -> std::string {
            while (k + 1 < lines.size() && lines[k].find_first_not_of(' ') == std::string::npos) ++k;
            return k < lines.size() ? lines[k++] : "";
        };
        std::string l = next(), r = next();
        EXPECT_NE(l.find("Левая  граница"), std::string::npos) << l;
        EXPECT_NE(r.find("Правая граница"), std::string::npos) << r;
        if (l.find("->") == std::string::npos || r.find("->") == std::string::npos) break;
        side(l, &a.l);
        side(r, &a.r);
        out.push_back(a);
    }
    return out;
}

// The table of the SVG document, row by row: number, point, left, right.
std::vector<answer> svgtable(const std::string& svg) {
    xml_doc d = xml_parse(svg);
    EXPECT_EQ(d.error, "");
    std::vector<std::string> cells;
    d.root->each([&](const xml_node& n) {
        if (n.name == "text" && (n.has_class("tcell") || n.has_class("tnone"))) cells.push_back(n.text);
    });
    std::vector<answer> out;
    for (std::size_t i = 0; i + 3 < cells.size(); i += 4) {
        answer a;
        std::vector<int> p = numbers(cells[i + 1]);
        a.x = p.at(0);
        a.y = p.at(1);
        for (int k = 0; k < 2; ++k) {
            std::vector<int> e = numbers(cells[i + 2 + k]);
            if (e.size() == 4) (k ? a.r : a.l) = lower_first(e[0], e[1], e[2], e[3]);
        }
        out.push_back(a);
    }
    return out;
}

// zok-locate's table for the points.
std::vector<answer> locatetable(const std::vector<seg>& es, const std::vector<pt>& ps) {
    std::string dir = temp_dir(), ef, pf;
    for (const seg& e : es)
        ef += std::to_string(e.x0) + " " + std::to_string(e.y0) + " " + std::to_string(e.x1) + " " +
              std::to_string(e.y1) + "\n";
    for (const pt& p : ps) pf += std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
    put_file(dir + "/e.txt", ef);
    put_file(dir + "/p.txt", pf);
    locaterun r = run_locate(dir, "--tsv e.txt p.txt");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<answer> out;
    std::size_t at = 0;
    while (at < r.out.size()) {
        std::size_t end = r.out.find('\n', at);
        std::string line = r.out.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> f;
        for (std::size_t i = 0;;) {
            std::size_t tab = line.find('\t', i);
            f.push_back(line.substr(i, tab - i));
            if (tab == std::string::npos) break;
            i = tab + 1;
        }
        EXPECT_EQ(f.size(), 10u) << line;
        if (f.size() != 10) break;
        answer a;
        a.x = std::stoi(f[0]);
        a.y = std::stoi(f[1]);
        if (f[2] != "-") a.l = lower_first(std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]));
        if (f[6] != "-") a.r = lower_first(std::stoi(f[6]), std::stoi(f[7]), std::stoi(f[8]), std::stoi(f[9]));
        out.push_back(a);
    }
    return out;
}

// The step walk of (x, y): its answer, and its last edge step's edge on the side the point
// was found.
std::string walked(int x, int y, const answer& want) {
    const list_rebro* lt = nullptr;
    const list_rebro* rt = nullptr;
    std::vector<viewpic::step> steps = viewpic::descent(root_tree, float(x), float(y), &lt, &rt);
    std::string d = differ({x, y, of(lt), of(rt)}, want);
    if (!d.empty()) return "the step walk: " + d;
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
        if (!s->node->reb) continue;
        if (of(s->node->reb) != (s->right ? of(lt) : of(rt)))
            return "the last edge step says " + std::string(s->right ? "right of " : "left of ") + show(of(s->node->reb)) +
                   ", the answer " + show(of(lt)) + " | " + show(of(rt));
        break;
    }
    return "";
}

// The point dialog's keys for (x, y): each field cleared, typed, confirmed.
std::vector<int> dialog(int x, int y) {
    std::vector<int> k = {k_space};
    for (char c : std::to_string(x)) k.push_back(c);
    k.insert(k.end(), {k_tab, k_space});
    for (char c : std::to_string(y)) k.push_back(c);
    k.insert(k.end(), {k_tab, k_enter});
    return k;
}

const int viewkey = static_cast<unsigned char>("С"_cp[0]);

class Answers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        install();
        calcinit();
        kept = dsyms;
    }
    void SetUp() override {
        change_flag = 1;
        loc_flag = 1;
        clear_page();
        makescr();
    }
    void TearDown() override {
        dsyms = kept;
        change_flag = 1;
    }
    static char* kept;

public:
    // The calculation menu run on the values by the keys, to the end of the script; the
    // reports of the results text it leaves.
    std::vector<answer> calc_run(const std::string& values, const std::vector<int>& keys) {
        std::string v = values;
        dsyms = v.data();
        change_flag = 1;
        plat_script(keys);
        try {
            calc();
        } catch (const plat_exited& e) {
            EXPECT_EQ(e.code, script_end);
        }
        return reports(varea0);
    }
};
char* Answers::kept = nullptr;

// The points through the dialog, then the same points through Enter in the view, its cursor
// moved there a unit at a time at 64 times nearer; each against the exact answer; then the
// SVG's table, zok-locate's table and the step walk.
void everywhere(Answers* t, const std::vector<seg>& es, const std::vector<pt>& ps) {
    const std::string values = valuestring(es);
    std::vector<int> keys = {k_enter};
    for (std::size_t k = 0; k < ps.size(); ++k) {
        if (k) keys.push_back(k_enter);
        keys = keys + dialog(ps[k].first, ps[k].second);
    }
    std::vector<answer> by_dialog = t->calc_run(values, keys + std::vector<int>{k_esc});
    ASSERT_EQ(by_dialog.size(), ps.size());
    for (std::size_t k = 0; k < ps.size(); ++k)
        ASSERT_EQ(differ(by_dialog[k], exact(ps[k].first, ps[k].second)), "") << "the dialog";

    // The view: where the cursor starts at 64 times nearer, then the moves to each point.
    const std::vector<int> open = std::vector<int>{k_enter, k_esc, viewkey, k_home} + std::vector<int>(6, '+');
    std::vector<answer> start = t->calc_run(values, open + std::vector<int>{k_enter, k_esc, k_esc});
    ASSERT_EQ(start.size(), 1u);
    int x = start[0].x, y = start[0].y;
    keys = open;
    for (const pt& p : ps) {
        for (; x < p.first; ++x) keys.push_back(k_right);
        for (; x > p.first; --x) keys.push_back(k_left);
        for (; y < p.second; ++y) keys.push_back(k_up);
        for (; y > p.second; --y) keys.push_back(k_down);
        keys.push_back(k_enter);
    }
    std::vector<answer> by_view = t->calc_run(values, keys + std::vector<int>{k_esc, k_esc});
    ASSERT_EQ(by_view.size(), ps.size());
    for (std::size_t k = 0; k < ps.size(); ++k)
        ASSERT_EQ(differ(by_view[k], exact(ps[k].first, ps[k].second)), "") << "Enter in the view";
    ASSERT_EQ(foundall().size(), ps.size()) << "the record holds the view's points";

    long n = 0;
    std::string v = values;
    dsyms = v.data();
    char* doc = svgpicture(v.c_str(), &n);
    std::vector<answer> by_svg = svgtable(std::string(doc, static_cast<std::size_t>(n)));
    sfree(doc);
    ASSERT_EQ(by_svg.size(), std::min<std::size_t>(ps.size(), 200));
    for (std::size_t k = 0; k < by_svg.size(); ++k)
        ASSERT_EQ(differ(by_svg[k], exact(ps[k].first, ps[k].second)), "") << "the SVG's table";

    for (const pt& p : ps) ASSERT_EQ(walked(p.first, p.second, exact(p.first, p.second)), "");

    std::vector<answer> by_locate = locatetable(es, ps);
    ASSERT_EQ(by_locate.size(), ps.size());
    for (std::size_t k = 0; k < ps.size(); ++k)
        ASSERT_EQ(differ(by_locate[k], exact(ps[k].first, ps[k].second)), "") << "zok-locate";
}
}  // namespace

TEST_F(Answers, EveryLatticePointOfTheEdgesOfTheExamples) {
    const struct {
        const char* name;
        const std::vector<seg>& es;
    } graphs[] = {{"the pentagon with a hole", hole}, {"the built-in example", builtin}, {"the second example", second}};
    for (const auto& g : graphs) {
        SCOPED_TRACE(g.name);
        std::vector<pt> ps = lattice(g.es);
        everywhere(this, g.es, ps);
        if (HasFatalFailure()) return;
    }
}

// The case as reported: (32,85) lies on (5,70)-(50,95), which is its right boundary, with
// none on its left; the apex (50,95) alike.
TEST_F(Answers, ThePointOnTheSlopeOfThePentagon) {
    std::vector<answer> got = calc_run(valuestring(hole), std::vector<int>{k_enter} + dialog(32, 85) +
                                                              std::vector<int>{k_enter} + dialog(50, 95) +
                                                              std::vector<int>{k_esc});
    ASSERT_EQ(got.size(), 2u);
    for (const answer& a : got) {
        EXPECT_FALSE(a.l.has) << a.x << "," << a.y;
        EXPECT_EQ(show(a.r), "(5,70)-(50,95)") << a.x << "," << a.y;
    }
}

// Random planar graphs of 40 to 999 edges on a coarse grid (every edge with many lattice
// points), their vertices and a sample of the other lattice points of their edges, located
// as the dialog locates them; the record, the SVG's table and the step walk.
TEST_F(Answers, LatticePointsOfRandomPlanarGraphs) {
    plat_script({});
    std::mt19937 g(2024);
    long checked = 0;
    for (int n : {40, 300, 999}) {
        std::vector<seg> es;
        for (int p = n / 3 + 6; static_cast<int>(es.size()) < n; p += 10) es = triangulation(g, p, 100, n);
        for (seg& e : es) e = {e.x0 * 99, e.y0 * 99, e.x1 * 99, e.y1 * 99};
        std::vector<pt> ps, inner;
        std::set<pt> ends;
        for (const seg& e : es) ends.insert({{e.x0, e.y0}, {e.x1, e.y1}});
        for (const pt& p : lattice(es)) (ends.count(p) ? ps : inner).push_back(p);
        std::shuffle(inner.begin(), inner.end(), g);
        inner.resize(std::min<std::size_t>(inner.size(), 800));
        ps.insert(ps.end(), inner.begin(), inner.end());
        calculation c(valuestring(es));
        for (const pt& p : ps) c.locate(float(p.first), float(p.second));
        std::vector<answer> got = reports(c.text.first);
        ASSERT_EQ(got.size(), ps.size());
        ASSERT_EQ(foundall().size(), ps.size());
        for (std::size_t k = 0; k < ps.size(); ++k) {
            answer want = exact(ps[k].first, ps[k].second);
            ASSERT_EQ(differ(got[k], want), "") << n << " edges: the report";
            const found& f = foundall()[k];
            ASSERT_EQ(differ({int(f.x), int(f.y), of(f.lt), of(f.rt)}, want), "") << n << " edges: the record";
            ASSERT_EQ(walked(ps[k].first, ps[k].second, want), "") << n << " edges";
            ++checked;
        }
        long len = 0;
        char* doc = svgpicture(c.values.c_str(), &len);
        std::vector<answer> by_svg = svgtable(std::string(doc, static_cast<std::size_t>(len)));
        sfree(doc);
        ASSERT_EQ(by_svg.size(), std::min<std::size_t>(ps.size(), 200));
        for (std::size_t k = 0; k < by_svg.size(); ++k)
            ASSERT_EQ(differ(by_svg[k], exact(ps[k].first, ps[k].second)), "") << n << " edges: the SVG's table";
    }
    EXPECT_GT(checked, 2500);
    RecordProperty("checked", int(checked));
}
