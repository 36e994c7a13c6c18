// The walk of the chosen point's descent in the view: its keys, its part of the picture and
// its words.
#include "task/viewwalk.h"

#include "console/keys.h"
#include "platform/cp866.h"

using namespace viewpic;

namespace {
std::size_t at(int i) { return static_cast<std::size_t>(i); }

std::string pointtext(double x, double y) { return "(" + whole(x) + "," + whole(y) + ")"; }

// Space: the point named first (and brought into sight), then its steps one by one, then
// its answer; once more and the walk is over.
void walkon(viewwalk& w, const pic::scene& sc, viewer& v, std::string* note) {
    const pic::point* p = walkpoint(w, sc);
    if (!p) {
        *note = "Найденных точек нет: Enter или щелчок находит точку под курсором"_cp;
        return;
    }
    if (w.at < 0) {
        w.steps = descent(root_tree, static_cast<float>(p->x), static_cast<float>(p->y), &w.lt, &w.rt);
        w.at = 0;
        bring(v, p->x, p->y);
    } else if (++w.at > static_cast<int>(w.steps.size()) + 1) {
        walkchoose(w, w.chosen);
    }
}

// Tab, Shift+Tab: point k chosen, named and brought into sight.
void pick(viewwalk& w, int k, const pic::scene& sc, viewer& v, std::string* note) {
    walkchoose(w, k);
    const pic::point& p = sc.pts[at(k)];
    bring(v, p.x, p.y);
    *note = "Выбрана точка "_cp + std::to_string(p.n) + " " + pointtext(p.x, p.y) + " из "_cp +
            std::to_string(sc.pts.size()) + "; Space - её поиск по шагам"_cp;
}
}  // namespace

void walkchoose(viewwalk& w, int k) {
    w.chosen = k;
    w.at = -1;
    w.steps.clear();
}

const pic::point* walkpoint(const viewwalk& w, const pic::scene& sc) {
    return w.chosen >= 0 && at(w.chosen) < sc.pts.size() ? &sc.pts[at(w.chosen)] : nullptr;
}

bool walkkey(viewwalk& w, int c, const pic::scene& sc, viewer& v, std::string* note) {
    const int n = static_cast<int>(sc.pts.size());
    switch (c) {
    case k_space: walkon(w, sc, v, note); return true;
    // Past the last the first, before the first the last.
    case k_tab: if (n) pick(w, (w.chosen + 1) % n, sc, v, note); return true;
    case k_shtab: if (n) pick(w, (w.chosen + n - 1) % n, sc, v, note); return true;
    default: return false;
    }
}

pic::region walkleaf(const viewwalk& w) {
    if (w.steps.empty()) return {bymin, bymax, nullptr, nullptr};
    const step& s = w.steps.back();
    pic::region a = s.region;
    if (!s.node->reb) (s.right ? a.lo : a.hi) = s.node->y;
    else (s.right ? a.l : a.r) = s.node->reb;
    return a;
}

void walkplot(const viewwalk& w, const pic::scene& sc, plot& p) {
    const int n = static_cast<int>(w.steps.size());
    if (w.at >= 1 && w.at <= n) {
        const step& k = w.steps[at(w.at - 1)];
        p.lit = true;
        p.region = k.region;
        const list_rebro* e = k.node->reb;
        const double y = k.node->y;
        if (e) p.segs.push_back({e->a->x, e->a->y, e->b->x, e->b->y, i_node, d_solid});
        else
            p.segs.push_back({pic::side(sc.f, k.region.l, y, true), y, pic::side(sc.f, k.region.r, y, false), y,
                              i_node, d_solid});
    } else if (w.at == n + 1) {
        p.lit = true;
        p.region = walkleaf(w);
    }
}

std::string walktext(const viewwalk& w, const pic::scene& sc) {
    const pic::point* p = walkpoint(w, sc);
    if (w.at < 0 || !p) return "";
    const int n = static_cast<int>(w.steps.size());
    if (w.at == 0) return walkstart(*p, n);
    if (w.at <= n)
        return steptext(w.steps[at(w.at - 1)], w.at, n, static_cast<float>(p->x), static_cast<float>(p->y));
    std::string head = n == 0 ? "Точка вне полосы графа. Ответ: "_cp : "Ответ: "_cp;
    return head + answertext(w.lt, w.rt);
}
