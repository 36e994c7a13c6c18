// A calculation as the program runs it, for the tests of the on-screen picture: the values,
// the preprocessing into a fresh results text, and one report per located point, each on
// the lines after an empty one.
#pragma once
#include <string>
#include <vector>

#include "input/user.h"
#include "memory/alloc.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

// The built-in example: four edges, one of them horizontal, which the graph drops.
inline const std::string example_values = "4\1" "10\1" "20\1" "30\1" "20\1" "10\1" "0\1" "10\1" "20\1"
                                          "30\1" "0\1" "30\1" "20\1" "10\1" "0\1" "30\1" "20\1";

struct viewcalc {
    std::string values;
    char* kept = dsyms;
    list* first = nullptr;
    list* last = nullptr;
    int rows = 0;

    void line() {
        list* l = static_cast<list*>(salloc(1, sizeof(list)));
        if (first)
            last->next = l;
        else
            first = l;
        last = l;
        ++rows;
        moutini(l, 18);
    }
    viewcalc(const std::string& v, const std::vector<std::pair<float, float>>& pts) : values(v) {
        parkdata();
        dsyms = values.data();
        line();
        prginst();
        moutpark(&last, &rows);
        for (auto [x, y] : pts) locate(x, y);
    }
    void locate(float x, float y) {
        line();
        locreport(x, y);
        moutpark(&last, &rows);
    }
    ~viewcalc() {
        clmem(first, rows);
        parkdata();
        dsyms = kept;
    }
    viewcalc(const viewcalc&) = delete;
    viewcalc& operator=(const viewcalc&) = delete;
};
