// Whether the edges of the input are a planar straight-line graph: the first two that
// cross, touch away from their shared ends or overlap, and where (task/crossing.cpp).
#pragma once
#include <string>

enum meetkind { mk_none, mk_cross, mk_touch, mk_overlap };

// The first pair the sweep of task/order.cpp meets from the lowest height up. e1 < e2 are
// edge numbers in the input order, counted from 1. The point (xn / d, yn / d), d > 0, is
// where they cross, the end of one that lies on the other, or for an overlap a point of the
// stretch they share (one that is not a shared end).
struct meeting {
    meetkind kind = mk_none;
    long e1 = 0, e2 = 0;
    long long xn = 0, yn = 0, d = 1;
};

// n edges of four whole numbers x1 y1 x2 y2 each, in the input order. Edges the graph
// drops (horizontal ones, and repeats of an edge in either direction) take no part. Every
// coordinate must lie within -32767..32767; with one outside nothing is checked (mk_none).
// O(n log n).
meeting findmeeting(const int* v, long n);

// The same for a value string (the edge count, then four values per edge, each read as
// the preprocessing reads it); a string that ends before its count is checked as far as
// it goes.
meeting valuesmeeting(const char* values);

// A coordinate of the point as text: a whole number, or a decimal of at most `places`
// places (rounded half away from zero, trailing zeros dropped): "5", "2.5", "-3.33".
std::string meetcoord(long long num, long long d, int places = 2);
// The point as "(x,y)".
std::string meetpoint(const meeting& m, int places = 2);

// The message of the calculation (code page 866, at most 72 characters, so it fits one
// line of a message box), e.g. "Рёбра 3 и 7 пересекаются в точке (5,5): ответы могут быть
// неверны"; empty for mk_none.
std::string meetmessage(const meeting& m);
