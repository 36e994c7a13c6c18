// Timing of one edit of the graph in the view, from the key to the redrawn frame: the edit
// with its crossing check (task/graphedit.h), the graph and search tree computed again
// (without the printout), the answers of the located points, the scene and one frame of
// the on-screen picture; on 999 non-crossing edges with 100 located points. An edge added
// (after one was deleted), an edge deleted, a vertex moved by a unit; a refused move costs
// the check and the frame only.
//   zok_edit_bench [--runs N] [--sets N]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/zokrun.h"
#include "console/video.h"
#include "geometry/located.h"
#include "platform/script.h"
#include "picture/viewparts.h"
#include "task/graphedit.h"

namespace {
using namespace bench;
using namespace viewpic;

struct stages {
    std::vector<double> total, check, compute, answers, scene, frame;
};

struct sample {
    double check, compute, answers, scene, frame;
};

// The view's work after an edit was made: the computation, the answers of the points, the
// scene and the frame; the camera stays where it was.
sample redraw(const graphedit& g, std::string& values, const std::vector<float>& pts, viewer& v,
              std::vector<cell>& cells, bool made) {
    sample s{0, 0, 0, 0, 0};
    auto t = clk::now();
    if (made) {
        values = g.values;
        parkdata();
        dsyms = values.data();
        prgbuild();
        s.compute = us_since(t);
    }
    t = clk::now();
    foundclear();
    for (std::size_t q = 0; q + 1 < pts.size(); q += 2) {
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        fastsearch(root_tree, pts[q], pts[q + 1], &lt, &rt);
        foundadd(pts[q], pts[q + 1], lt, rt);
    }
    s.answers = us_since(t);
    t = clk::now();
    pic::scene scn = pic::makescene(values.c_str());
    plot sc;
    sc.segs = lines(scn);
    sc.pts = scn.pts;
    sc.chosen = static_cast<int>(sc.pts.size()) - 1;
    answers(scn, scn.pts.back(), sc.segs);
    s.scene = us_since(t);
    t = clk::now();
    draw(sc, v, cells);
    putcells(cells, v, 2, 1, m_braille, false);
    s.frame = us_since(t);
    return s;
}

void add(stages& st, const sample& s) {
    st.check.push_back(s.check);
    st.compute.push_back(s.compute);
    st.answers.push_back(s.answers);
    st.scene.push_back(s.scene);
    st.frame.push_back(s.frame);
    st.total.push_back(s.check + s.compute + s.answers + s.scene + s.frame);
}

void report(const char* what, const stages& st) {
    figures t = summary(st.total);
    std::printf("%-28s %5zu edits: best %6.0f us, median %6.0f us, worst %6.0f us", what, st.total.size(), t.best,
                t.median, t.worst);
    std::printf("   (medians: check %.0f, computation %.0f, answers %.0f, scene %.0f, frame %.0f)\n",
                summary(st.check).median, summary(st.compute).median, summary(st.answers).median,
                summary(st.scene).median, summary(st.frame).median);
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: zok_edit_bench [--runs N] [--sets N]\n");
    std::exit(2);
}
}  // namespace

int main(int argc, char** argv) {
    plat_script({});   // no terminal
    int sets = 10, runs = 20;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if ((a == "--runs" || a == "--sets") && k + 1 < argc)
            (a == "--runs" ? runs : sets) = std::max(1, std::atoi(argv[++k]));
        else
            usage();
    }
    std::mt19937 rng(20240628);
    stages added, deleted, moved, refused;
    for (int set = 0; set < sets; ++set) {
        std::vector<seg> es = longedges(rng, 999);
        graphedit g;
        editopen(&g, valuestring(es).c_str());
        std::string values = g.values;
        dsyms = values.data();
        prgbuild();
        // 100 located points, whole numbers as the view takes them.
        std::vector<float> pts;
        std::uniform_int_distribution<int> c(0, 9999);
        for (int q = 0; q < 100; ++q) pts.insert(pts.end(), {static_cast<float>(c(rng)), static_cast<float>(c(rng))});
        viewer v{{78, 18, 2, 4}, {}, 0, 0};
        pic::extent box = pic::makescene(values.c_str()).box;
        fit(v, box.x0, box.y0, box.x1, box.y1);
        std::vector<cell> cells;
        for (int r = 0; r < runs; ++r) {
            int k = std::uniform_int_distribution<int>(1, static_cast<int>(g.edges.size()))(rng);
            gedge e = g.edges[static_cast<std::size_t>(k - 1)];

            auto t = clk::now();
            bool ok = editdelete(&g, k);
            double check = us_since(t);
            sample s = redraw(g, values, pts, v, cells, ok);
            s.check = check;
            add(deleted, s);

            t = clk::now();
            ok = editadd(&g, e.a, e.b);
            check = us_since(t);
            if (!ok) std::printf("refused: %s\n", g.note.c_str());
            s = redraw(g, values, pts, v, cells, ok);
            s.check = check;
            add(added, s);

            gedge f = g.edges[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 998)(rng))];
            gpt to{f.a.x + (f.a.x < 9999 ? 1 : -1), f.a.y};
            t = clk::now();
            ok = editmove(&g, f.a, to);
            check = us_since(t);
            s = redraw(g, values, pts, v, cells, ok);
            s.check = check;
            add(ok ? moved : refused, s);
            if (ok) {
                editundo(&g);
                redraw(g, values, pts, v, cells, true);
            }
        }
        clear_wide();
        parkdata();
    }
    std::printf("one edit of 999 edges with 100 located points, from the key to the redrawn frame (%d sets x %d)\n",
                sets, runs);
    report("edge added", added);
    report("edge deleted", deleted);
    report("vertex moved by a unit", moved);
    report("move refused", refused);
    return 0;
}
