// Reading chains of lines in tests: a line's text as UTF-8, and the cells a stream line
// holds when given pieces (UTF-8 text, attribute) are written from column 1 in order.
#pragma once
#include <string>
#include <vector>

#include "console/types.h"
#include "platform/cp866.h"

struct piece {
    const char* utf8;
    int at;
};

inline std::string line_text(const line& l, int y0 = 0, int y1 = 77) {
    std::string s;
    for (int y = y0; y <= y1; ++y) s.push_back(static_cast<char>(l[y].ch));
    return cp866::to_utf8(s);
}

// The line without its trailing blanks.
inline std::string line_trim(const line& l) {
    std::string s = line_text(l);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

inline std::vector<local1> stream_cells(const std::vector<piece>& ps, int fill = 18) {
    std::vector<local1> cells(78, local1{' ', static_cast<uchar>(fill)});
    int col = 1;
    for (const piece& p : ps)
        for (unsigned char c : cp866::from_utf8(p.utf8))
            if (col < 78) cells[col++] = {c, static_cast<uchar>(p.at)};
    return cells;
}

// Index of the first cell that differs (character or attribute), -1 when none does.
inline int cells_differ(const line& l, const std::vector<local1>& cells) {
    for (int y = 0; y < 78; ++y)
        if (l[y].ch != cells[y].ch || l[y].at != cells[y].at) return y;
    return -1;
}
