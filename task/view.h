// The on-screen picture of a calculation: the graph, its trapezoids and the located
// points in the place of the data and results windows, until Esc.
#pragma once

// Shows it; Esc gives back the page as it was, with the reports located meanwhile in the
// results window. True when edits made in it became the input data (the form shows them;
// the results text is of the data before).
bool viewshow();
// The same view opened on its screen of the search tree (task/viewtree.h); Esc from there
// gives the page back.
bool viewtree();
