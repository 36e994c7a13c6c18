// The fast descent against the reference in one run: 10^3, 10^4 and 10^5 edges of
// Delaunay-like sets (triangulated jittered grids) and of long edges (sweep triangulations)
// over -32500..32499, 10^6 random whole-numbered points located as zok-locate locates a
// batch, along its curve (sorted) or in the order given; the reference (treesearch, node
// by node over the tree's own nodes) on the points as given. Runs of the three interleave;
// all must give the same answers. Also the first query's making of the descent array and
// its grid.
//   zok_descent [--runs N] [--points N]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/zokrun.h"
#include "geometry/located.h"
#include "locate/locate.h"

namespace {
using namespace bench;

struct result {
    std::vector<double> ms[3];   // fast sorted, fast as given, reference as given
    std::vector<double> first;   // the first query, microseconds
    bool same = true;
};

std::vector<seg> shifted(std::vector<seg> es) {
    for (seg& e : es) e = {e.x0 - 32500, e.y0 - 32500, e.x1 - 32500, e.y1 - 32500};
    return es;
}

void measure(const std::vector<seg>& es, const std::vector<short>& xy, int runs, result* r) {
    const long n = static_cast<long>(xy.size() / 2);
    std::vector<const list_rebro*> first, now;
    std::vector<float> mm;
    for (const seg& e : es) mm.insert(mm.end(), {float(e.x0), float(e.y0), float(e.x1), float(e.y1)});
    for (int k = 0; k < runs; ++k) {
        // A fresh tree each run, whose first query makes its descent array and grid.
        parkdata();
        initrebs(mm.data(), static_cast<int>(es.size()));
        root_tree = maketree();
        if (!fromranks(root_tree)) std::printf("  not built from ranks\n");
        auto t0 = clk::now();
        int l, rr;
        rankedfind(root_tree, 0, 0, &l, &rr);
        r->first.push_back(us_since(t0));
        for (int way = 0; way < 3; ++way) {
            now.clear();
            t0 = clk::now();
            if (way < 2) {
                locatebatch(xy.data(), 0, n, way == 1);
                r->ms[way].push_back(us_since(t0) / 1000.0);
                for (const found& f : foundall()) now.insert(now.end(), {f.lt, f.rt});
            } else {
                std::vector<const list_rebro*> ans(2 * static_cast<std::size_t>(n));
                for (long i = 0; i < n; ++i) {
                    list_rebro* lt = nullptr;
                    list_rebro* rt = nullptr;
                    treesearch(root_tree, xy[2 * i], xy[2 * i + 1], &lt, &rt);
                    ans[2 * i] = lt;
                    ans[2 * i + 1] = rt;
                }
                r->ms[way].push_back(us_since(t0) / 1000.0);
                now = ans;
            }
            if (k == 0 && way == 0)
                first = now;
            else if (now != first)
                r->same = false;
        }
    }
    parkdata();
}

std::string fig(const std::vector<double>& v) {
    figures f = summary(v);
    char b[64];
    std::snprintf(b, sizeof b, "%6.1f %6.1f %6.1f", f.best, f.median, f.worst);
    return b;
}
}  // namespace

int main(int argc, char** argv) {
    int runs = 7, npoints = 1000000;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--runs" && k + 1 < argc)
            runs = std::max(1, std::atoi(argv[++k]));
        else if (a == "--points" && k + 1 < argc)
            npoints = std::max(1, std::atoi(argv[++k]));
        else {
            std::fprintf(stderr, "usage: zok_descent [--runs N] [--points N]\n");
            return 2;
        }
    }
    std::mt19937 g(20240607);
    std::uniform_int_distribution<int> c(-32500, 32499);
    std::vector<short> xy(2 * static_cast<std::size_t>(npoints));
    for (short& v : xy) v = static_cast<short>(c(g));
    std::printf("the fast descent and the reference, %d whole-numbered points, milliseconds (best median worst) of %d runs\n",
                npoints, runs);
    std::printf("  %-26s %-20s %-20s %-20s %-20s\n", "", "fast, sorted", "fast, as given", "reference, given",
                "first query (us)");
    bool same = true;
    for (int n : {1000, 10000, 100000})
        for (int kind = 0; kind < 2; ++kind) {
            std::vector<seg> es;
            if (kind == 0) {
                int side = static_cast<int>(std::ceil(std::sqrt(n / 3.0))) + 1;
                for (; static_cast<int>(es.size()) < n; ++side) es = gridmesh(g, side, side, 65000, n);
            } else {
                for (int p = n / 3 + 6; static_cast<int>(es.size()) < n; p += n / 50 + 10)
                    es = triangulation(g, p, 65000, n);
            }
            result r;
            measure(shifted(es), xy, runs, &r);
            same = same && r.same;
            std::string name = std::string(kind ? "long" : "Delaunay-like") + ", " + std::to_string(n) + " edges";
            figures fs = summary(r.first);
            std::printf("  %-26s %-20s %-20s %-20s %6.0f %6.0f %6.0f  reference / fast as given %.1f\n", name.c_str(),
                        fig(r.ms[0]).c_str(), fig(r.ms[1]).c_str(), fig(r.ms[2]).c_str(), fs.best, fs.median, fs.worst,
                        summary(r.ms[2]).median / summary(r.ms[1]).median);
        }
    std::printf("answers of the three: %s\n", same ? "the same" : "DIFFER");
    return same ? 0 : 1;
}
