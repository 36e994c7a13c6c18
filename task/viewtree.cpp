// The search tree in the view: the tree view's frame (picture/tree.h) in cells of the page
// beside a small picture of the graph, the keys through the tree, and the chosen node's
// region and the walk's descent in both.
#include "task/viewtree.h"

#include <algorithm>

#include "console/keys.h"
#include "console/video.h"
#include "geometry/geometry.h"
#include "platform/cp866.h"
#include "platform/mouse.h"
#include "task/report.h"

using namespace viewpic;
using namespace treepic;

namespace {
constexpr int tcols = 48;   // the tree's columns; then a divider, then the picture
constexpr int divider = viewframe::left + tcols;
constexpr int pleft = divider + 1, pcols = viewframe::cols - tcols - 1;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The colours of the tree's cells: medians white and edge nodes light cyan as the edges in
// the picture; the walk's nodes on the blue of its regions, its step on magenta as the
// picture's node, the chosen node in reverse. Without colours: bold and reverse.
int attrof(const tcell& c, bool mono) {
    if (c.mark & m_step) return mono ? 0x78 : 0x5F;
    if (c.mark & m_chosen) return 0x70;
    const bool label = c.ink == t_median || c.ink == t_edge;
    if (c.mark & m_path) return mono ? 0x0F : label ? 0x1E : 0x0E;
    if (mono) return c.ink == t_mapview ? 0x70 : 0x07;
    switch (c.ink) {
    case t_median: return 0x0F;
    case t_edge: return 0x0B;
    case t_fold: return 0x08;
    case t_mapview: return 0x17;
    default: return 0x07;
    }
}

// The node whose label or mark covers the frame cell (col, row), -1 none.
int nodeat(const treescreen& t, int col, int row) {
    const int per = rowsper(t.v), y = row + t.v.y0;
    if (y < 0 || y % per != 0 || at(y / per) >= t.v.lay.rows.size()) return -1;
    for (int i : t.v.lay.rows[at(y / per)]) {
        int c, r;
        if (!cellof(t.v, t.s, i, &c, &r)) continue;
        const int w = t.v.zoom == z_labels ? t.v.lay.w[at(i)] : 1;
        if (r == row && col >= c && col < c + w) return i;
    }
    return -1;
}

segment edgeseg(const list_rebro* e, unsigned char ink) { return {e->a->x, e->a->y, e->b->x, e->b->y, ink, d_solid}; }
}  // namespace

bool treeopen(treescreen& t, const char* values, const pic::scene& sc, const viewframe::look& k) {
    t = treescreen{};
    if (!root_tree) return false;
    t.s = makeshape(root_tree, values);
    openview(t.v, t.s, tcols, viewframe::rows);
    t.pic.g = viewframe::gridof(k, pcols, viewframe::rows);
    fit(t.pic, sc.box.x0, sc.box.y0, sc.box.x1, sc.box.y1);
    return true;
}

void treechoose(treescreen& t, int node) { choose(t.v, t.s, node - 1); }
int treenode(const treescreen& t) { return t.v.chosen + 1; }

bool treekey(treescreen& t, int c) {
    view& v = t.v;
    switch (c) {
    case k_up: go(v, t.s, go_up); break;
    case k_down: go(v, t.s, go_down); break;
    case k_left: go(v, t.s, go_left); break;
    case k_right: go(v, t.s, go_right); break;
    case k_enter: fold(v, t.s), t.folded = true; break;
    case '*': unfoldall(v, t.s), t.folded = true; break;
    case k_home: choose(v, t.s, 0); break;
    case k_pgup: case k_cup: scroll(v, 0, -v.rows / 2); break;
    case k_pgdn: case k_cdown: scroll(v, 0, v.rows / 2); break;
    case k_cleft: scroll(v, -v.cols / 2, 0); break;
    case k_cright: scroll(v, v.cols / 2, 0); break;
    case '+': case '=': case '-': case '_':
        setzoom(v, t.s, v.zoom + (c == '+' || c == '=' ? -1 : 1));
        if (!t.folded) fitfolds(v, t.s), choose(v, t.s, v.chosen);
        break;
    default: {
        if (!is_mouse(c)) return false;
        mouse_at m = mouse_of(c);
        if (m.kind == m_wheelup || m.kind == m_wheeldn) {
            scroll(v, 0, m.kind == m_wheelup ? -3 : 3);
            break;
        }
        if (m.kind != m_click) break;   // the button's drags and release, the pointer's moves
        int i = nodeat(t, m.y - viewframe::left, m.x - viewframe::top);
        if (m.y < divider && i >= 0) choose(v, t.s, i);
        break;
    }
    }
    return true;
}

std::string treecomment(const treescreen& t) {
    if (t.s.nodes.empty()) return "";
    const list_knots* k = t.s.nodes[at(t.v.chosen)].k;
    return "Узел "_cp + std::to_string(t.v.chosen + 1) + " в распечатке:"_cp + printline(k->reb, k->y);
}

void treeshow(treescreen& t, const pic::scene& sc, const std::vector<segment>& base, const viewwalk& w,
              const viewframe::look& k) {
    // The walk's nodes so far, and the one of its step; the chosen node follows the step.
    const pic::point* wp = walkpoint(w, sc);
    std::vector<const list_knots*> visited;
    const int n = static_cast<int>(w.steps.size());
    for (int i = 0; wp && i < std::min(w.at, n); ++i) visited.push_back(w.steps[at(i)].node);
    const std::vector<int> path = pathof(t.s, visited);
    const int now = wp && w.at >= 1 && w.at <= n ? w.at - 1 : -1;
    const int pn = wp && w.at >= 0 ? wp->n : 0;
    if (pn != t.follown || w.at != t.followat) {
        if (now >= 0 && at(now) < path.size()) choose(t.v, t.s, path[at(now)]);
        t.follown = pn;
        t.followat = w.at;
    }

    drawtree(t.s, t.v, path, now, t.tcells);
    for (int r = 0; r < t.v.rows; ++r)
        for (int c = 0; c < t.v.cols; ++c) {
            const tcell& x = t.tcells[at(r * t.v.cols + c)];
            write_wide(viewframe::top + r, viewframe::left + c, x.ch, attrof(x, k.mono), 0);
        }

    // The picture: the chosen node's region before its decision and its height or edge; at
    // the walk's answer, with its last node chosen, the region of the answer.
    plot p;
    p.segs = base;
    p.pts = sc.pts;
    if (wp) {
        p.chosen = w.chosen;
        answers(sc, *wp, p.segs);
    }
    if (!t.s.nodes.empty()) {
        const node& c = t.s.nodes[at(t.v.chosen)];
        p.lit = true;
        p.region = {c.lo, c.hi, c.l, c.r};
        if (wp && n > 0 && w.at > n && !path.empty() && path.back() == t.v.chosen) {
            p.region = walkleaf(w);
        } else if (c.k->reb) {
            p.segs.push_back(edgeseg(c.k->reb, i_node));
        } else {
            p.segs.push_back({pic::side(sc.f, c.l, c.k->y, true), c.k->y, pic::side(sc.f, c.r, c.k->y, false), c.k->y,
                              i_node, d_solid});
        }
    }
    draw(p, t.pic, t.pcells);

    const std::string caption = wheretext(t.s, t.v);
    viewframe::frame("  Дерево поиска  "_cp, caption);
    for (int r = 0; r < viewframe::rows; ++r) write_wide(viewframe::top + r, divider, 0xB3, 31, 0);
    write_wide(viewframe::top - 1, divider, 0xD1, 31, 0);
    if (viewframe::left + 3 + static_cast<int>(caption.size()) < divider)
        write_wide(viewframe::top + viewframe::rows, divider, 0xCF, 31, 0);
    putcells(t.pcells, t.pic, viewframe::top, pleft, k.mode, k.mono, false);
    bottom(" Esc-назад  Navi-узел  Enter-свернуть  Space-шаги  +,- вид  П-построение"_cp);
    // The terminal's cursor just after the chosen node's label, which it would hide.
    int col, row;
    if (cellof(t.v, t.s, t.v.chosen, &col, &row)) {
        col = std::min(col + (t.v.zoom == z_labels ? t.v.lay.w[at(t.v.chosen)] : 1), t.v.cols - 1);
        goto_xy(viewframe::top + row, viewframe::left + col);
    }
}
