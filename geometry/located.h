// The record of what was found: the located points and their two answers, in the order of
// their reports, kept beside the results text as data for the pictures and zok-locate.
#pragma once
#include <cstddef>
#include <vector>

struct list_rebro;

struct found {
    float x, y;               // the point, whole numbers as the query took them
    const list_rebro* lt;     // its left boundary, none when there is no edge on that side
    const list_rebro* rt;     // its right boundary
};

// Appended by the query that writes a report (task/query.cpp's locreport; zok-locate's
// batches, n at a time, filled by the caller); emptied with the results text, and with the
// graph whose edges it names.
void foundadd(float x, float y, const list_rebro* lt, const list_rebro* rt);
found* foundgrow(std::size_t n);   // n more, zeroed, the first of them returned
void foundclear();
const std::vector<found>& foundall();
