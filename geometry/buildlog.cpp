// The record of the construction's steps that both constructions write as they make the
// slabs and the nodes, and the numbering of its nodes by their places in the printout.
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/buildlog.h"
#include "geometry/geometry.h"
#include "geometry/treeparts.h"

namespace treelog {
buildlog* log = nullptr;
int cutstep = -1;
bool cutupper = false;

void start(buildlog* to) {
    log = to;
    cutstep = -1;
    cutupper = false;
    if (!to) return;
    to->slabs.clear();
    to->edges.clear();
    to->steps.clear();
    to->knots.clear();
}

int openslab(float lo, float hi, int inner) {
    int depth = cutstep < 0 ? 0 : log->slabs[static_cast<std::size_t>(log->steps[static_cast<std::size_t>(cutstep)].slab)].depth + 1;
    log->slabs.push_back({lo, hi, static_cast<int>(log->edges.size()), 0, inner, cutstep, cutupper, depth});
    return static_cast<int>(log->slabs.size()) - 1;
}

int made(int slab, const list_knots* k, const list_rebro* edge, float y, int at, int group) {
    log->steps.push_back({0, slab, edge, y, at, group});
    log->knots.push_back(k);
    return static_cast<int>(log->steps.size()) - 1;
}

namespace {
// The walk of the printout, each node before its left subtree and that before its right
// one, without recursion: the tree can be as deep as the graph has end heights.
std::vector<const list_knots*> preorder(const list_knots* root) {
    std::vector<const list_knots*> order, stack;
    if (root) stack.push_back(root);
    while (!stack.empty()) {
        const list_knots* k = stack.back();
        stack.pop_back();
        order.push_back(k);
        if (k->right) stack.push_back(k->right);
        if (k->left) stack.push_back(k->left);
    }
    return order;
}
}  // namespace

void finish(const list_knots* root) {
    buildlog* to = log;
    log = nullptr;
    if (!to) return;
    // The steps by their nodes' addresses in an open hash table of twice their number or
    // more, then each node of the walk looked up there (a sort of the addresses took three
    // times what the rest of the record takes).
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * to->knots.size()) ++bits;
    const std::size_t cap = std::size_t{1} << bits;
    std::vector<std::pair<const list_knots*, int>> table(cap, {nullptr, -1});
    auto slot = [bits](const list_knots* k) {   // the high bits of a multiplicative hash
        std::uint64_t v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k));
        return static_cast<std::size_t>((v * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    };
    for (std::size_t i = 0; i < to->knots.size(); ++i) {
        std::size_t h = slot(to->knots[i]);
        while (table[h].first) h = (h + 1) & (cap - 1);
        table[h] = {to->knots[i], static_cast<int>(i)};
    }
    std::vector<const list_knots*> order = preorder(root);
    for (std::size_t n = 0; n < order.size(); ++n) {
        std::size_t h = slot(order[n]);
        while (table[h].first && table[h].first != order[n]) h = (h + 1) & (cap - 1);
        if (table[h].first) to->steps[static_cast<std::size_t>(table[h].second)].node = static_cast<int>(n) + 1;
    }
}
}  // namespace treelog

void buildsteps(buildlog* log) {
    list_knots* tree = maketree(log);
    deltree(tree);
    log->knots.clear();
}
