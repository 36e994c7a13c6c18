// Timing of the point-location computation: the preprocessing as the calculation menu runs
// it (values read, graph, tree, printout) and queries of random points, on 999 non-crossing
// edges (random selections of the edges of triangulations of random points in 0..9999) or
// on the edges of a file; and the growth of the times from 1,000 to 10,000 edges on long
// and on short edges; and the picture of a calculation with 100 located points.
//   zok_bench [--file EDGES] [--runs N] [--sets N]
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/zokrun.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "console/video.h"
#include "picture/svg.h"
#include "picture/viewparts.h"

namespace {
using namespace bench;

struct series {
    std::vector<double> totals, reads, trees, prints, releases, perquery, pictures;
    long picbytes = 0;
    int nodes = 0, edgenodes = 0, maxdepth = 0, lines = 0;
};

void measure(const std::vector<seg>& es, int reps, int queries, std::mt19937& g, series* s,
             bool picture = false) {
    std::string values = valuestring(es);
    for (int r = 0; r < reps; ++r) {
        prep p = run_once(values);
        s->totals.push_back(p.total);
        s->reads.push_back(p.read_graph);
        s->trees.push_back(p.tree);
        s->prints.push_back(p.print);
        s->releases.push_back(p.release);
        s->lines = std::max(s->lines, p.lines);
    }
    if (queries == 0) return;
    model m{values};
    build(&m);
    int en = 0;
    s->nodes = std::max(s->nodes, count_nodes(root_tree, &en));
    s->edgenodes = std::max(s->edgenodes, en);
    s->maxdepth = std::max(s->maxdepth, depth(root_tree));
    std::vector<float> pts = points(g, queries);
    long found = 0;
    s->perquery.push_back(time_queries(pts, &found));
    if (found < 0) std::puts("");   // keeps the loop from being optimised away

    // The picture, with 100 reports in the results text.
    for (int q = 0; picture && q < 100; ++q) m.text.locate(std::trunc(pts[2 * q]), std::trunc(pts[2 * q + 1]));
    for (int r = 0; picture && r < reps; ++r) {
        long n = 0;
        auto t0 = clk::now();
        char* doc = svgpicture(m.values.c_str(), &n);
        s->pictures.push_back(us_since(t0));
        s->picbytes = std::max(s->picbytes, n);
        sfree(doc);
    }
    done(&m);
}

void report(const series& s, int queries) {
    std::printf("tree: up to %d nodes (%d edge nodes), depth up to %d; printout up to %d lines\n",
                s.nodes, s.edgenodes, s.maxdepth, s.lines);
    figures t = summary(s.totals);
    std::printf("preprocessing (prginst): best %.0f us, median %.0f us, worst %.0f us\n", t.best,
                t.median, t.worst);
    figures r = summary(s.reads), tr = summary(s.trees), p = summary(s.prints),
            rel = summary(s.releases);
    std::printf("  values + graph %.0f us, tree %.0f us, printout %.0f us (best)\n", r.best, tr.best,
                p.best);
    std::printf("  values + graph %.0f us, tree %.0f us, printout %.0f us (median)\n", r.median,
                tr.median, p.median);
    std::printf("  release of the model and the text %.0f us (best), %.0f us (median)\n", rel.best,
                rel.median);
    figures q = summary(s.perquery);
    std::printf("query (fastsearch, %d random points): best %.1f ns, median %.1f ns, worst %.1f ns\n",
                queries, q.best, q.median, q.worst);
    figures pic = summary(s.pictures);
    std::printf("picture (svgpicture, 100 located points, up to %ld bytes): best %.0f us, median %.0f us, "
                "worst %.0f us; median %.2f x the preprocessing's\n",
                s.picbytes, pic.best, pic.median, pic.worst, pic.median / t.median);
}

// Medians of the preprocessing and of its tree stage on sets of 1,000 to 10,000 edges.
void growth(const char* name, std::vector<seg> (*make)(std::mt19937&, int), std::mt19937& g) {
    const int sizes[] = {1000, 2000, 5000, 10000};
    double tree[4], total[4], query[4];
    std::printf("growth, %s:\n", name);
    for (int k = 0; k < 4; ++k) {
        series s;
        for (int set = 0; set < 3; ++set) measure(make(g, sizes[k]), 3, 20000, g, &s);
        tree[k] = summary(s.trees).median;
        total[k] = summary(s.totals).median;
        query[k] = summary(s.perquery).median;
        std::printf("  %5d edges: preprocessing %8.0f us, tree %7.0f us, query %6.1f ns (medians); "
                    "%d nodes, depth %d\n",
                    sizes[k], total[k], tree[k], query[k], s.nodes, s.maxdepth);
    }
    std::printf("  exponent 1,000 -> 10,000 edges: preprocessing %.2f, tree %.2f, query %.2f\n",
                exponent(total[0], 1000, total[3], 10000), exponent(tree[0], 1000, tree[3], 10000),
                exponent(query[0], 1000, query[3], 10000));
}

// The on-screen picture of 999 edges with 100 located points: its opening (the scene read
// from the model and the results text) and one frame (the drawing into the grid and the
// cells on the page), at the whole graph and eight times nearer.
void viewbench(std::mt19937& g, int sets, int reps) {
    using namespace viewpic;
    std::vector<double> opens, frames;
    std::size_t segs = 0;
    for (int set = 0; set < sets; ++set) {
        model m{valuestring(longedges(g, 999))};
        build(&m);
        std::vector<float> pts = points(g, 100);
        for (int q = 0; q < 100; ++q) m.text.locate(std::trunc(pts[2 * q]), std::trunc(pts[2 * q + 1]));
        std::vector<cell> cells;
        for (int r = 0; r < reps; ++r) {
            auto t0 = clk::now();
            pic::scene sc = pic::makescene(m.values.c_str());
            pic::extent box = sc.box;
            plot s;
            s.segs = lines(sc);
            s.pts = sc.pts;
            s.chosen = 99;
            answers(sc, sc.pts.back(), s.segs);
            opens.push_back(us_since(t0));
            segs = std::max(segs, s.segs.size());
            viewer v{{78, 18, 2, 4}, {}, 0, 0};
            fit(v, box.x0, box.y0, box.x1, box.y1);
            for (double f : {1.0, 8.0}) {
                zoom(v, f);
                auto t1 = clk::now();
                draw(s, v, cells);
                putcells(cells, v, 2, 1, m_braille, false);
                frames.push_back(us_since(t1));
            }
        }
        clear_wide();
        done(&m);
    }
    figures o = summary(opens), f = summary(frames);
    std::printf("on-screen picture (999 edges, 100 points, up to %zu segments): opening best %.0f us, median "
                "%.0f us, worst %.0f us; one frame best %.0f us, median %.0f us, worst %.0f us\n",
                segs, o.best, o.median, o.worst, f.best, f.median, f.worst);
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: zok_bench [--file EDGES] [--runs N] [--sets N]\n");
    std::exit(2);
}
}  // namespace

int main(int argc, char** argv) {
    plat_script({});   // no terminal: the bell of the preprocessing is only counted
    std::mt19937 g(20240601);
    const char* file = nullptr;
    int sets = 10, reps = 5, positional = 0;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if ((a == "--file" || a == "--runs" || a == "--sets") && k + 1 < argc) {
            const char* v = argv[++k];
            if (a == "--file")
                file = v;
            else if (a == "--runs")
                reps = std::max(1, std::atoi(v));
            else
                sets = std::max(1, std::atoi(v));
        } else if (!a.empty() && a[0] != '-' && positional < 2) {
            // The older form: zok_bench SETS RUNS.
            (positional++ == 0 ? sets : reps) = std::max(1, std::atoi(a.c_str()));
        } else {
            usage();
        }
    }
    const int queries = 100000;
    series s;
    if (file) {
        std::vector<seg> es;
        std::string why;
        if (!bench::readfile(file, &es, &why)) {
            std::fprintf(stderr, "zok_bench: %s:%s\n", file, why.c_str());
            return 1;
        }
        std::printf("%s: %zu edges, %d runs\n", file, es.size(), reps);
        measure(es, reps, queries, g, &s, true);
        report(s, queries);
        return 0;
    }
    for (int set = 0; set < sets; ++set) measure(longedges(g, 999), reps, queries, g, &s, true);
    std::printf("999 non-crossing edges, %d edge sets x %d runs\n", sets, reps);
    report(s, queries);
    viewbench(g, sets, reps);
    growth("long edges (random selections of sweep triangulations)", longedges, g);
    growth("short edges (triangulated jittered grids)", shortedges, g);
    return 0;
}
