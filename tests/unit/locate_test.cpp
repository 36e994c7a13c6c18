// zok-locate run as a program: every input error with its message and exit code before any
// output, and the tab-separated answers on random planar graphs of 1,000 to 10^5 edges
// (negative coordinates, vertical edges, points on edges and at vertex heights) against an
// exact scan of every edge and a check of the neighbours at the point's height; the query
// order does not change them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/geometry.h"
#include "task/math.h"
#include "tests/support/brute.h"
#include "tests/support/edgesets.h"
#include "tests/support/locales.h"
#include "tests/support/locaterun.h"
#include "tests/support/scenario.h"

namespace {
std::string edgefile(const std::vector<seg>& es) {
    std::string s;
    for (const seg& e : es)
        s += std::to_string(e.x0) + " " + std::to_string(e.y0) + " " + std::to_string(e.x1) + " " +
             std::to_string(e.y1) + "\n";
    return s;
}

const char* const example = "4\n10 20 30 20\n10 0 10 20\n30 0 30 20\n10 0 30 20\n";
}  // namespace

TEST(Locate, EveryInputErrorNamedBeforeAnyOutput) {
    std::string dir = temp_dir();
    put_file(dir + "/g.txt", example);
    put_file(dir + "/p.txt", "20 5\n");
    struct {
        const char* edges;    // the edge file's text, null: the file is missing
        const char* points;   // the point file's text
        const char* args;     // before the two file names; after a "!": all of them
        int code;
        const char* err;      // a part of stderr
    } cases[] = {
        {nullptr, "1 1\n", "", 1, "e.txt: файл не найден"},
        {"1 2 3\n", "1 1\n", "", 1, "e.txt:1: в строке нужно 4 числа (x1 y1 x2 y2), а их 3"},
        {"0 0 1 1\n0 0 1 x\n", "1 1\n", "", 1, "e.txt:2: значение 4"},
        {"0 0 1 40000\n", "1 1\n", "", 1, "e.txt:1: значение 4 \"40000\": нужно целое число -32767..32767"},
        {"3\n0 0 1 1\n", "1 1\n", "", 1, "e.txt:1: рёбер объявлено 3, а в файле 1"},
        {"# nothing\n", "1 1\n", "", 1, "e.txt: в файле нет рёбер"},
        {"0 0 1 1\n", "1 1\n2\n", "", 1, "q.txt:2: в строке нужно 2 числа (x y), а их 1"},
        {"0 0 1 1\n", "1 1\n-40000 0\n", "", 1, "q.txt:2: значение 1"},
        {"0 0 1 1\n", "# none\n", "", 1, "q.txt: в файле нет точек"},
        {"0 0 1 1\n", "1 1\n", "--bogus", 2, "неизвестный параметр --bogus"},
        {"0 0 1 1\n", "1 1\n", "--tree --tsv", 2, "--tree и --tsv"},
        {"0 0 1 1\n", "1 1\n", "!--svg", 2, "после --svg нужно имя файла"},
        {"0 0 1 1\n", "1 1\n", "!e.txt q.txt q.txt", 2, "лишний файл q.txt"},
        {"0 0 1 1\n", "1 1\n", "!--tsv", 2, "не указан файл рёбер"},
        {"0 0 1 1\n", "1 1\n", "--svg nodir/x.svg", 1, "nodir/x.svg: не удалось записать рисунок"},
        {"1\x01" "0\x01" "0\x01" "1\x01" "\n", "1 1\n", "", 1, "e.txt:1: рёбер 1, а координат 3 (нужно 4)"},
        {"1\x01" "0\x01" "0\x01" "1\x01" "x\x01" "\n", "1 1\n", "", 1,
         "e.txt:1: ребро 1, значение \"x\": нужно целое число 0..9999"},
    };
    for (auto& c : cases) {
        std::filesystem::remove(dir + "/e.txt");
        if (c.edges) put_file(dir + "/e.txt", c.edges);
        put_file(dir + "/q.txt", c.points);
        std::string args = c.args[0] == '!' ? c.args + 1 : std::string(c.args) + " e.txt q.txt";
        locaterun r = run_locate(dir, args);
        EXPECT_EQ(r.code, c.code) << c.args << " " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << "want \"" << c.err << "\", got \"" << r.err << "\"";
        EXPECT_EQ(r.out, "") << c.err;
    }
    // A line far into a point file read in pieces keeps its number.
    std::string many;
    for (int k = 0; k < 300000; ++k) many += "1 2\n";
    put_file(dir + "/q.txt", many + "1 2 3\n");
    put_file(dir + "/e.txt", example);
    locaterun r = run_locate(dir, "e.txt q.txt");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("q.txt:300001: в строке нужно 2 числа"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");

    // Crossing edges: the warning, and the answers all the same.
    put_file(dir + "/x.txt", "0 0 10 10\n0 10 10 0\n");
    put_file(dir + "/q.txt", "5 8\n");
    r = run_locate(dir, "--tsv x.txt q.txt");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("x.txt: Рёбра 1 и 2 пересекаются в точке (5,5)"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);

    r = run_locate(dir, "--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("zok-locate ", 0), 0u) << r.out;
    r = run_locate(dir, "--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Использование: zok-locate"), std::string::npos);
    std::filesystem::remove_all(dir);
    // A locale that is not installed gives way to UTF-8: KOI8-R must be there.
    NEEDS_LOCALE("ru_RU.KOI8-R");
    dir = temp_dir();
    r = run_locate(dir, "--help", "", "ru_RU.KOI8-R");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.find("Использование"), std::string::npos) << "not UTF-8 under KOI8-R";
    EXPECT_NE(r.out.find("\xe9\xd3\xd0\xcf\xcc\xd8\xda\xcf\xd7\xc1\xce\xc9\xc5"), std::string::npos)
        << "the KOI8-R bytes of the word";
}

namespace {
using key = std::tuple<int, int, int, int>;   // an edge, lower end first

key lower_first(int x0, int y0, int x1, int y1) {
    return y0 < y1 ? key{x0, y0, x1, y1} : key{x1, y1, x0, y0};
}

// The check of one answer: among the edges over the point's elementary slab (between the
// vertex heights next below and at or above it), ordered left to right, the left boundary
// is the one just before the right one, the point lies right of the left boundary and on or
// left of the right one (exactly), and there is no edge beyond a side without a boundary.
std::string check(const std::vector<float>& heights, const std::vector<const list_rebro*>& es, int x, int y,
                  const std::string& l, const std::string& r, const std::map<key, const list_rebro*>& byk) {
    auto edge = [&](const std::string& f) -> const list_rebro* {
        if (f == "-\t-\t-\t-") return nullptr;
        std::istringstream s(f);
        int a, b, c, d;
        s >> a >> b >> c >> d;
        auto it = byk.find(lower_first(a, b, c, d));
        return it == byk.end() ? reinterpret_cast<const list_rebro*>(1) : it->second;
    };
    const list_rebro* lt = edge(l);
    const list_rebro* rt = edge(r);
    if (lt == reinterpret_cast<const list_rebro*>(1) || rt == reinterpret_cast<const list_rebro*>(1))
        return "an edge not in the graph";
    auto want = brute::bounds(x, y);
    if (lt != want.first) return "the left boundary is not the exact scan's";
    if (rt != want.second) return "the right boundary is not the exact scan's";
    if (heights.empty() || float(y) < heights.front() || float(y) > heights.back())
        return lt || rt ? "a boundary outside the graph's band" : "";
    std::size_t i = std::lower_bound(heights.begin(), heights.end(), float(y)) - heights.begin();
    if (i == 0) i = 1;
    const double h0 = heights[i - 1], h1 = heights[i], mid = (h0 + h1) / 2;
    auto spans = [&](const list_rebro* e) { return e->a->y <= h0 && e->b->y >= h1; };
    auto at = [&](const list_rebro* e) {
        return e->a->x + (mid - e->a->y) * (double(e->b->x) - e->a->x) / (double(e->b->y) - e->a->y);
    };
    if ((lt && !spans(lt)) || (rt && !spans(rt))) return "a boundary that does not span the slab";
    // Neighbours at the slab's middle height, where no two edges meet: no edge over the slab
    // lies between the two, or beyond a side without a boundary.
    const double xl = lt ? at(lt) : -1e300, xr = rt ? at(rt) : 1e300;
    if (xl >= xr) return "boundaries that are not neighbours";
    for (const list_rebro* e : es)
        if (e != lt && e != rt && spans(e) && xl < at(e) && at(e) < xr) return "boundaries that are not neighbours";
    if (lt && leftof(lt, float(x), float(y)) != 0) return "the point is not right of its left boundary";
    if (rt && leftof(rt, float(x), float(y)) != 1) return "the point is not left of its right boundary";
    return "";
}
}  // namespace

TEST(Locate, TableAnswersAgreeWithACheckOfEveryEdge) {
#if defined(__SANITIZE_ADDRESS__)
    // The check of every edge for every point is slow under the sanitizer: smaller sets.
    const int large = 3000, npoints = 2000, sets = 4;
#else
    // The fifth set, of 10^5 edges over the whole range, is checked on a sample of its
    // points; its making takes too long unoptimised.
    const int large = 10000, npoints = 6000;
#if defined(__OPTIMIZE__)
    const int sets = 5;
#else
    const int sets = 4;
#endif
#endif
    std::mt19937 g(77);
    std::string dir = temp_dir();
    long checked = 0, onedge = 0;
    long sampled = 0;
    for (int set = 0; set < sets; ++set) {
        // Small ranges give shared heights and vertical edges; the scale takes the
        // coordinates out to the whole range, with negative ones.
        const int n = set < 2 ? 1000 : set < 4 ? large : 100000;
        const int range = set % 2 || set == 4 ? 65000 : (set < 2 ? 120 : 400), scale = range == 65000 ? 1 : 32000 / range;
        std::vector<seg> es;
        for (int pts = n / 3 + 6; static_cast<int>(es.size()) < n; pts += 20)
            es = triangulation(g, int(std::min<long long>(pts, 1LL * range * range / 2)), range, n);
        for (seg& e : es) {
            e.x0 = (e.x0 - range / 2) * scale, e.y0 = (e.y0 - range / 2) * scale;
            e.x1 = (e.x1 - range / 2) * scale, e.y1 = (e.y1 - range / 2) * scale;
        }
        // Points anywhere, at vertex heights, on edges (their lattice points) and at vertices.
        std::vector<std::pair<int, int>> ps;
        std::uniform_int_distribution<int> c(-33000 / 1, 32767), pick(0, int(es.size()) - 1);
        for (int k = 0; k < npoints; ++k) {
            const seg& e = es[pick(g)];
            int dx = e.x1 - e.x0, dy = e.y1 - e.y0, d = std::gcd(std::abs(dx), std::abs(dy));
            switch (k % 4) {
            case 0: ps.push_back({std::clamp(c(g), -32767, 32767), std::clamp(c(g), -32767, 32767)}); break;
            case 1: ps.push_back({std::clamp(c(g), -32767, 32767), e.y0}); break;
            case 2: { long long t = g() % (d + 1); ps.push_back({int(e.x0 + t * dx / d), int(e.y0 + t * dy / d)}); break; }
            default: ps.push_back({e.x1, e.y1 + int(g() % 3) - 1}); break;
            }
        }
        std::string pf;
        for (auto [x, y] : ps) pf += std::to_string(x) + " " + std::to_string(y) + "\n";
        put_file(dir + "/e.txt", edgefile(es));
        put_file(dir + "/p.txt", pf);
        locaterun r = run_locate(dir, "--tsv e.txt p.txt");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        locaterun plain = run_locate(dir, "--tsv --input-order e.txt -", "p.txt");
        EXPECT_EQ(plain.out, r.out) << "set " << set << ": the query order changes an answer";

        // The graph as zok stores it, for the check.
        parkdata();
        std::vector<float> mm;
        for (const seg& e : es) mm.insert(mm.end(), {float(e.x0), float(e.y0), float(e.x1), float(e.y1)});
        initrebs(mm.data(), int(es.size()));
        std::vector<const list_rebro*> all;
        std::map<key, const list_rebro*> byk;
        std::vector<float> heights;
        for (const list_rebro* e = listreb; e; e = e->next) {
            all.push_back(e);
            byk[lower_first(int(e->a->x), int(e->a->y), int(e->b->x), int(e->b->y))] = e;
        }
        for (const list_vershina* v = listver; v; v = v->next) heights.push_back(v->y);
        std::sort(heights.begin(), heights.end());
        heights.erase(std::unique(heights.begin(), heights.end()), heights.end());

        std::istringstream out(r.out);
        std::string line;
        std::size_t k = 0;
        for (; std::getline(out, line); ++k) {
            ASSERT_LT(k, ps.size());
            std::vector<std::string> f;
            std::istringstream ls(line);
            for (std::string t; std::getline(ls, t, '\t');) f.push_back(t);
            ASSERT_EQ(f.size(), 10u) << line;
            ASSERT_EQ(f[0] + " " + f[1], std::to_string(ps[k].first) + " " + std::to_string(ps[k].second));
            std::string l = f[2] + "\t" + f[3] + "\t" + f[4] + "\t" + f[5];
            std::string rr = f[6] + "\t" + f[7] + "\t" + f[8] + "\t" + f[9];
            if (set == 4 && k % 10 != 0) continue;
            std::string why = check(heights, all, ps[k].first, ps[k].second, l, rr, byk);
            ASSERT_EQ(why, "") << "set " << set << " point " << ps[k].first << " " << ps[k].second << ": " << line;
            onedge += k % 4 == 2;
            ++(set == 4 ? sampled : checked);
        }
        EXPECT_EQ(k, ps.size());
        parkdata();
    }
    EXPECT_EQ(checked, 4L * npoints);
    if (sets > 4) {
        EXPECT_EQ(sampled, npoints / 10);
    }
    EXPECT_GT(onedge, npoints * 5 / 6);
    std::filesystem::remove_all(dir);
}

// More points than one batch holds (2^16 for a graph of this size), several batches and a
// short last one: every answer as the points one at a time in the file's order give it.
TEST(Locate, ManyBatchesAnswerAsOnePointAtATime) {
    std::mt19937 g(12);
    std::string dir = temp_dir();
    std::vector<seg> es;
    for (int pts = 340; es.size() < 999; pts += 10) es = triangulation(g, pts, 10000, 999);
    std::uniform_int_distribution<int> c(-500, 10500);
    std::string pf;
    const long npoints = 3 * 65536 + 1234;
    for (long k = 0; k < npoints; ++k) pf += std::to_string(c(g)) + " " + std::to_string(c(g)) + "\n";
    put_file(dir + "/e.txt", edgefile(es));
    put_file(dir + "/p.txt", pf);
    locaterun sorted = run_locate(dir, "--tsv e.txt p.txt");
    locaterun plain = run_locate(dir, "--tsv --input-order e.txt p.txt");
    ASSERT_EQ(sorted.code, 0) << sorted.err;
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(std::count(sorted.out.begin(), sorted.out.end(), '\n'), npoints);
    EXPECT_TRUE(sorted.out == plain.out) << "the batches change an answer or the order";
    std::filesystem::remove_all(dir);
}

// Memory: a graph of 60,000 edges in too small an address space ends with the message and
// exit code 1, whatever container runs out; in a limited one that suffices it answers as
// without a limit (the heap's huge-page stretch is not asked for where it could not grow).
// Not in the sanitizer build: the sanitizer's own reserve of address space leaves no room to limit.
#if !defined(__SANITIZE_ADDRESS__)
TEST(Locate, LimitedAddressSpace) {
    std::string dir = temp_dir();
    std::string edges;
    for (int x = -30000; x < 30000; ++x)
        edges += std::to_string(x) + " 0 " + std::to_string(x) + " " + std::to_string(1 + (x * 7 % 97 + 97) % 97) + "\n";
    put_file(dir + "/e.txt", edges);
    put_file(dir + "/p.txt", "5 5\n-29999 1\n32000 0\n");
    locaterun free = run_locate(dir, "--tsv e.txt p.txt");
    ASSERT_EQ(free.code, 0) << free.err;
    locaterun some = run_locate(dir, "--tsv e.txt p.txt", "", "C.UTF-8", 200000);
    EXPECT_EQ(some.code, 0) << some.err;
    EXPECT_EQ(some.out, free.out);
    locaterun none = run_locate(dir, "--tsv e.txt p.txt", "", "C.UTF-8", 20000);
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("не хватает памяти"), std::string::npos) << none.err;
    EXPECT_EQ(none.out, "");
    std::filesystem::remove_all(dir);
}
#endif
