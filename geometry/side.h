// The side of a point against the line of an edge, decided exactly: the one comparison of
// every descent of the search tree and of the order of the edges in it.
#pragma once

// True when (x, y) lies on the line through the lower end (ax, ay) of an edge that rises
// dy > 0 while it runs dx, or left of it: (x - ax) dy <= (y - ay) dx, the sign of the cross
// product. Every coordinate the programs take is a whole number of at most 32767 in
// magnitude (the form's 0..9999, zok-locate's -32767..32767), so each difference is a whole
// number below 2^16 and each product below 2^32: double holds all of them exactly and the
// comparison cannot round (a fused multiply-add, where the compiler makes one, computes
// the same exact values). Any other input is computed in double just the same, so that
// every descent that calls this gives the same answer for it.
inline bool onleft(double ax, double ay, double dx, double dy, double x, double y) {
    return (x - ax) * dy <= (y - ay) * dx;
}

// True when (x, y) lies on that line itself, by the same exact products.
inline bool online(double ax, double ay, double dx, double dy, double x, double y) {
    return (x - ax) * dy == (y - ay) * dx;
}
