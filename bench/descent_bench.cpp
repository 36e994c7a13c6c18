// The fast descent's two ways over a tree built from ranks, timed against each other in one
// run: by blocks of three levels (seven vector lanes a block, where the blocks fit the
// caches) and node by node over the packed descent array. 10^3, 10^4 and 10^5 edges of
// Delaunay-like sets (triangulated jittered grids) and of long edges (sweep triangulations)
// over -32500..32499, 10^6 random whole-numbered points located as zok-locate locates a
// batch: along its curve (sorted) or in the order given. Runs of the two ways interleave;
// both must give the same answers.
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
    std::vector<double> ms[2][2];   // [blocks][sorted]
    bool same = true;
};

std::vector<seg> shifted(std::vector<seg> es) {
    for (seg& e : es) e = {e.x0 - 32500, e.y0 - 32500, e.x1 - 32500, e.y1 - 32500};
    return es;
}

void measure(const std::vector<seg>& es, const std::vector<short>& xy, int runs, result* r) {
    parkdata();
    std::vector<float> mm;
    for (const seg& e : es) mm.insert(mm.end(), {float(e.x0), float(e.y0), float(e.x1), float(e.y1)});
    initrebs(mm.data(), static_cast<int>(es.size()));
    root_tree = maketree();
    if (!fromranks(root_tree)) std::printf("  not built from ranks\n");
    const long n = static_cast<long>(xy.size() / 2);
    std::vector<const list_rebro*> first, now;
    for (int k = 0; k < runs; ++k)
        for (int blocks = 0; blocks < 2; ++blocks) {
            // The packed array and the blocks are made by the first query, outside the time.
            int l, rr;
            rankedfind(root_tree, 0, 0, &l, &rr, blocks != 0);
            for (int sorted = 0; sorted < 2; ++sorted) {
                auto t0 = clk::now();
                locatebatch(xy.data(), 0, n, sorted == 0, blocks != 0);
                r->ms[blocks][sorted].push_back(us_since(t0) / 1000.0);
                now.clear();
                for (const found& f : foundall()) now.insert(now.end(), {f.lt, f.rt});
                if (first.empty())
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
    std::printf("the fast descent, %d whole-numbered points, milliseconds (best median worst) of %d runs\n", npoints,
                runs);
    std::printf("  %-26s %-20s %-20s %-20s %-20s\n", "", "blocks, sorted", "node by node, sorted", "blocks, as given",
                "node by node, given");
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
            std::printf("  %-26s %-20s %-20s %-20s %-20s  sorted %.2f, given %.2f\n", name.c_str(), fig(r.ms[1][1]).c_str(),
                        fig(r.ms[0][1]).c_str(), fig(r.ms[1][0]).c_str(), fig(r.ms[0][0]).c_str(),
                        summary(r.ms[1][1]).median / summary(r.ms[0][1]).median,
                        summary(r.ms[1][0]).median / summary(r.ms[0][0]).median);
        }
    std::printf("  (last columns: the blocks' median over node by node's; below 1 the blocks are faster)\n");
    std::printf("answers of the two ways: %s\n", same ? "the same" : "DIFFER");
    return same ? 0 : 1;
}
