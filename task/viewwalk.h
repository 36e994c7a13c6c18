// The chosen point of the on-screen view and the walk of its descent through the search
// tree: the point named, its steps numbered out of all, its answer; Tab and Shift+Tab
// choosing the next or the previous located point, named and brought into sight. The
// picture (task/view.cpp) and the tree (task/viewtree.cpp) both show it.
#pragma once
#include <string>
#include <vector>

#include "picture/scene.h"
#include "picture/viewparts.h"

struct viewwalk {
    int chosen = -1;                    // the point of the scene whose rays are drawn, -1 none
    std::vector<viewpic::step> steps;   // its descent while it is walked
    const list_rebro* lt = nullptr;     // the descent's answer
    const list_rebro* rt = nullptr;
    // -1 no walk, 0 the point named, 1..steps.size() the steps, then the answer.
    int at = -1;
};

void walkchoose(viewwalk& w, int k);    // point k chosen (-1 none), no walk
const pic::point* walkpoint(const viewwalk& w, const pic::scene& sc);   // none without a choice
// Space, Tab and Shift+Tab: the walk on a step (begun with the point brought into sight,
// over after the answer), the next or the previous point chosen. *note: what the comment
// window says of it. False for any other key.
bool walkkey(viewwalk& w, int c, const pic::scene& sc, viewpic::viewer& v, std::string* note);
// The step's region and its node's edge or height in the picture, or the answer's region.
void walkplot(const viewwalk& w, const pic::scene& sc, viewpic::plot& p);
// The answer's region: the last node's with its decision taken.
pic::region walkleaf(const viewwalk& w);
// The comment window's line while the walk is on ("" while it is not).
std::string walktext(const viewwalk& w, const pic::scene& sc);
