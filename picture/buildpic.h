// The construction of the search tree as the view shows it step by step, read from the
// record the construction writes (geometry/buildlog.h): each step's slab as a region of the
// picture, its crossing edges left to right, a median node's cut and group, the cuts made
// before it, and the words that name the node. Pure: no screen, key or file code.
#pragma once
#include <string>
#include <vector>

#include "geometry/buildlog.h"
#include "picture/scene.h"

namespace buildpic {
// Per slab of the record: the part of the picture it stands for. The graph's band is open
// to both sides; the half of a median node's slab lies between the crossing edges that
// bound the median's group (or the slab's own sides where the group is the first or the
// last), lo..hi its heights.
std::vector<pic::region> regions(const buildlog& log);

struct stepview {
    int node = 0;                               // its number in the printout
    int slab = -1;
    pic::region area{};                         // the slab's region
    std::vector<const list_rebro*> cross;       // the slab's crossing edges, left to right
    const list_rebro* edge = nullptr;           // an edge node's edge (cross[at])
    int at = 0;                                 // see buildstep::at
    bool median = false;
    pic::cut cut{};                             // a median node's cut across its group's part
    // A median node's group: the edges both its halves take, each once, in the order the
    // record's slabs under it first name them.
    std::vector<const list_rebro*> group;
};

// Step i of the record; f gives the sides of the picture where a cut runs to no edge.
stepview stepof(const buildlog& log, const std::vector<pic::region>& reg, const pic::frame& f, int i);
// The cuts of the median nodes among the first n steps, in the order they were made.
std::vector<pic::cut> cutsupto(const buildlog& log, const std::vector<pic::region>& reg, const pic::frame& f, int n);

// "Узел 7: полоса y от 0 до 20, разрез y = 10, рёбер в полосе 3" for a median node (the
// edges: those the slab works on, crossing or ending inside it); "Узел 3: полоса y от 0
// до 20, ребро 2 из 3 слева направо" for an edge node (its place among the crossing edges).
// CP866.
std::string caption(const buildlog& log, const stepview& s);
}  // namespace buildpic
