// The picture of the search tree itself: an SVG document of its nodes by depth and the
// branches between them, beside the picture of the graph (picture/svg.h).
#pragma once

// The document for the current tree (geometry/geometry.h), its edge nodes named by the
// numbers of their edges in the value string `values`. A NUL-terminated tracked block of
// UTF-8 text; its length goes to *len. Every node and every branch is drawn, however many.
char* svgtree(const char* values, long* len);
