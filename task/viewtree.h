// The search tree itself, a screen of the on-screen view: the tree's picture (picture/tree.h)
// on the left, folded where it does not fit, and the graph on the right with the region of
// the chosen node; a point's descent marked node by node as the view's walk takes it.
#pragma once
#include <string>
#include <vector>

#include "picture/scene.h"
#include "picture/tree.h"
#include "picture/viewparts.h"
#include "task/viewframe.h"
#include "task/viewwalk.h"

struct treescreen {
    treepic::shape s;
    treepic::view v;
    viewpic::viewer pic;                 // the graph beside the tree
    std::vector<treepic::tcell> tcells;
    std::vector<viewpic::cell> pcells;
    int follown = 0, followat = -1;      // the point and the step the chosen node last followed
    bool folded = false;                 // the user has folded or unfolded: zooms keep the folds
};

// The tree of the current graph (edges numbered as `values` lists them), the root chosen;
// false, with nothing shown, where there is none.
bool treeopen(treescreen& t, const char* values, const pic::scene& sc, const viewframe::look& k);
void treechoose(treescreen& t, int node);   // node counted from 1, as the printout numbers it
// The screen's keys: the arrows from node to node, Enter folds or unfolds the chosen node,
// * unfolds all, Home the root, PgUp, PgDn and Ctrl + Left, Right scroll, + and - zoom (the
// tree folded to fit each zoom until the user folds); a click chooses a node, the wheel
// scrolls. False for a key the screen does not take.
bool treekey(treescreen& t, int c);
// The tree and the picture in the frame, the walk's nodes marked (the chosen node follows
// its step), where the view stands in the caption, the keys on the key-hint line, the
// terminal's cursor beside the chosen node.
void treeshow(treescreen& t, const pic::scene& sc, const std::vector<viewpic::segment>& base, const viewwalk& w,
              const viewframe::look& k);
// The chosen node's number and its printout line, for the comment window (CP866).
std::string treecomment(const treescreen& t);
int treenode(const treescreen& t);          // the chosen node, from 1
