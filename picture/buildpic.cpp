// The construction's steps as the view draws and names them: the slabs' regions from the
// cuts above them, each step's crossing edges, cut and group, and its caption.
#include "picture/buildpic.h"

#include <algorithm>
#include <unordered_set>

#include "platform/cp866.h"

namespace buildpic {
namespace {
std::size_t at(int i) { return static_cast<std::size_t>(i); }

const list_rebro* crossing(const buildlog& log, const buildslab& s, int k) {
    return log.edges[at(s.first + k)];
}

// The part of step m's slab that a median node's group lies in: between the crossing edges
// at - 1 and at, where there are such, else the slab's own sides.
pic::region groupside(const buildlog& log, const std::vector<pic::region>& reg, const buildstep& m) {
    const buildslab& s = log.slabs[at(m.slab)];
    pic::region r = reg[at(m.slab)];
    if (m.at > 0) r.l = crossing(log, s, m.at - 1);
    if (m.at < s.count) r.r = crossing(log, s, m.at);
    return r;
}

pic::cut cutof(const buildlog& log, const std::vector<pic::region>& reg, const pic::frame& f, const buildstep& m) {
    pic::region r = groupside(log, reg, m);
    return {m.y, pic::side(f, r.l, m.y, true), pic::side(f, r.r, m.y, false)};
}

// Slab j lies under the median node of step i: its chain of cuts reaches it.
bool under(const buildlog& log, int j, int i) {
    for (int c = log.slabs[at(j)].cut; c >= 0; c = log.slabs[at(log.steps[at(c)].slab)].cut)
        if (c == i) return true;
    return false;
}
}  // namespace

std::vector<pic::region> regions(const buildlog& log) {
    std::vector<pic::region> reg;
    reg.reserve(log.slabs.size());
    for (const buildslab& s : log.slabs) {
        pic::region r{s.lo, s.hi, nullptr, nullptr};
        // A slab is recorded after the median node whose half it is, and so after that
        // node's own slab.
        if (s.cut >= 0) {
            pic::region g = groupside(log, reg, log.steps[at(s.cut)]);
            r.l = g.l;
            r.r = g.r;
        }
        reg.push_back(r);
    }
    return reg;
}

stepview stepof(const buildlog& log, const std::vector<pic::region>& reg, const pic::frame& f, int i) {
    stepview v;
    const buildstep& m = log.steps[at(i)];
    const buildslab& s = log.slabs[at(m.slab)];
    v.node = m.node;
    v.slab = m.slab;
    v.area = reg[at(m.slab)];
    for (int k = 0; k < s.count; ++k) v.cross.push_back(crossing(log, s, k));
    v.at = m.at;
    v.edge = m.edge;
    v.median = !m.edge;
    if (v.median) {
        v.cut = cutof(log, reg, f, m);
        std::unordered_set<const list_rebro*> seen;
        for (int j = m.slab + 1; j < static_cast<int>(log.slabs.size()); ++j) {
            if (!under(log, j, i)) continue;
            const buildslab& t = log.slabs[at(j)];
            for (int k = 0; k < t.count; ++k)
                if (seen.insert(crossing(log, t, k)).second) v.group.push_back(crossing(log, t, k));
        }
    }
    return v;
}

std::vector<pic::cut> cutsupto(const buildlog& log, const std::vector<pic::region>& reg, const pic::frame& f, int n) {
    std::vector<pic::cut> c;
    n = std::min(n, static_cast<int>(log.steps.size()));
    for (int i = 0; i < n; ++i)
        if (!log.steps[at(i)].edge) c.push_back(cutof(log, reg, f, log.steps[at(i)]));
    return c;
}

std::string caption(const buildlog& log, const stepview& s) {
    const buildslab& sl = log.slabs[at(s.slab)];
    std::string t = "Узел "_cp + std::to_string(s.node) + ": полоса y от "_cp + pic::whole(sl.lo) + " до "_cp +
                    pic::whole(sl.hi);
    if (s.median)
        return t + ", разрез y = "_cp + pic::whole(s.cut.y) + ", рёбер в полосе "_cp + std::to_string(sl.count + sl.inner);
    return t + ", ребро "_cp + std::to_string(s.at + 1) + " из "_cp + std::to_string(sl.count) + " слева направо"_cp;
}
}  // namespace buildpic
