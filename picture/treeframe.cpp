// The tree view: its state over the layout (zoom, scroll, folds, the chosen node), the
// moves through the tree, and one frame of it in cells: the nodes' labels or marks on every
// other row, the branches on the rows between, the marks of folded subtrees, a descent's
// nodes and branches, and a map of the whole tree when it does not fit.
#include <algorithm>

#include "platform/cp866.h"
#include "picture/tree.h"

namespace treepic {
namespace {
const unsigned char c_h = 0xC4, c_tl = 0xDA, c_tr = 0xBF, c_bl = 0xC0, c_br = 0xD9, c_up = 0xC1, c_v = 0xB3;
const unsigned char c_dot = 0xF9, c_full = 0xFE;
const unsigned char shades[3] = {0xB0, 0xB1, 0xB2};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

int gapof(int zoom) { return zoom == z_labels ? 2 : 1; }
int rowsper(int zoom) { return zoom == z_whole ? 1 : 2; }

std::vector<int> widthsof(const shape& s, int zoom) {
    std::vector<int> w(s.nodes.size(), 1);
    if (zoom == z_labels)
        for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<int>(s.nodes[i].label.size());
    return w;
}

// The frame rows the whole tree takes at the view's zoom.
int allrows(const view& v) {
    return v.lay.levels == 0 ? 0 : rowsper(v.zoom) * (v.lay.levels - 1) + 1;
}

// The frame column of layout column x in the whole-width zoom.
int squeeze(const view& v, int x) {
    if (v.lay.width <= v.cols) return x + (v.cols - v.lay.width) / 2;
    return static_cast<int>(static_cast<long long>(x) * v.cols / v.lay.width);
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
    *col = v.zoom == z_whole ? squeeze(v, centre(v.lay, i)) : v.lay.x[at(i)] - v.x0;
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

bool visible(const view& v, int i) { return i >= 0 && at(i) < v.lay.x.size() && v.lay.x[at(i)] >= 0; }
}  // namespace

void relayout(view& v, const shape& s) {
    v.folded.resize(s.nodes.size(), 0);
    v.lay = makelayout(s, v.folded, widthsof(s, v.zoom), gapof(v.zoom));
    clampview(v);
}

void openview(view& v, const shape& s, int cols, int rows) {
    v = view{};
    v.cols = cols;
    v.rows = rows;
    v.folded.assign(s.nodes.size(), 0);
    // The most levels that fit the width: the folds deepen while the layout still fits.
    auto foldat = [&](int levels) {
        for (std::size_t i = 0; i < s.nodes.size(); ++i) v.folded[i] = s.nodes[i].depth == levels - 1;
    };
    relayout(v, s);
    if (v.lay.width > cols) {
        int shown = 2;
        for (int d = 3; d < s.levels; ++d) {
            foldat(d);
            if (makelayout(s, v.folded, widthsof(s, v.zoom), gapof(v.zoom)).width > cols) break;
            shown = d;
        }
        foldat(shown);
        relayout(v, s);
    }
    v.chosen = 0;
    if (!s.nodes.empty()) bring(v, s, 0);
}

void fold(view& v, const shape& s) {
    if (!visible(v, v.chosen)) return;
    const node& n = s.nodes[at(v.chosen)];
    if (n.left < 0 && n.right < 0) return;
    int col, row;
    place(v, s, v.chosen, &col, &row);
    v.folded[at(v.chosen)] = !v.folded[at(v.chosen)];
    relayout(v, s);
    keep(v, s, v.chosen, col, row);
}

void unfoldall(view& v, const shape& s) {
    if (!visible(v, v.chosen)) return;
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
        bool was = visible(v, v.chosen);
        if (was) place(v, s, v.chosen, &col, &row);
        relayout(v, s);
        if (was) keep(v, s, v.chosen, col, row);
    }
    v.chosen = i;
    bring(v, s, i);
}

void go(view& v, const shape& s, dir m) {
    if (!visible(v, v.chosen)) return;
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
    const bool was = visible(v, v.chosen);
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
    if (!visible(v, i)) return false;
    place(v, s, i, col, row);
    return *col >= 0 && *col < v.cols && *row >= 0 && *row < v.rows;
}

namespace {
struct painter {
    const view& v;
    std::vector<tcell>& out;
    void put(int col, int row, unsigned char ch, unsigned char ink, unsigned char mark = 0) {
        if (col < 0 || col >= v.cols || row < 0 || row >= v.rows) return;
        tcell& c = out[at(row * v.cols + col)];
        c.ch = ch;
        c.ink = ink;
        c.mark |= mark;
    }
    void text(int col, int row, const std::string& s, unsigned char ink, unsigned char mark) {
        for (std::size_t k = 0; k < s.size(); ++k)
            put(col + static_cast<int>(k), row, static_cast<unsigned char>(s[k]), ink, mark);
    }
};

// The marks of a node: chosen, on the path, the path's current step.
unsigned char marks(const view& v, const std::vector<char>& onpath, int i, int stepnode) {
    unsigned char m = 0;
    if (i == v.chosen) m |= m_chosen;
    if (onpath[at(i)]) m |= m_path;
    if (i == stepnode) m |= m_step;
    return m;
}

// The branches from node i down to its children shown, on the row under it.
void branches(painter& p, const view& v, const shape& s, int i, int row, const std::vector<char>& onpath) {
    const node& n = s.nodes[at(i)];
    const int cp = centre(v.lay, i) - v.x0;
    const int kids[2] = {n.left, n.right};
    for (int side = 0; side < 2; ++side) {
        int k = kids[side];
        if (!visible(v, k)) continue;
        const int ck = centre(v.lay, k) - v.x0;
        const unsigned char mark = onpath[at(i)] && onpath[at(k)] ? m_path : 0;
        const int a = std::min(cp, ck), b = std::max(cp, ck);
        for (int c = std::max(a + 1, 0); c < std::min(b, v.cols); ++c) p.put(c, row, c_h, t_branch, mark);
        p.put(ck, row, side == 0 ? c_tl : c_tr, t_branch, mark);
    }
    const bool l = visible(v, n.left), r = visible(v, n.right);
    if (l || r) {
        unsigned char mark = 0;
        for (int k : kids)
            if (visible(v, k) && onpath[at(i)] && onpath[at(k)]) mark = m_path;
        p.put(cp, row, l && r ? c_up : l ? c_br : c_bl, t_branch, mark);
    }
}

// The map of the whole tree, in a box at the frame's lower right: a dot where nodes are,
// the frame's part of the tree on a ground of its own, the chosen node a square.
void drawmap(painter& p, const view& v, const shape& s) {
    const int mw = std::min(20, v.cols / 3), mh = std::min(7, v.rows / 2);
    if (mw < 6 || mh < 4) return;
    const int left = v.cols - mw, top = v.rows - mh, iw = mw - 2, ih = mh - 2;
    const long long wide = std::max(1, v.lay.width), tall = std::max(1, allrows(v));
    for (int c = 0; c < mw; ++c) {
        p.put(left + c, top, c == 0 ? c_tl : c == mw - 1 ? c_tr : c_h, t_map);
        p.put(left + c, top + mh - 1, c == 0 ? c_bl : c == mw - 1 ? c_br : c_h, t_map);
    }
    for (int r = 1; r < mh - 1; ++r) {
        p.put(left, top + r, c_v, t_map);
        p.put(left + mw - 1, top + r, c_v, t_map);
    }
    auto mx = [&](long long x) { return static_cast<int>(std::clamp(x * iw / wide, 0LL, iw - 1LL)); };
    auto my = [&](long long y) { return static_cast<int>(std::clamp(y * ih / tall, 0LL, ih - 1LL)); };
    const int x0 = mx(v.x0), x1 = mx(v.x0 + v.cols - 1), y0 = my(v.y0), y1 = my(v.y0 + v.rows - 1);
    for (int r = 0; r < ih; ++r)
        for (int c = 0; c < iw; ++c)
            p.put(left + 1 + c, top + 1 + r, ' ', c >= x0 && c <= x1 && r >= y0 && r <= y1 ? t_mapview : t_map);
    // The nodes a map cell covers, as a dot, a light or a dark shade by their share of the
    // fullest cell's.
    std::vector<int> count(at(iw * ih), 0);
    int most = 1;
    for (std::size_t d = 0; d < v.lay.rows.size(); ++d)
        for (int i : v.lay.rows[d]) {
            int c = mx(centre(v.lay, i)), r = my(static_cast<long long>(rowsper(v.zoom)) * static_cast<long long>(d));
            most = std::max(most, ++count[at(r * iw + c)]);
        }
    for (int r = 0; r < ih; ++r)
        for (int c = 0; c < iw; ++c)
            if (int k = count[at(r * iw + c)]; k > 0)
                p.out[at((top + 1 + r) * v.cols + left + 1 + c)].ch = 3 * k <= most ? c_dot : 3 * k <= 2 * most ? shades[0] : shades[1];
    if (visible(v, v.chosen)) {
        int c = mx(centre(v.lay, v.chosen)), r = my(static_cast<long long>(rowsper(v.zoom)) * s.nodes[at(v.chosen)].depth);
        tcell& cell = p.out[at((top + 1 + r) * v.cols + left + 1 + c)];
        cell.ch = c_full;
        cell.mark |= m_chosen;
    }
}
}  // namespace

void drawtree(const shape& s, const view& v, const std::vector<int>& path, int step, std::vector<tcell>& out) {
    out.assign(at(v.cols * v.rows), tcell{' ', t_blank, 0});
    if (s.nodes.empty() || v.lay.x.empty()) return;
    painter p{v, out};
    std::vector<char> onpath(s.nodes.size(), 0);
    for (int i : path)
        if (i >= 0 && at(i) < onpath.size()) onpath[at(i)] = 1;
    const int stepnode = step >= 0 && at(step) < path.size() ? path[at(step)] : -1;

    if (v.zoom == z_whole) {
        // Several nodes to a cell: the count of them as a shade, a lone node its letter.
        std::vector<int> count(out.size(), 0);
        for (std::size_t d = 0; d < v.lay.rows.size(); ++d) {
            const int row = static_cast<int>(d) - v.y0;
            if (row < 0 || row >= v.rows) continue;
            for (int i : v.lay.rows[d]) {
                const int col = std::clamp(squeeze(v, centre(v.lay, i)), 0, v.cols - 1);
                const std::size_t c = at(row * v.cols + col);
                const node& n = s.nodes[at(i)];
                int k = ++count[c];
                out[c].ch = k == 1 ? static_cast<unsigned char>(n.k->reb ? "р"_cp[0] : 'y')
                                   : shades[k <= 3 ? 0 : k <= 7 ? 1 : 2];
                out[c].ink = k == 1 ? (n.k->reb ? t_edge : t_median) : t_branch;
                out[c].mark |= marks(v, onpath, i, stepnode);
            }
        }
        return;
    }

    const int per = rowsper(v.zoom);
    for (std::size_t d = 0; d < v.lay.rows.size(); ++d) {
        const int row = per * static_cast<int>(d) - v.y0;
        if (row + 1 < 0 || row >= v.rows) continue;
        const std::vector<int>& r = v.lay.rows[d];
        // The row's nodes in column order take columns that never meet: those from the first
        // that reaches into the frame to the last that starts in it.
        auto from = std::lower_bound(r.begin(), r.end(), v.x0, [&](int i, int x) { return v.lay.hi[at(i)] <= x; });
        for (auto it = from; it != r.end() && v.lay.lo[at(*it)] < v.x0 + v.cols; ++it) {
            const int i = *it;
            const int x = v.lay.x[at(i)] - v.x0;
            const node& n = s.nodes[at(i)];
            const unsigned char ink = n.k->reb ? t_edge : t_median;
            const unsigned char m = marks(v, onpath, i, stepnode);
            if (v.zoom == z_labels)
                p.text(x, row, n.label, ink, m);
            else
                p.put(x, row, static_cast<unsigned char>(n.k->reb ? "р"_cp[0] : 'y'), ink, m);
            if (v.folded[at(i)] && n.size > 1) {
                std::string f = v.zoom == z_labels ? foldmark(n) : std::string("+");
                p.text(centre(v.lay, i) - v.x0 - static_cast<int>(f.size()) / 2, row + 1, f, t_fold, 0);
            } else {
                branches(p, v, s, i, row + 1, onpath);
            }
        }
    }
    if (v.lay.width > v.cols || allrows(v) > v.rows) drawmap(p, v, s);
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
