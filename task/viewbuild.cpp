// The construction step by step in the view: the record of the construction's steps, the
// keys through it, and each step drawn and named.
#include "task/viewbuild.h"

#include <algorithm>
#include <cmath>

#include "console/keys.h"
#include "console/video.h"
#include "platform/cp866.h"
#include "platform/mouse.h"
#include "picture/buildpic.h"
#include "task/report.h"

using namespace viewpic;

namespace {
int steps(const buildscreen& b) { return static_cast<int>(b.log.steps.size()); }

// Where the step is to be seen: its edge in the middle of the slab, or its cut's middle.
gpoint focus(const buildpic::stepview& s) {
    if (s.median) return {(s.cut.x0 + s.cut.x1) / 2, s.cut.y};
    double y = (s.area.lo + s.area.hi) / 2;
    return {pic::xat(s.edge, y), y};
}

// The step's place in the picture brought into view where it is out of sight.
void follow(const buildscreen& b, viewer& v, const pic::scene& sc) {
    if (b.at >= steps(b)) return;
    gpoint p = focus(buildpic::stepof(b.log, b.reg, sc.f, b.at));
    int col, row;
    if (!cellof(v, p.x, p.y, &col, &row)) bring(v, std::round(p.x), std::round(p.y));
}

// The crossing edges' places from the left, 1, 2, ..., beside each where it runs through
// the slab's middle, in free cells (the node's own the chosen one).
void numbers(const buildpic::stepview& s, const viewer& v, std::vector<cell>& cells) {
    const double y = (s.area.lo + s.area.hi) / 2;
    auto freecell = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= v.g.cols || r >= v.g.rows) return false;
        const cell& x = cells[static_cast<std::size_t>(r * v.g.cols + c)];
        return x.dots == 0 && x.label == 0;
    };
    for (std::size_t k = 0; k < s.cross.size(); ++k) {
        int col, row;
        if (!cellof(v, pic::xat(s.cross[k], y), y, &col, &row)) continue;
        const std::string t = std::to_string(k + 1);
        const int n = static_cast<int>(t.size());
        for (int from : {col + 1, col - n}) {
            bool room = true;
            for (int j = 0; j < n; ++j) room = room && freecell(from + j, row);
            if (!room) continue;
            for (int j = 0; j < n; ++j) {
                cell& x = cells[static_cast<std::size_t>(row * v.g.cols + from + j)];
                x.label = t[static_cast<std::size_t>(j)];
                x.ink = i_point;
                x.chosen = s.cross[k] == s.edge;
            }
            break;
        }
    }
}

segment edgeseg(const list_rebro* e, unsigned char ink) { return {e->a->x, e->a->y, e->b->x, e->b->y, ink, d_solid}; }
}  // namespace

bool buildopen(buildscreen& b, int node) {
    b = buildscreen{};
    if (!listreb) return false;
    buildsteps(&b.log);
    b.reg = buildpic::regions(b.log);
    for (int i = 0; i < steps(b); ++i)
        if (b.log.steps[static_cast<std::size_t>(i)].node == node) b.at = i;
    return steps(b) > 0;
}

bool buildkey(buildscreen& b, int c, viewer& v, const pic::scene& sc) {
    const int n = steps(b);
    double f = 0;   // a zoom, around the step's place
    switch (c) {
    case k_space: case k_right: if (b.at < n) ++b.at; break;
    case k_left: if (b.at > 0) --b.at; break;
    case k_home: b.at = 0; break;
    case k_end: b.at = n - 1; break;
    case '+': case '=': f = 2; break;
    case '-': case '_': f = 0.5; break;
    default:
        if (!is_mouse(c)) return false;
        if (mouse_of(c).kind != m_wheelup && mouse_of(c).kind != m_wheeldn) return true;
        f = mouse_of(c).kind == m_wheelup ? 2 : 0.5;
        break;
    }
    if (f != 0 && b.at < n) {
        gpoint p = focus(buildpic::stepof(b.log, b.reg, sc.f, b.at));
        bring(v, std::round(p.x), std::round(p.y));
    }
    if (f != 0) zoom(v, f);
    follow(b, v, sc);
    return true;
}

int buildnode(const buildscreen& b) {
    return b.at < steps(b) ? b.log.steps[static_cast<std::size_t>(b.at)].node : 0;
}

void buildshow(const buildscreen& b, const viewer& v, const pic::scene& sc, const std::vector<segment>& base,
               const viewframe::look& k, std::vector<cell>& cells) {
    const int n = steps(b);
    plot p;
    // The graph's lines without the tree's cuts: those made so far are drawn instead.
    for (const segment& s : base)
        if (s.ink != i_cut) p.segs.push_back(s);
    for (const pic::cut& c : buildpic::cutsupto(b.log, b.reg, sc.f, b.at)) p.segs.push_back({c.x0, c.y, c.x1, c.y, i_cut, d_dotted});
    std::string title, caption, comment;
    buildpic::stepview s;
    if (b.at < n) {
        s = buildpic::stepof(b.log, b.reg, sc.f, b.at);
        p.lit = true;
        p.region = s.area;
        for (const list_rebro* e : s.group) p.segs.push_back(edgeseg(e, i_right));
        for (const list_rebro* e : s.cross) p.segs.push_back(edgeseg(e, i_left));
        if (s.median)
            p.segs.push_back({s.cut.x0, s.cut.y, s.cut.x1, s.cut.y, i_node, d_solid});
        else
            p.segs.push_back(edgeseg(s.edge, i_node));
        title = "  Построение дерева: шаг "_cp + std::to_string(b.at + 1) + " из "_cp + std::to_string(n) + "  ";
        caption = buildpic::caption(b.log, s);
        const buildstep& m = b.log.steps[static_cast<std::size_t>(b.at)];
        comment = "Узел "_cp + std::to_string(m.node) + " в распечатке:"_cp + printline(m.edge, m.y);
    } else {
        int medians = 0;
        for (const buildstep& m : b.log.steps) medians += m.edge ? 0 : 1;
        title = "  Построение дерева: готово  "_cp;
        caption = "Дерево построено: узлов "_cp + std::to_string(n) + ", из них медиан "_cp + std::to_string(medians);
        comment = "Все шаги пройдены: Left - назад, Home - с начала, Д - рисунок дерева"_cp;
    }
    draw(p, v, cells);
    if (b.at < n) numbers(s, v, cells);
    viewframe::frame(title.c_str(), caption);
    putcells(cells, v, viewframe::top, viewframe::left, k.mode, k.mono, false);
    status(comment.c_str());
    bottom(" Esc-конец  Space,Right-дальше  Left-назад  Home,End-первый,последний  +,-"_cp);
    // The terminal's cursor after the caption, out of the picture's way.
    goto_xy(viewframe::top + viewframe::rows, viewframe::left + 2 + std::min(static_cast<int>(caption.size()), viewframe::cols - 6));
}
