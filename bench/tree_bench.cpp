// Timing of what shows the search tree, on sets of 999 non-crossing edges (random selections
// of the edges of triangulations of random points in 0..9999): the construction with and
// without the record of its steps, run by turns on the same graph (the tree alone, and the
// preprocessing's graph and tree); the tree view (its nodes read from the tree, the layout,
// and one frame of 78 x 18 cells at the positions and zooms a reader goes through); and the
// SVG picture of the tree; and the view's two screens through to the page: a frame of the
// tree beside the picture of its chosen node's region from a key (moves, folds, zooms, a
// walk's steps), and a step of the construction drawn. Best, median and worst of each, and
// their ratios within the run.
//   zok_tree_bench [--runs N] [--sets N]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/zokrun.h"
#include "console/keys.h"
#include "geometry/buildlog.h"
#include "picture/scene.h"
#include "picture/svgtree.h"
#include "picture/tree.h"
#include "picture/viewparts.h"
#include "platform/script.h"
#include "task/viewbuild.h"
#include "task/viewtree.h"

namespace {
using namespace bench;

struct times {
    std::vector<double> tree, logged, graph, steps, prep;
    std::vector<double> shapes, layouts, frames, svgs;
    std::vector<double> treekeys, walksteps, buildframes;
    std::size_t nodes = 0, slabs = 0, svgbytes = 0;
    int levels = 0, maxframe = 0;
};

// The graph of values read into the model (the preprocessing's first stage), timed.
double readgraph(const std::string& values) {
    auto t0 = clk::now();
    std::vector<int> v = valedges(values.c_str());
    std::vector<float> poi(v.begin(), v.end());
    initrebs(poi.data(), static_cast<int>(poi.size() / 4));
    return us_since(t0);
}

void construction(const std::string& values, int reps, times* t) {
    buildlog log;
    for (int r = 0; r < reps; ++r) {
        parkdata();
        t->graph.push_back(readgraph(values));
        // By turns on the same graph, each first every other run: the tree alone, and with
        // its record.
        list_knots *a = nullptr, *b = nullptr;
        for (int k = 0; k < 2; ++k) {
            auto t0 = clk::now();
            if ((k + r) % 2 == 0) {
                a = maketree();
                t->tree.push_back(us_since(t0));
            } else {
                b = maketree(&log);
                t->logged.push_back(us_since(t0));
            }
        }
        deltree(a);
        deltree(b);
        log.knots.clear();
        auto t0 = clk::now();
        buildsteps(&log);
        t->steps.push_back(us_since(t0));
        t->slabs = std::max(t->slabs, log.slabs.size());
    }
    parkdata();
    for (int r = 0; r < reps; ++r) t->prep.push_back(run_once(values).total);
}

// The tree view of the calculation's tree: its frames at the places a reader goes through.
void treeview(const std::string& values, int reps, times* t) {
    model m{values};
    build(&m);
    using namespace treepic;
    std::vector<tcell> out;
    for (int r = 0; r < reps; ++r) {
        auto t0 = clk::now();
        shape s = makeshape(root_tree, values.c_str());
        t->shapes.push_back(us_since(t0));
        t->nodes = std::max(t->nodes, s.nodes.size());
        t->levels = std::max(t->levels, s.levels);
        view v;
        t0 = clk::now();
        openview(v, s, 78, 18);
        unfoldall(v, s);
        t->layouts.push_back(us_since(t0));
        t->maxframe = std::max(t->maxframe, v.lay.width);
        // A descent to mark: the leftmost path.
        std::vector<int> path;
        for (int i = 0; i >= 0; i = s.nodes[static_cast<std::size_t>(i)].left >= 0 ? s.nodes[static_cast<std::size_t>(i)].left
                                                                                  : s.nodes[static_cast<std::size_t>(i)].right)
            path.push_back(i);
        auto frame = [&] {
            auto f0 = clk::now();
            drawtree(s, v, path, static_cast<int>(path.size()) / 2, out);
            t->frames.push_back(us_since(f0));
        };
        // The whole tree unfolded: its top, its middle deep down, its far right; the marks;
        // the whole width; and folded as it opens.
        v.x0 = v.lay.width / 2 - 39;
        v.y0 = 0;
        frame();
        v.y0 = v.lay.levels;
        frame();
        scroll(v, 1 << 20, 0);
        frame();
        setzoom(v, s, z_marks);
        frame();
        setzoom(v, s, z_whole);
        frame();
        openview(v, s, 78, 18);
        frame();
    }
    done(&m);
}

void svg(const std::string& values, int reps, times* t) {
    model m{values};
    build(&m);
    for (int r = 0; r < reps; ++r) {
        long n = 0;
        auto t0 = clk::now();
        char* doc = svgtree(values.c_str(), &n);
        t->svgs.push_back(us_since(t0));
        t->svgbytes = std::max(t->svgbytes, static_cast<std::size_t>(n));
        sfree(doc);
    }
    done(&m);
}

// The screens as the view runs them, on the page, with 20 located points.
void screens(const std::string& values, std::mt19937& g, int reps, times* t) {
    model m{values};
    build(&m);
    std::uniform_int_distribution<int> c(0, 9999);
    for (int k = 0; k < 20; ++k) m.text.locate(static_cast<float>(c(g)), static_cast<float>(c(g)));
    const pic::scene sc = pic::makescene(values.c_str());
    const std::vector<viewpic::segment> base = viewpic::lines(sc);
    const viewframe::look look{viewpic::m_braille, false};
    // The walk of the point with the longest descent.
    viewwalk w;
    for (std::size_t k = 0; k < sc.pts.size(); ++k) {
        const pic::point& p = sc.pts[k];
        const list_rebro *lt = nullptr, *rt = nullptr;
        std::vector<viewpic::step> d = viewpic::descent(root_tree, static_cast<float>(p.x), static_cast<float>(p.y), &lt, &rt);
        if (d.size() > w.steps.size()) w.steps = d, w.chosen = static_cast<int>(k);
    }
    const std::size_t steps = w.steps.size();
    const int keys[] = {k_down, k_down, k_right, k_enter, k_down, k_left, '-', '+', k_up, k_enter, '*', k_pgdn, '-', k_home};
    for (int r = 0; r < reps; ++r) {
        treescreen ts;
        treeopen(ts, values.c_str(), sc, look);
        w.at = -1;
        for (int k : keys) {
            auto t0 = clk::now();
            treekey(ts, k);
            treeshow(ts, sc, base, w, look);
            t->treekeys.push_back(us_since(t0));
        }
        for (w.at = 0; w.at <= static_cast<int>(steps) + 1; ++w.at) {
            auto t0 = clk::now();
            treeshow(ts, sc, base, w, look);
            t->walksteps.push_back(us_since(t0));
        }
        buildscreen b;
        buildopen(b);
        viewpic::viewer v;
        v.g = viewframe::gridof(look, viewframe::cols, viewframe::rows);
        viewpic::fit(v, sc.box.x0, sc.box.y0, sc.box.x1, sc.box.y1);
        std::vector<viewpic::cell> cells;
        const int n = static_cast<int>(b.log.steps.size());
        for (int k = 0; k <= 40; ++k) {
            b.at = k * n / 40;
            auto t0 = clk::now();
            buildshow(b, v, sc, base, look, cells);
            t->buildframes.push_back(us_since(t0));
        }
    }
    done(&m);
}

void figline(const char* what, const std::vector<double>& v, const char* unit = "us") {
    figures f = summary(v);
    const char* form = unit[0] == 'x' ? "  %-52s best %7.2f %s, median %7.2f %s, worst %7.2f %s\n"
                                      : "  %-52s best %7.1f %s, median %7.1f %s, worst %7.1f %s\n";
    std::printf(form, what, f.best, unit, f.median, unit, f.worst, unit);
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: zok_tree_bench [--runs N] [--sets N]\n");
    std::exit(2);
}
}  // namespace

int main(int argc, char** argv) {
    plat_script({});   // no terminal: the bell of the preprocessing is only counted
    std::mt19937 g(20240629);
    int sets = 10, reps = 5;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if ((a == "--runs" || a == "--sets") && k + 1 < argc)
            (a == "--runs" ? reps : sets) = std::max(1, std::atoi(argv[++k]));
        else
            usage();
    }
    times t;
    for (int set = 0; set < sets; ++set) {
        std::string values = valuestring(longedges(g, 999));
        construction(values, reps, &t);
        treeview(values, reps, &t);
        svg(values, reps, &t);
        screens(values, g, reps, &t);
    }
    std::printf("999 non-crossing edges, %d edge sets x %d runs: trees of up to %zu nodes, depth up to %d, "
                "%zu slabs\n",
                sets, reps, t.nodes, t.levels, t.slabs);
    std::printf("the construction and the record of its steps:\n");
    figline("tree (maketree)", t.tree);
    figline("tree with the record of its steps", t.logged);
    figline("the steps of the current graph (buildsteps)", t.steps);
    figline("values + graph", t.graph);
    figline("the whole preprocessing (prginst, printout included)", t.prep);
    std::vector<double> ratio, prepratio;
    for (std::size_t i = 0; i < t.tree.size(); ++i) {
        ratio.push_back(t.logged[i] / t.tree[i]);
        prepratio.push_back((t.graph[i] + t.logged[i]) / (t.graph[i] + t.tree[i]));
    }
    figline("ratio: tree with record / tree", ratio, "x");
    figline("ratio: graph + tree with record / graph + tree", prepratio, "x");
    std::printf("the tree view (78 x 18 cells; widest layout %d columns):\n", t.maxframe);
    figline("its nodes from the tree (makeshape)", t.shapes);
    figline("opened, then unfolded whole (two layouts)", t.layouts);
    figline("one frame (labels, marks, whole width, folded)", t.frames);
    std::printf("the SVG picture of the tree (up to %zu bytes):\n", t.svgbytes);
    figline("svgtree", t.svgs);
    std::printf("the view's screens on the page (tree 48 x 18 beside a picture of 29 x 18, braille):\n");
    figline("the tree screen, a key and its frame", t.treekeys);
    figline("the tree screen, a step of the walk", t.walksteps);
    figline("the construction screen, one step (78 x 18)", t.buildframes);
    return 0;
}
