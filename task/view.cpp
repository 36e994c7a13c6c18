// The on-screen picture of a calculation in the place of the data and results windows: the
// cursor cross, zoom, points located by Enter or a click as the point dialog would, the
// descent of the chosen point through the search tree step by step, and the way to the
// view's other screens (the construction, task/viewbuild.cpp; the tree, task/viewtree.cpp).
#include "task/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/keys.h"
#include "console/video.h"
#include "input/user.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "task/results.h"
#include "task/viewbuild.h"
#include "task/viewframe.h"
#include "task/viewtree.h"
#include "picture/viewparts.h"

using namespace viewpic;
using viewframe::top, viewframe::left, viewframe::cols, viewframe::rows, viewframe::bigstep;

namespace {
// The view's screens: the picture, the construction step by step, the search tree.
enum screen { s_picture, s_build, s_tree };
const uchar buildhot = keytohot("П"_cp[0]), treehot = keytohot("Д"_cp[0]);

// Everything the view keeps while it is shown (a mode of its own adds its part here).
struct state {
    viewer v;
    const char* values = nullptr;   // the calculation's, while they are current
    pic::scene sc;                  // rebuilt by rebuild() from the model and the record
    std::vector<segment> base;      // its lines in the view's inks
    int chosen = -1;                // the point whose rays are drawn, -1 none
    std::vector<step> steps;        // the chosen point's descent while it is walked
    const list_rebro* lt = nullptr;
    const list_rebro* rt = nullptr;
    // The walk: -1 none, 0 the point named, 1..steps.size() the steps, then the answer.
    int at = -1;
    std::vector<int> screens;       // the screens opened, the one shown last; Esc goes back
    buildscreen build;
    treescreen tree;
    dotmode mode = m_plain;
    bool mono = false;
    std::string note;               // a comment shown until the next key
    std::vector<cell> cells;        // the grid as last drawn
    // The page the view covers, kept whole while it is shown. A point located meanwhile
    // has its report drawn into it (the results window's lines, its cursor), as it would be
    // drawn on the page, so that Esc gives back the page with the report in it.
    unsigned char under[page_bytes];
};
state st;

int screen() { return st.screens.back(); }

// The scene of the model and the record, as it is now.
void rebuild() {
    st.sc = pic::makescene(st.values);
    st.base = lines(st.sc);
}

// The region the answer stands for: the last node's region with its decision taken.
pic::region leaf() {
    if (st.steps.empty()) return {bymin, bymax, nullptr, nullptr};
    const step& s = st.steps.back();
    pic::region a = s.region;
    if (!s.node->reb) (s.right ? a.lo : a.hi) = s.node->y;
    else (s.right ? a.l : a.r) = s.node->reb;
    return a;
}

plot compose() {
    plot s;
    s.segs = st.base;
    s.pts = st.sc.pts;
    s.chosen = st.chosen;
    if (st.chosen >= 0) answers(st.sc, st.sc.pts[static_cast<std::size_t>(st.chosen)], s.segs);
    int n = static_cast<int>(st.steps.size());
    if (st.at >= 1 && st.at <= n) {
        const step& k = st.steps[static_cast<std::size_t>(st.at - 1)];
        s.lit = true;
        s.region = k.region;
        const list_rebro* e = k.node->reb;
        double y = k.node->y;
        if (e) s.segs.push_back({e->a->x, e->a->y, e->b->x, e->b->y, i_node, d_solid});
        else
            s.segs.push_back({pic::side(st.sc.f, k.region.l, y, true), y, pic::side(st.sc.f, k.region.r, y, false), y,
                              i_node, d_solid});
    } else if (st.at == n + 1) {
        s.lit = true;
        s.region = leaf();
    }
    return s;
}

std::string pointtext(double x, double y) {
    std::string s = "(";
    s += whole(x) + "," + whole(y) + ")";
    return s;
}

// The comment: the step or the answer while walking, a note, else where the cursor is.
std::string comment() {
    if (st.at >= 0) {
        const pic::point& p = st.sc.pts[static_cast<std::size_t>(st.chosen)];
        int n = static_cast<int>(st.steps.size());
        if (st.at == 0) return walkstart(p, n);
        if (st.at <= n)
            return steptext(st.steps[static_cast<std::size_t>(st.at - 1)], st.at, n, static_cast<float>(p.x),
                            static_cast<float>(p.y));
        std::string head = n == 0 ? "Точка вне полосы графа. Ответ: "_cp : "Ответ: "_cp;
        return head + answertext(st.lt, st.rt);
    }
    if (!st.note.empty()) return st.note;
    if (screen() == s_tree) return treecomment(st.tree);
    gpoint c = cursor(st.v);
    std::string t = "Курсор: x = "_cp + whole(c.x) + ", y = " + whole(c.y);
    for (const pic::point& p : st.sc.pts) {
        int col, row;
        if (cellof(st.v, p.x, p.y, &col, &row) && col == st.v.col && row == st.v.row)
            t += "   точка "_cp + std::to_string(p.n) + " " + pointtext(p.x, p.y);
    }
    return t;
}

walkview walkof() {
    walkview w;
    if (st.chosen >= 0) w.p = &st.sc.pts[static_cast<std::size_t>(st.chosen)];
    w.steps = &st.steps;
    w.at = st.at;
    return w;
}

void show() {
    const viewframe::look k{st.mode, st.mono};
    if (screen() == s_build) {
        buildshow(st.build, st.v, st.sc, st.base, k, st.cells);
        return;
    }
    if (screen() == s_tree) {
        treeshow(st.tree, st.sc, st.base, walkof(), k);
        status(comment().c_str());
        return;
    }
    viewframe::frame("  Схема  "_cp, "");
    draw(compose(), st.v, st.cells);
    putcells(st.cells, st.v, top, left, st.mode, st.mono);
    status(comment().c_str());
    if (st.at >= 0)
        bottom(" Esc-конец шагов  Space-дальше  Tab-выбор  Navi-курсор  +,- масштаб"_cp);
    else
        bottom(" Esc-выход  Enter-точка  Space-шаги  Tab-выбор  П-построение  Д-дерево"_cp);
    goto_xy(top + st.v.row, left + st.v.col);
}

void choose(int k) {
    st.chosen = k;
    st.at = -1;
    st.steps.clear();
}

// Locates the cursor's point, whole numbers as the point dialog takes them, through the
// results view's own query: the same report, the same bell.
void locate() {
    gpoint c = cursor(st.v);
    double x = c.x, y = c.y;
    if (!loc_flag) {
        st.note = "Поиск точек в этом режиме не выполняется"_cp;
        return;
    }
    if (x < 0 || y < 0 || x > 9999 || y > 9999) {
        st.note = "Точка "_cp + pointtext(x, y) + " не взята: координаты от 0 до 9999, как в диалоге"_cp;
        return;
    }
    unsigned char* page = vid_mem;
    vid_mem = st.under;
    locat(static_cast<float>(x), static_cast<float>(y));
    vid_mem = page;
    rebuild();
    choose(static_cast<int>(st.sc.pts.size()) - 1);
    if (st.chosen < 0) return;
    const pic::point& p = st.sc.pts.back();
    st.note = "Точка "_cp + std::to_string(p.n) + " " + pointtext(x, y) + ": " + answertext(p.lt, p.rt);
}

// The walk: the point named first (and brought into view), then its steps one by one,
// then its answer; once more and the walk ends.
void walk() {
    if (st.chosen < 0) {
        st.note = "Найденных точек нет: Enter или щелчок находит точку под курсором"_cp;
        return;
    }
    const pic::point& p = st.sc.pts[static_cast<std::size_t>(st.chosen)];
    if (st.at < 0) {
        st.steps = descent(root_tree, static_cast<float>(p.x), static_cast<float>(p.y), &st.lt, &st.rt);
        st.at = 0;
        bring(st.v, p.x, p.y);
    } else if (++st.at > static_cast<int>(st.steps.size()) + 1) {
        choose(st.chosen);
    }
}

// Tab, Shift+Tab: the next or the previous located point chosen (past the last the first,
// before the first the last), named and brought into view.
void pick(int k) {
    choose(k);
    const pic::point& p = st.sc.pts[static_cast<std::size_t>(k)];
    bring(st.v, p.x, p.y);
    st.note = "Выбрана точка "_cp + std::to_string(p.n) + " " + pointtext(p.x, p.y) + " из "_cp +
              std::to_string(st.sc.pts.size()) + "; Space - её поиск по шагам"_cp;
}

// The keys of the walk, in the picture and in the tree; false for any other.
bool walkkey(int c) {
    int n = static_cast<int>(st.sc.pts.size());
    switch (c) {
    case k_space: walk(); return true;
    case k_tab: if (n) pick((st.chosen + 1) % n); return true;
    case k_shtab: if (n) pick((st.chosen + n - 1) % n); return true;
    default: return false;
    }
}

// Screen s shown: where it was opened already, the screens opened from it closed again.
void enter(int s) {
    auto it = std::find(st.screens.begin(), st.screens.end(), s);
    if (it != st.screens.end()) st.screens.erase(it + 1, st.screens.end());
    else st.screens.push_back(s);
}

// The construction from its first step; from the tree, from the step of its chosen node.
void openbuild() {
    if (screen() == s_build) return;
    if (!buildopen(st.build, screen() == s_tree ? treenode(st.tree) : 0)) {
        st.note = "Рёбер нет: дерево поиска пусто"_cp;
        return;
    }
    enter(s_build);
}

// The tree, with its root chosen; from the construction, with the node of its step.
void opentree() {
    const int node = screen() == s_build ? buildnode(st.build) : 0;
    const bool open = std::find(st.screens.begin(), st.screens.end(), s_tree) != st.screens.end();
    if (!open && !treeopen(st.tree, st.values, st.sc, {st.mode, st.mono})) {
        st.note = "Рёбер нет: дерево поиска пусто"_cp;
        return;
    }
    enter(s_tree);
    if (node > 0) treechoose(st.tree, node);
}

// Esc: the walk ends, else the screen closes; false when the last one is closing.
bool back() {
    if (screen() != s_build && st.at >= 0) {
        choose(st.chosen);
        return true;
    }
    st.screens.pop_back();
    return !st.screens.empty();
}

bool ingrid(mouse_at m) { return m.x >= top && m.x < top + rows && m.y >= left && m.y < left + cols; }

void key(int c) {
    viewer& v = st.v;
    const uchar hot = c > 0 && c < 256 ? keytohot(static_cast<uchar>(c)) : 0;
    if (hot && hot == buildhot) return openbuild();
    if (hot && hot == treehot) return opentree();
    if (screen() == s_build) {
        buildkey(st.build, c, v, st.sc);
        return;
    }
    if (walkkey(c)) return;
    if (screen() == s_tree) {
        treekey(st.tree, c);
        return;
    }
    switch (c) {
    case k_left: move(v, -1, 0); break;
    case k_right: move(v, 1, 0); break;
    case k_up: move(v, 0, -1); break;
    case k_down: move(v, 0, 1); break;
    case k_cleft: move(v, -bigstep, 0); break;
    case k_cright: move(v, bigstep, 0); break;
    case k_pgup: case k_cup: move(v, 0, -bigstep); break;
    case k_pgdn: case k_cdown: move(v, 0, bigstep); break;
    case '+': case '=': zoom(v, 2); break;
    case '-': case '_': zoom(v, 0.5); break;
    case k_home: fit(v, st.sc.box.x0, st.sc.box.y0, st.sc.box.x1, st.sc.box.y1); break;
    case k_enter: locate(); break;
    default:
        if (!is_mouse(c) || !ingrid(mouse_of(c))) break;
        mouse_at m = mouse_of(c);
        jump(v, m.y - left, m.x - top);
        if (m.kind == m_click) locate();
        else zoom(v, m.kind == m_wheelup ? 2 : 0.5);
        break;
    }
}

void leave(unsigned char* page) {
    vid_mem = page;
    clear_wide();
    std::memcpy(vid_mem, st.under, page_bytes);
}

// The view opened on its first screen; Esc from that screen gives back the page as it was.
void open(int first) {
    unsigned char* page = vid_mem;
    st = state{};
    std::memcpy(st.under, page, page_bytes);
    st.mode = dotmode_now();
    st.mono = plat_colours() == 0;
    st.v.g = viewframe::gridof({st.mode, st.mono}, cols, rows);
    // The dropped edges come from the values the results were computed from; once the
    // input has changed those are gone.
    st.values = change_flag ? nullptr : dsyms;
    rebuild();
    choose(static_cast<int>(st.sc.pts.size()) - 1);
    fit(st.v, st.sc.box.x0, st.sc.box.y0, st.sc.box.x1, st.sc.box.y1);
    // Without a tree the tree's key opens the picture, which says why.
    st.screens = {s_picture};
    if (first == s_tree && treeopen(st.tree, st.values, st.sc, {st.mode, st.mono})) st.screens = {s_tree};
    else if (first == s_tree) st.note = "Рёбер нет: дерево поиска пусто"_cp;
    try {
        for (;;) {
            show();
            int c = getsym();
            st.note.clear();
            if (c == k_esc) {
                if (back()) continue;
                break;
            }
            key(c);
        }
    } catch (...) {
        leave(page);
        throw;
    }
    leave(page);
}
}  // namespace

void viewshow() { open(s_picture); }
void viewtree() { open(s_tree); }
