// zok-locate against CGAL on the same inputs in one run: 10^3, 10^4 and 10^5 edges of
// Delaunay-like sets (triangulated jittered grids) and of long edges (sweep triangulations)
// over -32500..32499, with 10^6 random points. zok-locate --tsv runs end to end as a
// program (reading both files, building, locating, writing the table); CGAL builds the
// arrangement and then its landmarks (a point location of every point) or its trapezoid RIC
// structure (two vertical ray shootings per point in the plane turned a quarter). Every
// answer of zok-locate is checked against the RIC's, shot from the point moved 2^-18 left
// and 2^-36 down (up at the lowest vertex height): that is where the rules put a whole-
// numbered point, on an edge the edge to its right, at a vertex height the slab below (a
// whole-numbered point off a line lies at least 1/65534 > 2^-18 from it, and 2^-36 down
// moves no edge through the point by more than 2^-36 x 65534 < 2^-18 across).
//   zok_locate_cgal ZOK_LOCATE [--points N]     (10^6 points unless N says otherwise)
// CGAL's landmarks walk across the long edges one by one, and on the long-edge sets 10^6
// points take them tens of minutes: their queries stop once they have taken longer than the
// whole RIC run, when they can no longer be CGAL's best (shown as "> seconds").

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bench/cgalparts.h"
#include "bench/zokrun.h"
#include "geometry/geometry.h"

namespace {
using namespace bench;

// zok-locate run as a program: seconds of wall time and the largest resident size (MB).
// The size comes from GNU time, which starts zok-locate from its own small process: a
// process forked from this one starts out with all of this one's pages counted as its own,
// and the kernel's largest resident size of the child would be this benchmark's.
double runzok(const std::string& bin, const std::string& args, const std::string& dir, double* rss) {
    const std::string sizes = dir + "/rss.txt";
    auto t0 = clk::now();
    pid_t p = fork();
    if (p == 0) {
        std::string cmd = "/usr/bin/time -f %M -o " + sizes + " " + bin + " " + args;
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int st = 0;
    waitpid(p, &st, 0);
    double s = us_since(t0) / 1e6;
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) std::printf("zok-locate failed: %s\n", args.c_str());
    std::ifstream f(sizes);
    double kb = 0;
    f >> kb;
    *rss = kb / 1024.0;
    return s;
}

// The table's answers: per line, the left and the right edge.
std::vector<std::pair<answer, answer>> readtsv(const std::string& name) {
    std::ifstream f(name);
    std::vector<std::pair<answer, answer>> r;
    std::string line;
    while (std::getline(f, line)) {
        int v[10] = {};
        bool have[2] = {false, false};
        const char* p = line.c_str();
        for (int k = 0; k < 10; ++k) {
            if (*p == '-' && (p[1] == '\t' || p[1] == 0)) {
                ++p;
            } else {
                v[k] = static_cast<int>(std::strtol(p, const_cast<char**>(&p), 10));
                if (k >= 2) have[(k - 2) / 4] = true;
            }
            if (*p == '\t') ++p;
        }
        r.push_back({{have[0], v[2], v[3], v[4], v[5]}, {have[1], v[6], v[7], v[8], v[9]}});
    }
    return r;
}

struct row {
    std::string name;
    std::vector<double> zok, lm, ric;
    double rss = 0, rss0 = 0;
    bool lmcut = false;   // the landmarks' queries stopped past the RIC's time
    int edges = 0;
    long differ = 0, points = 0;
};

// zok-locate's table against the RIC's answers for the same points.
void check(const std::vector<std::pair<answer, answer>>& zok, const std::vector<std::pair<answer, answer>>& cg,
           const std::vector<int>& ps, row* r) {
    const std::size_t np = cg.size();
    r->points = static_cast<long>(np);
    if (zok.size() != np) {
        std::printf("  %s: %zu answers for %zu points\n", r->name.c_str(), zok.size(), np);
        r->differ += static_cast<long>(np);
        return;
    }
    for (std::size_t i = 0; i < np; ++i) {
        if (zok[i] == cg[i]) continue;
        if (++r->differ <= 5) std::printf("  %s: differ at (%d, %d)\n", r->name.c_str(), ps[2 * i], ps[2 * i + 1]);
    }
}

void measure(const std::string& bin, const std::string& dir, const char* kind, int n,
             const std::vector<seg>& es, const std::vector<int>& ps, int runs, row* r) {
    r->name = std::string(kind) + ", " + std::to_string(es.size()) + " edges";
    r->edges = n;
    std::string ef = dir + "/e.txt", pf = dir + "/p.txt", one = dir + "/one.txt", out = dir + "/out.tsv";
    {
        std::ofstream e(ef), p(pf), o(one);
        for (const seg& s : es) e << s.x0 << ' ' << s.y0 << ' ' << s.x1 << ' ' << s.y1 << '\n';
        for (std::size_t i = 0; i < ps.size(); i += 2) p << ps[i] << ' ' << ps[i + 1] << '\n';
        o << "0 0\n";
    }
    for (int k = 0; k < runs; ++k) r->zok.push_back(runzok(bin, "--tsv " + ef + " " + pf + " >" + out, dir, &r->rss));
    runzok(bin, "--tsv " + ef + " " + one + " >/dev/null", dir, &r->rss0);

    const std::vector<Traits::X_monotone_curve_2> curves = curvesof(es);
    const std::size_t np = ps.size() / 2;
    int low = 1 << 30;   // a point at the lowest vertex height is in the slab above it
    for (const seg& s : es)
        if (s.y0 != s.y1) low = std::min({low, s.y0, s.y1});
    long sink = 0;
    // CGAL's runs are the slow part of the benchmark: one each from 10^4 edges on.
    const int cgalruns = n >= 10000 ? 1 : runs;
    std::vector<std::pair<answer, answer>> zok = readtsv(out);
    for (int k = 0; k < cgalruns; ++k) {
        auto t0 = clk::now();
        Arr arr;
        CGAL::insert_non_intersecting_curves(arr, curves.begin(), curves.end());
        Ric ric(arr);
        std::vector<std::pair<answer, answer>> cg(np);
        for (std::size_t i = 0; i < np; ++i) {
            K::Point_2 p(ps[2 * i + 1] + (ps[2 * i + 1] == low ? 0x1p-36 : -0x1p-36), -(ps[2 * i] - 0x1p-18));
            cg[i] = {of(ric.ray_shoot_up(p)), of(ric.ray_shoot_down(p))};
        }
        r->ric.push_back(us_since(t0) / 1e6);
        if (k > 0) continue;
        check(zok, cg, ps, r);
    }
    const double cap = summary(r->ric).worst;
    for (int k = 0; k < cgalruns && !r->lmcut; ++k) {
        auto t0 = clk::now();
        Arr arr;
        CGAL::insert_non_intersecting_curves(arr, curves.begin(), curves.end());
        Landmarks lm(arr);
        for (std::size_t i = 0; i < np; ++i) {
            sink += lm.locate(K::Point_2(ps[2 * i + 1], -ps[2 * i])).which();
            if (i % 4096 == 0 && us_since(t0) / 1e6 > cap) {
                r->lmcut = true;
                break;
            }
        }
        r->lm.push_back(us_since(t0) / 1e6);
    }
    if (sink == 42) std::puts("");
}

std::string fig(const std::vector<double>& v) {
    figures f = summary(v);
    char b[96];
    std::snprintf(b, sizeof b, "%7.3f %7.3f %7.3f", f.best, f.median, f.worst);
    return b;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zok_locate_cgal ZOK_LOCATE [--points N]\n");
        return 2;
    }
    const int npoints = argc > 3 && std::string(argv[2]) == "--points" ? std::max(1, std::atoi(argv[3])) : 1000000;
    const std::string bin = argv[1];
    std::string dir = (std::filesystem::temp_directory_path() / ("zok-locate-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    std::mt19937 g(20240701);
    std::uniform_int_distribution<int> c(-32767, 32767);
    std::vector<int> ps(2 * static_cast<std::size_t>(npoints));
    for (int& v : ps) v = c(g);
    std::vector<row> rows;
    for (int n : {1000, 10000, 100000}) {
        for (int kind = 0; kind < 2; ++kind) {
            std::vector<seg> es;
            if (kind == 0) {
                int side = static_cast<int>(std::ceil(std::sqrt(n / 3.0))) + 1;
                for (; static_cast<int>(es.size()) < n; ++side) es = gridmesh(g, side, side, 65000, n);
            } else {
                for (int pts = n / 3 + 6; static_cast<int>(es.size()) < n; pts += 1 + n / 100)
                    es = triangulation(g, pts, 65000, n);
            }
            for (seg& s : es) s = {s.x0 - 32500, s.y0 - 32500, s.x1 - 32500, s.y1 - 32500};
            row r;
            measure(bin, dir, kind == 0 ? "Delaunay-like" : "long edges", n, es, ps, 3, &r);
            rows.push_back(r);
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("zok-locate --tsv end to end against CGAL %s (Epick), %d points, seconds (best median worst)\n",
                CGAL_VERSION_STR, npoints);
    std::printf("  %-28s %-23s %-23s %-23s %s\n", "", "zok-locate", "CGAL arr. + landmarks", "CGAL arr. + RIC",
                "CGAL's best / zok-locate (medians)");
    long differ = 0, points = 0;
    bool faster = true, eightfold = true;
    for (const row& r : rows) {
        double z = summary(r.zok).median, ric = summary(r.ric).median;
        double best = r.lmcut ? ric : std::min(summary(r.lm).median, ric);
        std::string lm = fig(r.lm);
        if (r.lmcut) {
            char b[48];
            std::snprintf(b, sizeof b, "> %.1f (stopped)", summary(r.lm).worst);
            lm = b;
        }
        std::printf("  %-28s %-23s %-23s %-23s %.1f\n", r.name.c_str(), fig(r.zok).c_str(), lm.c_str(),
                    fig(r.ric).c_str(), best / z);
        faster = faster && best > z;
        if (r.edges >= 100000) eightfold = eightfold && best >= 8 * z;
        differ += r.differ;
        points += r.points;
    }
    std::printf("targets: faster than CGAL's best at every size: %s; at 10^5 edges at most 1/8 of it: %s\n",
                faster ? "met" : "NOT met", eightfold ? "met" : "NOT met");
    std::printf("zok-locate's largest resident size (MB), with 1 point -> with %d points:\n", npoints);
    for (const row& r : rows) std::printf("  %-28s %8.1f -> %8.1f\n", r.name.c_str(), r.rss0, r.rss);
    std::printf("answers: %ld points checked against CGAL's RIC, disagreements: %ld\n", points, differ);
    return differ == 0 ? 0 : 1;
}
