// The construction of the search tree step by step, a screen of the on-screen view: the
// steps as the construction itself records them (geometry/buildlog.h), each drawn in the
// picture with its slab, its crossing edges numbered left to right, the median cut or the
// edge of its node and the cuts made before it, and named with its node's number.
#pragma once
#include <vector>

#include "geometry/buildlog.h"
#include "picture/scene.h"
#include "picture/viewparts.h"
#include "task/viewframe.h"

struct buildscreen {
    buildlog log;
    std::vector<pic::region> reg;   // per slab of the record
    int at = 0;                     // the step shown; log.steps.size(): the tree complete
};

// The current graph's construction recorded, its first step shown (or the step that makes
// node `node`, counted from 1, when there is one). False, with nothing recorded, where the
// graph has no edge.
bool buildopen(buildscreen& b, int node = 0);
// The screen's keys: Space and Right on, Left back, Home and End the first and the last
// step, + and - (and the wheel) nearer and farther around the step; a step out of sight is
// brought into view. False for a key the screen does not take.
bool buildkey(buildscreen& b, int c, viewpic::viewer& v, const pic::scene& sc);
// The step in the frame (base: the scene's lines in the view's inks; no cursor), the
// printout line of its node in the comment window, the screen's keys on the key-hint line.
void buildshow(const buildscreen& b, const viewpic::viewer& v, const pic::scene& sc,
               const std::vector<viewpic::segment>& base, const viewframe::look& k, std::vector<viewpic::cell>& cells);
int buildnode(const buildscreen& b);   // the node of the step shown, 0 when the tree is complete
