// The on-screen picture of a calculation in the place of the data and results windows: the
// cursor cross, zoom, points located by Enter or a click as the point dialog would, and the
// descent of the chosen point through the search tree step by step.
#include "task/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/keys.h"
#include "console/video.h"
#include "input/user.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "task/results.h"
#include "picture/viewparts.h"

using namespace viewpic;

namespace {
constexpr int top = 2, left = 1;          // the frame's first inner cell
constexpr int cols = 78, rows = 18;
constexpr int bigstep = 6;                // cells of a step with PgUp, PgDn or Ctrl

// Everything the view keeps while it is shown (a mode of its own adds its part here).
struct state {
    viewer v;
    const char* values = nullptr;   // the calculation's, while they are current
    pic::scene sc;                  // rebuilt by rebuild() from the model and the record
    std::vector<segment> base;      // its lines in the view's inks
    int chosen = -1;                // the point whose rays are drawn, -1 none
    std::vector<step> steps;        // the chosen point's descent while it is walked
    const list_rebro* lt = nullptr;
    const list_rebro* rt = nullptr;
    int at = -1;                    // the step shown: -1 none, steps.size() the answer
    dotmode mode = m_plain;
    bool mono = false;
    std::string note;               // a comment shown until the next key
    std::vector<cell> cells;        // the grid as last drawn
    // The page the view covers, kept whole while it is shown. A point located meanwhile
    // has its report drawn into it (the results window's lines, its cursor), as it would be
    // drawn on the page, so that Esc gives back the page with the report in it.
    unsigned char under[page_bytes];
};
state st;

// The scene of the model and the record, as it is now.
void rebuild() {
    st.sc = pic::makescene(st.values);
    st.base = lines(st.sc);
}

// The region the answer stands for: the last node's region with its decision taken.
pic::region leaf() {
    if (st.steps.empty()) return {bymin, bymax, nullptr, nullptr};
    const step& s = st.steps.back();
    pic::region a = s.region;
    if (!s.node->reb) (s.right ? a.lo : a.hi) = s.node->y;
    else (s.right ? a.l : a.r) = s.node->reb;
    return a;
}

plot compose() {
    plot s;
    s.segs = st.base;
    s.pts = st.sc.pts;
    s.chosen = st.chosen;
    if (st.chosen >= 0) answers(st.sc, st.sc.pts[static_cast<std::size_t>(st.chosen)], s.segs);
    int n = static_cast<int>(st.steps.size());
    if (st.at >= 0 && st.at < n) {
        const step& k = st.steps[static_cast<std::size_t>(st.at)];
        s.lit = true;
        s.region = k.region;
        const list_rebro* e = k.node->reb;
        double y = k.node->y;
        if (e) s.segs.push_back({e->a->x, e->a->y, e->b->x, e->b->y, i_node, d_solid});
        else
            s.segs.push_back({pic::side(st.sc.f, k.region.l, y, true), y, pic::side(st.sc.f, k.region.r, y, false), y,
                              i_node, d_solid});
    } else if (st.at == n) {
        s.lit = true;
        s.region = leaf();
    }
    return s;
}

std::string pointtext(double x, double y) {
    std::string s = "(";
    s += whole(x) + "," + whole(y) + ")";
    return s;
}

// The comment: the step or the answer while walking, a note, else where the cursor is.
std::string comment() {
    if (st.at >= 0) {
        const pic::point& p = st.sc.pts[static_cast<std::size_t>(st.chosen)];
        int n = static_cast<int>(st.steps.size());
        if (st.at < n)
            return steptext(st.steps[static_cast<std::size_t>(st.at)], st.at + 1, static_cast<float>(p.x),
                            static_cast<float>(p.y));
        std::string head = n == 0 ? "Точка вне полосы графа. Ответ: "_cp : "Ответ: "_cp;
        return head + answertext(st.lt, st.rt);
    }
    if (!st.note.empty()) return st.note;
    gpoint c = cursor(st.v);
    std::string t = "Курсор: x = "_cp + whole(c.x) + ", y = " + whole(c.y);
    for (const pic::point& p : st.sc.pts) {
        int col, row;
        if (cellof(st.v, p.x, p.y, &col, &row) && col == st.v.col && row == st.v.row)
            t += "   точка "_cp + std::to_string(p.n) + " " + pointtext(p.x, p.y);
    }
    return t;
}

void show() {
    draw(compose(), st.v, st.cells);
    putcells(st.cells, st.v, top, left, st.mode, st.mono);
    status(comment().c_str());
    int n = static_cast<int>(st.steps.size());
    if (st.at >= 0) {
        std::string hint = " Esc - выход   Space - дальше ("_cp + std::to_string(std::min(st.at + 1, n + 1)) +
                           " из "_cp + std::to_string(n + 1) + ")   Navi - курсор   +,- - масштаб"_cp;
        bottom(hint.c_str());
    } else {
        bottom(" Esc - выход  Enter - точка  Space - шаги  Tab - выбор  +,-,Home - масштаб"_cp);
    }
    goto_xy(top + st.v.row, left + st.v.col);
}

void choose(int k) {
    st.chosen = k;
    st.at = -1;
    st.steps.clear();
}

// Locates the cursor's point, whole numbers as the point dialog takes them, through the
// results view's own query: the same report, the same bell.
void locate() {
    gpoint c = cursor(st.v);
    double x = c.x, y = c.y;
    if (!loc_flag) {
        st.note = "Поиск точек в этом режиме не выполняется"_cp;
        return;
    }
    if (x < 0 || y < 0 || x > 9999 || y > 9999) {
        st.note = "Точка "_cp + pointtext(x, y) + " не взята: координаты от 0 до 9999, как в диалоге"_cp;
        return;
    }
    unsigned char* page = vid_mem;
    vid_mem = st.under;
    locat(static_cast<float>(x), static_cast<float>(y));
    vid_mem = page;
    rebuild();
    choose(static_cast<int>(st.sc.pts.size()) - 1);
    if (st.chosen < 0) return;
    const pic::point& p = st.sc.pts.back();
    st.note = "Точка "_cp + std::to_string(p.n) + " " + pointtext(x, y) + ": " + answertext(p.lt, p.rt);
}

void walk() {
    if (st.chosen < 0) {
        st.note = "Найденных точек нет: Enter или щелчок находит точку под курсором"_cp;
        return;
    }
    if (st.at < 0) {
        const pic::point& p = st.sc.pts[static_cast<std::size_t>(st.chosen)];
        st.steps = descent(root_tree, static_cast<float>(p.x), static_cast<float>(p.y), &st.lt, &st.rt);
        st.at = 0;
    } else if (++st.at > static_cast<int>(st.steps.size())) {
        choose(st.chosen);
    }
}

bool ingrid(mouse_at m) { return m.x >= top && m.x < top + rows && m.y >= left && m.y < left + cols; }

void key(int c) {
    viewer& v = st.v;
    int n = static_cast<int>(st.sc.pts.size());
    switch (c) {
    case k_left: move(v, -1, 0); break;
    case k_right: move(v, 1, 0); break;
    case k_up: move(v, 0, -1); break;
    case k_down: move(v, 0, 1); break;
    case k_cleft: move(v, -bigstep, 0); break;
    case k_cright: move(v, bigstep, 0); break;
    case k_pgup: case k_cup: move(v, 0, -bigstep); break;
    case k_pgdn: case k_cdown: move(v, 0, bigstep); break;
    case '+': case '=': zoom(v, 2); break;
    case '-': case '_': zoom(v, 0.5); break;
    case k_home: fit(v, st.sc.box.x0, st.sc.box.y0, st.sc.box.x1, st.sc.box.y1); break;
    case k_enter: locate(); break;
    case k_space: walk(); break;
    case k_tab: if (n) choose((st.chosen + 1) % n); break;
    case k_shtab: if (n) choose((st.chosen + n - 1) % n); break;
    default:
        if (!is_mouse(c) || !ingrid(mouse_of(c))) break;
        mouse_at m = mouse_of(c);
        jump(v, m.y - left, m.x - top);
        if (m.kind == m_click) locate();
        else zoom(v, m.kind == m_wheelup ? 2 : 0.5);
        break;
    }
}

void leave(unsigned char* page) {
    vid_mem = page;
    clear_wide();
    std::memcpy(vid_mem, st.under, page_bytes);
}
}  // namespace

void viewshow() {
    unsigned char* page = vid_mem;
    st = state{};
    std::memcpy(st.under, page, page_bytes);
    st.mode = dotmode_now();
    st.mono = plat_colours() == 0;
    st.v.g = st.mode == m_braille ? grid{cols, rows, 2, 4} : grid{cols, rows, 1, 2};
    // The dropped edges come from the values the results were computed from; once the
    // input has changed those are gone.
    st.values = change_flag ? nullptr : dsyms;
    rebuild();
    choose(static_cast<int>(st.sc.pts.size()) - 1);
    fit(st.v, st.sc.box.x0, st.sc.box.y0, st.sc.box.x1, st.sc.box.y1);
    drawbord(1, 0, 20, 79, 2, "  Схема  "_cp, 10, 31);
    try {
        for (;;) {
            show();
            int c = getsym();
            if (c == k_esc) break;
            st.note.clear();
            key(c);
        }
    } catch (...) {
        leave(page);
        throw;
    }
    leave(page);
}
