// The search tree as its pictures see it: the nodes in the printout's order, each with its
// depth, its family, its label, its region and, for an edge node, the edge's number in the
// form.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "platform/cp866.h"
#include "picture/tree.h"
#include "textmem/values.h"

namespace treepic {
namespace {
using key = std::tuple<float, float, float, float>;

// The edges of the value string by their ends, lower end first, each with the number of its
// first entry: the one the graph keeps.
std::map<key, int> numbers(const char* values) {
    std::map<key, int> m;
    if (!values) return m;
    std::vector<int> v = valedges(values);
    for (std::size_t i = 0; i < v.size(); i += 4) {
        float p[4];
        for (int k = 0; k < 4; ++k) p[k] = static_cast<float>(v[i + k]);
        if (p[1] == p[3]) continue;
        bool up = p[1] < p[3];
        m.emplace(up ? key{p[0], p[1], p[2], p[3]} : key{p[2], p[3], p[0], p[1]}, static_cast<int>(i / 4) + 1);
    }
    return m;
}

std::string whole(float v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
    return b;
}
}  // namespace

shape makeshape(const list_knots* root, const char* values) {
    shape s;
    if (!root) return s;
    std::map<key, int> num = numbers(values);
    // The walk of the printout, without recursion: (node, parent, whether it is the right child).
    struct item {
        const list_knots* k;
        int parent;
        bool right;
    };
    std::vector<item> stack{{root, -1, false}};
    while (!stack.empty()) {
        item it = stack.back();
        stack.pop_back();
        const list_knots* k = it.k;
        node n{k, it.parent, -1, -1, 0, 1, 0, {}, bymin, bymax, nullptr, nullptr};
        if (it.parent >= 0) {
            node& p = s.nodes[static_cast<std::size_t>(it.parent)];
            (it.right ? p.right : p.left) = static_cast<int>(s.nodes.size());
            n.depth = p.depth + 1;
            n.lo = p.lo, n.hi = p.hi, n.l = p.l, n.r = p.r;
            if (!p.k->reb)
                (it.right ? n.lo : n.hi) = p.k->y;
            else
                (it.right ? n.l : n.r) = p.k->reb;
        }
        if (k->reb) {
            auto f = num.find(key{k->reb->a->x, k->reb->a->y, k->reb->b->x, k->reb->b->y});
            n.edge = f == num.end() ? 0 : f->second;
            n.label = "р"_cp + (n.edge ? std::to_string(n.edge) : std::string("?"));
        } else {
            n.label = "y=" + whole(k->y);
            ++s.medians;
        }
        s.levels = std::max(s.levels, n.depth + 1);
        int me = static_cast<int>(s.nodes.size());
        s.nodes.push_back(std::move(n));
        if (k->right) stack.push_back({k->right, me, true});
        if (k->left) stack.push_back({k->left, me, false});
    }
    // Sizes from the leaves up: in this order every child comes after its parent.
    for (std::size_t i = s.nodes.size(); i-- > 1;)
        s.nodes[static_cast<std::size_t>(s.nodes[i].parent)].size += s.nodes[i].size;
    s.at.resize(s.nodes.size());
    for (std::size_t i = 0; i < s.nodes.size(); ++i) s.at[i] = {s.nodes[i].k, static_cast<int>(i)};
    std::sort(s.at.begin(), s.at.end());
    return s;
}

int indexof(const shape& s, const list_knots* k) {
    auto it = std::lower_bound(s.at.begin(), s.at.end(), std::make_pair(k, -1));
    return it != s.at.end() && it->first == k ? it->second : -1;
}

std::vector<int> pathof(const shape& s, const std::vector<const list_knots*>& visited) {
    std::vector<int> p;
    for (const list_knots* k : visited)
        if (int i = indexof(s, k); i >= 0) p.push_back(i);
    return p;
}
}  // namespace treepic
