// Timing of one edit of the graph in the view, from the key to the redrawn frame: the edit
// with its crossing check (task/graphedit.h), the graph and search tree computed again
// (without the printout), the answers of the located points, the scene and one frame of
// the on-screen picture; on 999 non-crossing edges with 100 located points. First stage
// by stage (an edge added after one was deleted, an edge deleted, a vertex moved by a unit;
// a refused move costs the check and the frame only), then through the picture itself
// (task/view.cpp run on a key script, each key timed from its hand-out to the wait for the
// next: the clicks, drags and keys of the editing mode as a user gives them).
//   zok_edit_bench [--runs N] [--sets N]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/zokrun.h"
#include "console/keys.h"
#include "console/video.h"
#include "geometry/located.h"
#include "platform/script.h"
#include "picture/viewparts.h"
#include "shell/scr.h"
#include "task/calcmenu.h"
#include "task/graphedit.h"
#include "task/results.h"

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

// ---- Through the picture.
enum kind { b_press, b_delete, b_added, b_addrefused, b_undo, b_redo, b_moved, b_refused, b_cursor, b_kinds };
const char* const kindnames[b_kinds] = {"mouse press (cursor)", "edge deleted (a click)", "edge added (second click)",
                                        "edge refused (second click)", "undo (Ctrl+Z)", "redo (Ctrl+Y)",
                                        "vertex dragged a cell", "drag refused", "cursor moved (arrow)"};

// The script and which of its keys to time as what; the picture's editing replayed beside
// it (the same checks on the same cells), so that each timed key is known to be made or
// refused.
struct script {
    std::vector<int> keys;
    std::vector<int> kinds;   // per key, -1: not timed
    void add(int key, int k = -1) {
        keys.push_back(key);
        kinds.push_back(k);
    }
};

int mouse(int kind, int col, int row) { return mouse_code(kind, 2 + row, 1 + col); }

gbox boxat(const viewer& v, int col, int row) {
    cellbox b = boxof(v, col, row);
    return {b.x0, b.y0, b.x1, b.y1};
}

// Where an end put at a cell goes: the vertex in it nearest its centre, else its point.
gpt snap(const graphedit& g, const viewer& v, int col, int row) {
    gpt p;
    if (vertexin(g, boxat(v, col, row), &p)) return p;
    viewer t = v;
    jump(t, col, row);
    return {static_cast<int>(cursor(t).x), static_cast<int>(cursor(t).y)};
}

bool isvertex(const graphedit& g, gpt p) {
    for (const gedge& e : g.edges)
        if ((e.a.x == p.x && e.a.y == p.y) || (e.b.x == p.x && e.b.y == p.y)) return true;
    return false;
}

// The edges as the form takes them (what the picture hands over).
std::string formvalues(const graphedit& g) {
    std::string s = std::to_string(g.edges.size()) + '\1';
    for (const gedge& e : g.edges)
        for (int c : {e.a.x, e.a.y, e.b.x, e.b.y}) s += std::to_string(c) + '\1';
    return s;
}

void throughview(int sets, int runs) {
    std::mt19937 rng(20240629);
    std::vector<double> times[b_kinds];
    int mismatches = 0;
    install();
    calcinit();
    for (int set = 0; set < sets; ++set) {
        std::vector<seg> es = longedges(rng, 999);
        std::string values = valuestring(es);
        graphedit g;
        editopen(&g, values.c_str());
        // The picture as it opens on the calculation, twice as near.
        viewer v{{78, 18, 2, 4}, {}, 0, 0};
        dsyms = values.data();
        prgbuild();
        pic::extent box = pic::makescene(values.c_str()).box;
        parkdata();
        fit(v, box.x0, box.y0, box.x1, box.y1);
        zoom(v, 2);
        std::uniform_int_distribution<int> col(0, 77), row(0, 17);
        script sc;
        // "Вычисления", the point dialog left, the picture, nearer; 100 points located by clicks.
        for (int k : {int{k_enter}, int{k_esc}, int{static_cast<unsigned char>("С"_cp[0])}, int{'+'}}) sc.add(k);
        for (int q = 0; q < 100; ++q) {
            int c = col(rng), r = row(rng);
            sc.add(mouse(m_click, c, r));
            sc.add(mouse(m_release, c, r));
        }
        sc.add(562);      // F4
        sc.add(k_tab);    // the delete tool: a click deletes, a drag still moves
        for (int run = 0; run < runs; ++run) {
            int c, r, k;
            do {
                c = col(rng), r = row(rng);
            } while (!(k = edgein(g, boxat(v, c, r))));
            sc.add(mouse(m_click, c, r), b_press);
            sc.add(mouse(m_release, c, r), b_delete);
            gedge gone = g.edges[static_cast<std::size_t>(k - 1)];
            editdelete(&g, k);
            // Drawn again by clicks at its ends' cells (the draw tool), where they are on
            // the grid; Esc where the line would go on (or the edge was refused).
            int ca, ra, cb, rb;
            if (cellof(v, gone.a.x, gone.a.y, &ca, &ra) && cellof(v, gone.b.x, gone.b.y, &cb, &rb)) {
                gpt p = snap(g, v, ca, ra), q = snap(g, v, cb, rb);
                bool joins = isvertex(g, q);
                bool added = editadd(&g, p, q);
                sc.add(k_tab);
                for (int key : {mouse(m_click, ca, ra), mouse(m_release, ca, ra), mouse(m_click, cb, rb)}) sc.add(key);
                sc.add(mouse(m_release, cb, rb), added ? b_added : b_addrefused);
                if (!added || !joins) sc.add(k_esc);
                sc.add(k_tab);
                if (added) {
                    sc.add(26, b_undo);
                    editundo(&g);
                }
            }
            for (int key : {26, 25, 26}) {
                sc.add(key, key == 26 ? b_undo : b_redo);
                key == 26 ? editundo(&g) : editredo(&g);
            }
            // A vertex on the grid dragged one cell right or down.
            gpt from, to;
            do {
                const gedge& e = g.edges[std::uniform_int_distribution<std::size_t>(0, g.edges.size() - 1)(rng)];
                if (!cellof(v, e.a.x, e.a.y, &c, &r) || c >= 77 || r >= 17) continue;
                if (vertexin(g, boxat(v, c, r), &from)) break;
            } while (true);
            int c1 = c + (run % 2 ? 0 : 1), r1 = r + (run % 2 ? 1 : 0);
            if (!vertexin(g, boxat(v, c1, r1), &to)) {
                viewer t = v;
                jump(t, c1, r1);
                to = {static_cast<int>(cursor(t).x), static_cast<int>(cursor(t).y)};
            }
            bool made = editmove(&g, from, to);
            sc.add(mouse(m_click, c, r), b_press);
            sc.add(mouse(m_drag, c1, r1));
            sc.add(mouse(m_release, c1, r1), made ? b_moved : b_refused);
            if (made) {
                sc.add(26, b_undo);
                editundo(&g);
            }
            sc.add(run % 2 ? int{k_left} : int{k_right}, b_cursor);
        }
        // One deletion kept, and handed over: the picture's edges against the replay's.
        int c, r, k;
        do {
            c = col(rng), r = row(rng);
        } while (!(k = edgein(g, boxat(v, c, r))));
        sc.add(mouse(m_click, c, r));
        sc.add(mouse(m_release, c, r));
        editdelete(&g, k);
        for (int key : {int{k_esc}, int{k_esc}, int{k_enter}}) sc.add(key);

        dsyms = values.data();
        change_flag = 1;
        clear_wide();
        makescr();
        plat_script(sc.keys);
        try {
            calc();
        } catch (const plat_exited&) {
        }
        const std::vector<long long>& t = script_key_times();
        for (std::size_t i = 0; i + 1 < t.size() && i < sc.kinds.size(); ++i)
            if (sc.kinds[i] >= 0) times[sc.kinds[i]].push_back(static_cast<double>(t[i + 1] - t[i]) / 1000.0);
        if (!dsyms || formvalues(g) != dsyms) ++mismatches;
        dsyms = nullptr;
        parkdata();
    }
    std::printf("\nthrough the picture, each key from its hand-out to the wait for the next (%d sets x %d)\n", sets, runs);
    for (int k = 0; k < b_kinds; ++k) {
        figures f = summary(times[k]);
        std::printf("%-28s %5zu keys:  best %6.0f us, median %6.0f us, worst %6.0f us\n", kindnames[k], times[k].size(),
                    f.best, f.median, f.worst);
    }
    if (mismatches) std::printf("the replay and the picture disagree in %d sets: the figures are not what they say\n", mismatches);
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
    throughview(sets, runs);
    return 0;
}
