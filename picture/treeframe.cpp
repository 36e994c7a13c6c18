// One frame of the tree view in cells: the nodes' labels or marks on every other row, the
// branches on the rows between, the marks of folded subtrees, a descent's nodes and
// branches, and a map of the whole tree when it does not fit; or, over the whole width, the
// nodes as shades of how many share a cell.
#include <algorithm>

#include "platform/cp866.h"
#include "picture/tree.h"

namespace treepic {
namespace {
const unsigned char c_h = 0xC4, c_tl = 0xDA, c_tr = 0xBF, c_bl = 0xC0, c_br = 0xD9, c_up = 0xC1, c_v = 0xB3;
const unsigned char c_dot = 0xF9, c_full = 0xFE;
const unsigned char shades[3] = {0xB0, 0xB1, 0xB2};

std::size_t at(int i) { return static_cast<std::size_t>(i); }
}  // namespace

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
        if (!shown(v, k)) continue;
        const int ck = centre(v.lay, k) - v.x0;
        const unsigned char mark = onpath[at(i)] && onpath[at(k)] ? m_path : 0;
        const int a = std::min(cp, ck), b = std::max(cp, ck);
        for (int c = std::max(a + 1, 0); c < std::min(b, v.cols); ++c) p.put(c, row, c_h, t_branch, mark);
        p.put(ck, row, side == 0 ? c_tl : c_tr, t_branch, mark);
    }
    const bool l = shown(v, n.left), r = shown(v, n.right);
    if (l || r) {
        unsigned char mark = 0;
        for (int k : kids)
            if (shown(v, k) && onpath[at(i)] && onpath[at(k)]) mark = m_path;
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
            int c = mx(centre(v.lay, i)), r = my(static_cast<long long>(rowsper(v)) * static_cast<long long>(d));
            most = std::max(most, ++count[at(r * iw + c)]);
        }
    for (int r = 0; r < ih; ++r)
        for (int c = 0; c < iw; ++c)
            if (int k = count[at(r * iw + c)]; k > 0)
                p.out[at((top + 1 + r) * v.cols + left + 1 + c)].ch = 3 * k <= most ? c_dot : 3 * k <= 2 * most ? shades[0] : shades[1];
    if (shown(v, v.chosen)) {
        int c = mx(centre(v.lay, v.chosen)), r = my(static_cast<long long>(rowsper(v)) * s.nodes[at(v.chosen)].depth);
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
                const int col = std::clamp(wholecol(v, centre(v.lay, i)), 0, v.cols - 1);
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

    const int per = rowsper(v);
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

}  // namespace treepic
