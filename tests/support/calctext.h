// A calculation's results text as the calculation menu writes it, for the tests and the
// benchmarks: a chain of lines, each run of writing on the text stream opened on a fresh
// line at the end and closed into the chain; and a whole calculation on a value string (the
// preprocessing, then one report per located point, each after an empty line).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "input/user.h"
#include "platform/cp866.h"
#include "geometry/geometry.h"
#include "task/math.h"
#include "task/report.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

// The built-in example: four edges, one of them horizontal, which the graph drops.
inline const std::string example_values = "4\1" "10\1" "20\1" "30\1" "20\1" "10\1" "0\1" "10\1" "20\1"
                                          "30\1" "0\1" "30\1" "20\1" "10\1" "0\1" "30\1" "20\1";

struct calctext {
    list* first = nullptr;
    list* last = nullptr;
    int rows = 0;

    calctext() = default;
    ~calctext() { clear(); }
    calctext(const calctext&) = delete;
    calctext& operator=(const calctext&) = delete;

    // One more line at the end, the stream writing from it on (as the results view opens
    // one for the preprocessing and for each query).
    void open() {
        if (first)
            getblock(&last->next, &last, 1);
        else
            getblock(&first, &last, 1);
        ++rows;
        moutini(last, 18);
    }
    // The lines the stream wrote, linked into the chain.
    void close() { moutpark(&last, &rows); }
    void clear() {
        if (first) clmem(first, rows);
        first = last = nullptr;
        rows = 0;
    }
    // The preprocessing of dsyms (prginst), and one query's report (locreport).
    void preprocess() {
        open();
        prginst();
        close();
    }
    void locate(float x, float y) {
        open();
        locreport(x, y);
        close();
    }
    std::vector<const list*> lines() const {
        std::vector<const list*> v;
        for (const list* l = first; l; l = l->next) v.push_back(l);
        return v;
    }
    // Each line's 78 characters in UTF-8.
    std::vector<std::string> texts() const {
        std::vector<std::string> v;
        for (const list* l = first; l; l = l->next) {
            std::string s;
            for (const local1& c : l->dat) s.push_back(static_cast<char>(c.ch));
            v.push_back(cp866::to_utf8(s));
        }
        return v;
    }
};

// The values made current, the preprocessing, one report per point; released with the model
// at the end, the values the program had put back.
struct calculation {
    std::string values;
    char* kept = dsyms;
    calctext text;

    explicit calculation(const std::string& v, const std::vector<std::pair<float, float>>& pts = {}) : values(v) {
        parkdata();
        dsyms = values.data();
        text.preprocess();
        for (auto [x, y] : pts) text.locate(x, y);
    }
    void locate(float x, float y) { text.locate(x, y); }
    ~calculation() {
        text.clear();
        parkdata();
        dsyms = kept;
    }
    calculation(const calculation&) = delete;
    calculation& operator=(const calculation&) = delete;
};
