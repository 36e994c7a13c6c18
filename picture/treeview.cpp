// The tree view's state over the layout (zoom, scroll, folds, the chosen node), the moves
// through the tree, and where the view stands in it, in words.
#include <algorithm>

#include "platform/cp866.h"
#include "picture/tree.h"

namespace treepic {
namespace {
std::size_t at(int i) { return static_cast<std::size_t>(i); }

int gapof(int zoom) { return zoom == z_labels ? 2 : 1; }
int rowsper(int zoom) { return zoom == z_whole ? 1 : 2; }

std::vector<int> widthsof(const shape& s, int zoom) {
    std::vector<int> w(s.nodes.size(), 1);
    if (zoom == z_labels)
        for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<int>(s.nodes[i].label.size());
    return w;
}

void clampview(view& v) {
    const int wide = v.lay.width, tall = allrows(v);
    if (v.zoom == z_whole)
        v.x0 = 0;
    else if (wide <= v.cols)
        v.x0 = -(v.cols - wide) / 2;   // a narrow tree in the middle
    else
        v.x0 = std::clamp(v.x0, -v.cols / 2, wide - v.cols / 2);
    v.y0 = tall <= v.rows ? 0 : std::clamp(v.y0, 0, tall - v.rows / 2);
}

// Scrolls by the least that shows node i whole, a little clear of the frame's sides.
void bring(view& v, const shape& s, int i) {
    if (v.zoom != z_whole) {
        const int x = v.lay.x[at(i)], w = v.lay.w[at(i)], m = std::max(0, std::min(4, (v.cols - w) / 2));
        if (x - m < v.x0) v.x0 = x - m;
        if (x + w + m > v.x0 + v.cols) v.x0 = x + w + m - v.cols;
    }
    const int y = rowsper(v.zoom) * s.nodes[at(i)].depth, m = std::min(2, v.rows / 4);
    if (y - m < v.y0) v.y0 = y - m;
    if (y + 1 + m > v.y0 + v.rows) v.y0 = y + 1 + m - v.rows;
    clampview(v);
}

// The frame position of node i, outside the frame too.
void place(const view& v, const shape& s, int i, int* col, int* row) {
    *col = v.zoom == z_whole ? wholecol(v, centre(v.lay, i)) : v.lay.x[at(i)] - v.x0;
    *row = rowsper(v.zoom) * s.nodes[at(i)].depth - v.y0;
}

// Keeps node i where it stood in the frame (col, row) after a new layout, as far as the
// frame's bounds allow; then shows it whole.
void keep(view& v, const shape& s, int i, int col, int row) {
    if (v.zoom != z_whole) v.x0 = v.lay.x[at(i)] - col;
    v.y0 = rowsper(v.zoom) * s.nodes[at(i)].depth - row;
    clampview(v);
    bring(v, s, i);
}

}  // namespace

bool shown(const view& v, int i) { return i >= 0 && at(i) < v.lay.x.size() && v.lay.x[at(i)] >= 0; }
int rowsper(const view& v) { return rowsper(v.zoom); }

int allrows(const view& v) {
    return v.lay.levels == 0 ? 0 : rowsper(v.zoom) * (v.lay.levels - 1) + 1;
}

int wholecol(const view& v, int x) {
    if (v.lay.width <= v.cols) return x + (v.cols - v.lay.width) / 2;
    return static_cast<int>(static_cast<long long>(x) * v.cols / v.lay.width);
}

void relayout(view& v, const shape& s) {
    v.folded.resize(s.nodes.size(), 0);
    v.lay = makelayout(s, v.folded, widthsof(s, v.zoom), gapof(v.zoom));
    clampview(v);
}

void fitfolds(view& v, const shape& s) {
    v.folded.assign(s.nodes.size(), 0);
    // The most levels that fit the width: the folds deepen while the layout still fits.
    auto foldat = [&](int levels) {
        for (std::size_t i = 0; i < s.nodes.size(); ++i) v.folded[i] = s.nodes[i].depth == levels - 1;
    };
    relayout(v, s);
    if (v.zoom != z_whole && v.lay.width > v.cols) {
        int shown = 2;
        for (int d = 3; d < s.levels; ++d) {
            foldat(d);
            if (makelayout(s, v.folded, widthsof(s, v.zoom), gapof(v.zoom)).width > v.cols) break;
            shown = d;
        }
        foldat(shown);
        relayout(v, s);
    }
}

void openview(view& v, const shape& s, int cols, int rows) {
    v = view{};
    v.cols = cols;
    v.rows = rows;
    fitfolds(v, s);
    v.chosen = 0;
    if (!s.nodes.empty()) bring(v, s, 0);
}

void fold(view& v, const shape& s) {
    if (!shown(v, v.chosen)) return;
    const node& n = s.nodes[at(v.chosen)];
    if (n.left < 0 && n.right < 0) return;
    int col, row;
    place(v, s, v.chosen, &col, &row);
    v.folded[at(v.chosen)] = !v.folded[at(v.chosen)];
    relayout(v, s);
    keep(v, s, v.chosen, col, row);
}

void unfoldall(view& v, const shape& s) {
    if (!shown(v, v.chosen)) return;
    int col, row;
    place(v, s, v.chosen, &col, &row);
    std::fill(v.folded.begin(), v.folded.end(), 0);
    relayout(v, s);
    keep(v, s, v.chosen, col, row);
}

void choose(view& v, const shape& s, int i) {
    if (i < 0 || at(i) >= s.nodes.size()) return;
    bool opened = false;
    for (int p = s.nodes[at(i)].parent; p >= 0; p = s.nodes[at(p)].parent)
        if (v.folded[at(p)]) v.folded[at(p)] = 0, opened = true;
    if (opened) {
        int col = 0, row = 0;
        bool was = shown(v, v.chosen);
        if (was) place(v, s, v.chosen, &col, &row);
        relayout(v, s);
        if (was) keep(v, s, v.chosen, col, row);
    }
    v.chosen = i;
    bring(v, s, i);
}

void go(view& v, const shape& s, dir m) {
    if (!shown(v, v.chosen)) return;
    const node& n = s.nodes[at(v.chosen)];
    int to = -1;
    if (m == go_up) {
        to = n.parent;
    } else if (m == go_down) {
        if (v.folded[at(v.chosen)]) fold(v, s);   // down into a folded subtree opens it
        to = n.left >= 0 ? n.left : n.right;
    } else {
        const std::vector<int>& row = v.lay.rows[at(n.depth)];
        auto it = std::find(row.begin(), row.end(), v.chosen);
        if (m == go_left && it != row.begin()) to = *(it - 1);
        if (m == go_right && it + 1 != row.end()) to = *(it + 1);
    }
    if (to >= 0) choose(v, s, to);
}

void scroll(view& v, int dcols, int drows) {
    v.x0 += dcols;
    v.y0 += drows;
    clampview(v);
}

void setzoom(view& v, const shape& s, int zoom) {
    zoom = std::clamp(zoom, 0, static_cast<int>(z_levels) - 1);
    if (zoom == v.zoom) return;
    int col = 0, row = 0;
    const bool was = shown(v, v.chosen);
    if (was) place(v, s, v.chosen, &col, &row);
    const int from = v.zoom;
    v.zoom = zoom;
    relayout(v, s);
    if (!was) return;
    // Within labels and marks the chosen node keeps its column; from the whole width it
    // comes back to the middle.
    if (from == z_whole) col = v.cols / 2 - v.lay.w[at(v.chosen)] / 2;
    if (from == z_whole || zoom == z_whole) row = row * rowsper(zoom) / rowsper(from);
    keep(v, s, v.chosen, col, row);
}

bool cellof(const view& v, const shape& s, int i, int* col, int* row) {
    if (!shown(v, i)) return false;
    place(v, s, i, col, row);
    return *col >= 0 && *col < v.cols && *row >= 0 && *row < v.rows;
}

std::string wheretext(const shape& s, const view& v) {
    if (s.nodes.empty()) return "дерево пусто"_cp;
    const int per = rowsper(v.zoom);
    int d0 = (v.y0 + per - 1) / per, d1 = (v.y0 + v.rows - 1) / per;
    d0 = std::clamp(d0, 0, v.lay.levels - 1);
    d1 = std::clamp(d1, 0, v.lay.levels - 1);
    std::string t = "узел "_cp + std::to_string(v.chosen + 1) + " из "_cp + std::to_string(s.nodes.size()) +
                    ", глубина "_cp + std::to_string(s.nodes[at(v.chosen)].depth + 1) + " из "_cp +
                    std::to_string(s.levels);
    t += ", видны глубины "_cp + std::to_string(d0 + 1) + "-" + std::to_string(d1 + 1);
    return t;
}
}  // namespace treepic
