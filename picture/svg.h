// The picture of a calculation: an SVG document of the graph, the trapezoids that the
// search tree's empty children stand for, its median cuts and the points located so far.
#pragma once

// The document for the current graph and tree (geometry/geometry.h), with the edges of the
// value string `values` that the graph dropped and the points of the record of what was
// found (geometry/located.h). A NUL-terminated tracked block of UTF-8 text; its length goes
// to *len. Every point is drawn and numbered however many there are; the table in the
// picture lists the first 200. Builds text only: no screen, key or file code.
char* svgpicture(const char* values, long* len);
