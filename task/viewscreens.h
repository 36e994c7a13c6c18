// The view's screens beside its picture, as the view opens, closes and passes keys to them:
// the construction step by step (П, task/viewbuild.h) and the search tree (Д,
// task/viewtree.h), each opened from the picture or from the other, Esc going back the way
// it came.
#pragma once
#include <string>
#include <vector>

#include "task/viewbuild.h"
#include "task/viewframe.h"
#include "task/viewtree.h"
#include "task/viewwalk.h"

enum viewscreen { s_picture, s_build, s_tree };

struct viewscreens {
    std::vector<int> open{s_picture};   // the screens opened, the one shown last
    buildscreen build;
    treescreen tree;
};

// What the screens need of the view: the values of the edges' numbers, the scene, the look.
struct viewsource {
    const char* values;
    const pic::scene& sc;
    viewframe::look look;
};

inline int shownscreen(const viewscreens& s) { return s.open.back(); }
// The view opened on the tree alone (from the results view); false where there is no tree.
bool screenstree(viewscreens& s, const viewsource& src);
// П or Д: that screen opened (where it is open already, those opened from it closed), from
// the tree at the step of its chosen node, from the construction with its step's node
// chosen; *note says why not where the graph has no edge. False for any other key.
bool screenletter(viewscreens& s, int c, const viewsource& src, std::string* note);
// Esc: the walk ends (but in the construction), else the screen shown closes; false on the
// first screen, whose Esc leaves the view.
bool screenback(viewscreens& s, viewwalk& w);
// A key of the construction's or the tree's screen (the walk's keys in the tree).
void screenkey(viewscreens& s, int c, viewwalk& w, viewpic::viewer& v, const viewsource& src, std::string* note);
