// Timing of the point-location computation on 999 non-crossing edges (a random selection
// of the edges of a triangulation of random points in 0..9999): the preprocessing as the
// calculation menu runs it (values read, graph, tree, printout), 100,000 queries, and the
// picture of the calculation with 100 located points.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "input/user.h"
#include "memory/alloc.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "task/geometry.h"
#include "task/math.h"
#include "task/svg.h"
#include "tests/support/edgesets.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

namespace {
using clk = std::chrono::steady_clock;

double us_since(clk::time_point t0) {
    return std::chrono::duration<double, std::micro>(clk::now() - t0).count();
}

struct prep {
    double total, read_graph, tree, print;
    int lines;
};

// One preprocessing on a fresh results text, timed as a whole and in its stages; the
// model and the text are released afterwards.
prep run_once(const std::string& values) {
    std::string v = values;
    dsyms = v.data();
    list* first = static_cast<list*>(salloc(1, sizeof(list)));
    list* last = first;
    int rows = 1;
    moutini(first, 18);
    auto t0 = clk::now();
    prginst();
    double total = us_since(t0);
    moutpark(&last, &rows);
    clmem(first, rows);
    parkdata();

    // The same work stage by stage.
    prep p{total, 0, 0, 0, rows};
    first = static_cast<list*>(salloc(1, sizeof(list)));
    moutini(first, 18);
    rows = 1;
    t0 = clk::now();
    mreadon(dsyms);
    int cnt = mreadint();
    float poi[4];
    for (int i = 0; i < cnt; ++i) {
        for (float& f : poi) f = static_cast<float>(mreadint());
        initreb(poi);
    }
    p.read_graph = us_since(t0);
    t0 = clk::now();
    root_tree = maketree();
    p.tree = us_since(t0);
    t0 = clk::now();
    treeans(root_tree);
    p.print = us_since(t0);
    moutpark(&last, &rows);
    clmem(first, rows);
    parkdata();
    return p;
}

int count_nodes(const list_knots* k, int* edges) {
    if (!k) return 0;
    if (k->reb) ++*edges;
    return 1 + count_nodes(k->left, edges) + count_nodes(k->right, edges);
}

int depth(const list_knots* k) {
    return k ? 1 + std::max(depth(k->left), depth(k->right)) : 0;
}
}  // namespace

int main(int argc, char** argv) {
    plat_script({});   // no terminal: the bell of the preprocessing is only counted
    std::mt19937 g(20240601);
    // Optional arguments: the number of edge sets and of runs per set.
    const int sets = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int queries = 100000;
    std::vector<double> totals, reads, trees, prints, perquery, pictures;
    long picbytes = 0;
    int nodes = 0, edgenodes = 0, maxdepth = 0, lines = 0;
    for (int s = 0; s < sets; ++s) {
        std::vector<seg> es;
        for (int n = 340; static_cast<int>(es.size()) < 999; n += 10)
            es = triangulation(g, n, 10000, 999);
        std::string values = valuestring(es);
        for (int r = 0; r < reps; ++r) {
            prep p = run_once(values);
            totals.push_back(p.total);
            reads.push_back(p.read_graph);
            trees.push_back(p.tree);
            prints.push_back(p.print);
            lines = std::max(lines, p.lines);
        }

        // Queries against the tree of this set.
        std::string v = values;
        dsyms = v.data();
        list* first = static_cast<list*>(salloc(1, sizeof(list)));
        list* last = first;
        int rows = 1;
        moutini(first, 18);
        prginst();
        moutpark(&last, &rows);
        int en = 0;
        nodes = std::max(nodes, count_nodes(root_tree, &en));
        edgenodes = std::max(edgenodes, en);
        maxdepth = std::max(maxdepth, depth(root_tree));
        std::uniform_real_distribution<float> c(0.0f, 9999.0f);
        std::vector<float> pts(2 * queries);
        for (float& f : pts) f = c(g);
        long found = 0;
        auto t0 = clk::now();
        for (int q = 0; q < queries; ++q) {
            list_rebro* lt = nullptr;
            list_rebro* rt = nullptr;
            treesearch(root_tree, pts[2 * q], pts[2 * q + 1], &lt, &rt);
            found += (lt != nullptr) + (rt != nullptr);
        }
        perquery.push_back(us_since(t0) * 1000.0 / queries);
        if (found < 0) std::puts("");   // keeps the loop from being optimised away

        // The picture, with 100 reports in the results text.
        for (int q = 0; q < 100; ++q) {
            last->next = static_cast<list*>(salloc(1, sizeof(list)));
            last = last->next;
            ++rows;
            moutini(last, 18);
            locreport(static_cast<float>(static_cast<int>(pts[2 * q])), static_cast<float>(static_cast<int>(pts[2 * q + 1])));
            moutpark(&last, &rows);
        }
        for (int r = 0; r < reps; ++r) {
            long n = 0;
            t0 = clk::now();
            char* doc = svgpicture(v.c_str(), first, rows, &n);
            pictures.push_back(us_since(t0));
            picbytes = std::max(picbytes, n);
            sfree(doc);
        }
        clmem(first, rows);
        parkdata();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("999 non-crossing edges, %d edge sets x %d runs\n", sets, reps);
    std::printf("tree: up to %d nodes (%d edge nodes), depth up to %d; printout up to %d lines\n",
                nodes, edgenodes, maxdepth, lines);
    std::printf("preprocessing (prginst): best %.0f us, median %.0f us, worst %.0f us\n",
                best(totals), median(totals), worst(totals));
    std::printf("  values + graph %.0f us, tree %.0f us, printout %.0f us (best)\n", best(reads),
                best(trees), best(prints));
    std::printf("  values + graph %.0f us, tree %.0f us, printout %.0f us (median)\n",
                median(reads), median(trees), median(prints));
    std::printf("query (treesearch, %d random points): best %.1f ns, median %.1f ns, worst %.1f ns\n",
                queries, best(perquery), median(perquery), worst(perquery));
    std::printf("picture (svgpicture, 100 located points, up to %ld bytes): best %.0f us, median %.0f us, "
                "worst %.0f us; median %.2f x the preprocessing's\n",
                picbytes, best(pictures), median(pictures), worst(pictures),
                median(pictures) / median(totals));
    return 0;
}
