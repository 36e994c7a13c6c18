// The frame of the on-screen view and of its screens (the picture, task/view.cpp; the
// construction step by step, task/viewbuild.cpp; the search tree, task/viewtree.cpp): its
// place on the page, its title and caption, and how its cells are shown.
#pragma once
#include <string>

#include "picture/viewparts.h"

namespace viewframe {
constexpr int top = 2, left = 1;    // the frame's first inner cell
constexpr int cols = 78, rows = 18;
constexpr int bigstep = 6;          // cells of a step with PgUp, PgDn or Ctrl

struct look {
    viewpic::dotmode mode = viewpic::m_plain;
    bool mono = false;
};

// The frame in the place of the data and results windows, the title in its top border and
// the caption (CP866, none when empty) in its bottom one.
void frame(const char* title, const std::string& caption);
// The picture's grid of cols x rows cells in this look.
viewpic::grid gridof(const look& k, int cols, int rows);
}  // namespace viewframe
