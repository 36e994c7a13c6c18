// The on-screen picture of a calculation in the place of the data and results windows: the
// cursor cross, zoom, points located by Enter or a click as the point dialog would, the
// descent of the chosen point through the search tree step by step (task/viewwalk.h), the
// mouse's clicks, drags and wheel, the editing mode's keys (task/viewedit.h), and the
// screens of the construction and of the tree (task/viewscreens.h).
#include "task/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/keys.h"
#include "console/sound.h"
#include "console/video.h"
#include "input/user.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "task/results.h"
#include "task/viewedit.h"
#include "task/viewframe.h"
#include "task/viewmouse.h"
#include "task/viewscreens.h"
#include "task/viewwalk.h"
#include "picture/viewparts.h"

using namespace viewpic;
using viewframe::top, viewframe::left, viewframe::cols, viewframe::rows, viewframe::bigstep;

namespace {
constexpr int textwidth = 74;             // the comment window's line
constexpr int k_ctrly = 25, k_ctrlz = 26, k_f4 = 562;
constexpr int framerow = 20;              // the frame's bottom line, where its labels are

// Everything the view keeps while it is shown (a mode of its own adds its part here).
struct state {
    viewer v;
    const char* values = nullptr;   // the calculation's, while they are current
    pic::scene sc;                  // rebuilt by rebuild() from the model and the record
    std::vector<segment> base;      // its lines in the view's inks
    viewwalk w;                     // the chosen point and its walk (task/viewwalk.h)
    viewscreens screens;            // the construction's and the tree's (task/viewscreens.h)
    dotmode mode = m_plain;
    bool mono = false;
    std::string note;               // a comment shown until the next key
    std::vector<cell> cells;        // the grid as last drawn
    viewedit ed;                    // the editing mode and the editing (task/viewedit.h)
    gesture press;
    bool handed = false;            // the edits became the input data when it was left
    std::string farewell;           // what the comment window says once it is left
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

int screen() { return shownscreen(st.screens); }
viewsource source() { return {st.values, st.sc, {st.mode, st.mono}}; }
void choose(int k) { walkchoose(st.w, k); }

plot compose() {
    plot s;
    s.segs = st.base;
    s.pts = st.sc.pts;
    s.chosen = st.w.chosen;
    if (const pic::point* p = walkpoint(st.w, st.sc)) answers(st.sc, *p, s.segs);
    if (st.ed.on) editdraft(st.ed, st.v, s.segs);
    walkplot(st.w, st.sc, s);
    return s;
}

std::string pointtext(double x, double y) {
    std::string s = "(";
    s += whole(x) + "," + whole(y) + ")";
    return s;
}

// The comment: the step or the answer while walking, a note, else where the cursor is.
std::string comment() {
    if (st.w.at >= 0) return walktext(st.w, st.sc);
    if (!st.note.empty()) return st.note;
    if (screen() == s_tree) return treecomment(st.screens.tree);
    if (st.ed.on) return editcursor(st.ed, st.v);
    gpoint c = cursor(st.v);
    std::string t = "Курсор: x = "_cp + whole(c.x) + ", y = " + whole(c.y);
    // The point under the cursor, the chosen one where it is among them; how many more.
    int first = -1, more = 0;
    for (std::size_t k = 0; k < st.sc.pts.size(); ++k) {
        const pic::point& p = st.sc.pts[k];
        int col, row;
        if (!cellof(st.v, p.x, p.y, &col, &row) || col != st.v.col || row != st.v.row) continue;
        if (first < 0 || static_cast<int>(k) == st.w.chosen) {
            more += first >= 0;
            first = static_cast<int>(k);
        } else {
            ++more;
        }
    }
    if (first >= 0) {
        const pic::point& p = st.sc.pts[static_cast<std::size_t>(first)];
        t += "   точка "_cp + std::to_string(p.n) + " " + pointtext(p.x, p.y);
        if (more) t += " и ещё "_cp + std::to_string(more);
    }
    return t;
}

// A text cut to the comment window's line.
std::string fitted(std::string t) {
    if (t.size() > textwidth) t.resize(textwidth);
    return t;
}

void show() {
    const viewframe::look k{st.mode, st.mono};
    if (screen() == s_build) {
        buildshow(st.screens.build, st.v, st.sc, st.base, k, st.cells);
        return;
    }
    if (screen() == s_tree) {
        treeshow(st.screens.tree, st.sc, st.base, st.w, k);
        status(fitted(comment()).c_str());
        return;
    }
    editframe(st.ed, framerow);
    draw(compose(), st.v, st.cells);
    putcells(st.cells, st.v, top, left, st.mode, st.mono);
    status(fitted(comment()).c_str());
    if (st.ed.on)
        bottom(edithint(st.ed));
    else if (st.w.at >= 0)
        bottom(" Esc-конец шагов  Space-дальше  Tab-выбор  Navi-курсор  +,- масштаб"_cp);
    else   // F4, the editing, is named on the frame
        bottom(" Esc-выход  Enter-точка  Space-шаги  Tab-выбор  П-построение  Д-дерево"_cp);
    goto_xy(top + st.v.row, left + st.v.col);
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
    if (editchanged(st.ed)) {
        // The results text belongs to the data before the edits: the answers go into the
        // record alone.
        editfind(st.ed, static_cast<float>(x), static_cast<float>(y));
    } else {
        unsigned char* page = vid_mem;
        vid_mem = st.under;
        locat(static_cast<float>(x), static_cast<float>(y));
        vid_mem = page;
        if (st.ed.begun) st.ed.extra.push_back(false);
    }
    rebuild();
    choose(static_cast<int>(st.sc.pts.size()) - 1);
    if (st.w.chosen < 0) return;
    const pic::point& p = st.sc.pts.back();
    std::string head = "Точка "_cp + std::to_string(p.n), answer = ": " + answertext(p.lt, p.rt);
    // The point's coordinates where the line has room for them (the cursor shows them).
    std::string at = " " + pointtext(x, y);
    st.note = head + (head.size() + at.size() + answer.size() <= textwidth ? at : "") + answer;
}

// After an edit: the scene of the graph it left (the computation has run again), the
// chosen point's walk dropped, for its nodes are gone.
void remade() {
    st.values = st.ed.g.values.c_str();
    rebuild();
    int n = static_cast<int>(st.sc.pts.size());
    choose(std::min(st.w.chosen, n - 1));
}

void act(int a) {
    bool changed = editdo(st.ed, st.v, a);
    if (st.ed.refused) bell();
    st.note = st.ed.note;
    if (changed) remade();
}

void editing(bool on) {
    st.ed.half = st.ed.taken = false;
    st.ed.on = on;
    plat_mouse_follow(on ? follow_moves : follow_drags);
    if (!on) return;
    choose(st.w.chosen);
    st.note = "Правка: ^Z, ^Y - отмена, повтор; F8 - отменить все правки"_cp;
    if (!editbegin(st.ed)) return;
    st.note = "Схема перестроена по текущим входным данным; ^Z, ^Y - отмена, повтор"_cp;
    remade();
}

bool ingrid(mouse_at m) { return m.x >= top && m.x < top + rows && m.y >= left && m.y < left + cols; }

// The keys both modes share: the cursor and the zoom, undo and redo. False for any other.
bool navigate(int c) {
    viewer& v = st.v;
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
    case k_ctrlz: case k_ctrly:
        if (!st.ed.begun) return false;
        act(c == k_ctrlz ? ea_undo : ea_redo);
        break;
    default: return false;
    }
    return true;
}

void key(int c) {
    if (screenletter(st.screens, c, source(), &st.note) || walkkey(st.w, c, st.sc, st.v, &st.note)) return;
    if (c == k_enter) locate();
    if (c == k_f4) editing(true);
}

// A click: Enter at its cell, where the press put the cursor.
void click() {
    if (st.ed.on) act(ea_enter);
    else locate();
}

// The mouse: a press puts the cursor under it, its release where it did not move is a
// click; a drag moves the vertex it was pressed on while editing, else the picture; the
// wheel zooms around the cell it points at; while a line is drawn or a vertex moved the
// cursor follows the pointer. A press on a label of the frame chooses it.
void mouse(int code) {
    viewer& v = st.v;
    mouse_at m = mouse_of(code);
    int col = m.y - left, row = m.x - top;
    bool pending = false;
    int turn = mouseturn_of(st.press, code, ingrid(m), &pending);
    if (pending) click();
    gpt p;
    switch (turn) {
    case mt_press:
        jump(v, col, row);
        st.press.grab = st.ed.on && !st.ed.half && !st.ed.taken && vertexat(st.ed, v, &p);
        break;
    case mt_click: click(); break;
    case mt_pan: pan(v, col, row); break;
    case mt_take: act(ea_take); jump(v, col, row); break;
    case mt_carry: jump(v, col, row); break;
    case mt_drop:   // (Esc while the button was down has put the vertex back already)
        jump(v, col, row);
        if (st.ed.taken) act(ea_enter);
        st.ed.taken = false;   // a refused drop puts the vertex back
        break;
    case mt_move:
        if (st.ed.on && (st.ed.half || st.ed.taken)) jump(v, col, row);
        break;
    case mt_zoomin: case mt_zoomout:
        jump(v, col, row);
        zoom(v, turn == mt_zoomin ? 2 : 0.5);
        break;
    case mt_outside:
        if (editlabel(st.ed, framerow, m.x, m.y)) editing(!st.ed.on);
        break;
    default: break;
    }
}

void leave(unsigned char* page) {
    plat_mouse_follow(follow_none);
    vid_mem = page;
    clear_wide();
    std::memcpy(vid_mem, st.under, page_bytes);
}

// One key (or mouse event) in the loop; false when the picture is to be left.
bool onkey(int c) {
    // A pointer's move says nothing new: a note stays.
    if (!(is_mouse(c) && mouse_of(c).kind == m_move)) st.note.clear();
    if (c == k_esc && !st.ed.on) {
        if (screenback(st.screens, st.w)) return true;
        if (screen() == s_tree) return false;   // opened on the tree from the results view
    }
    if (screen() != s_picture) {
        screenkey(st.screens, c, st.w, st.v, source(), &st.note);
        return true;
    }
    if (is_mouse(c)) {
        mouse(c);
        return true;
    }
    if (mouse_keyed(st.press)) click();
    if (navigate(c)) return true;
    if (st.ed.on) {
        int a = editkeyof(st.ed, c);
        if (a == ek_mode) editing(false);
        else if (a != ek_none) act(a);
        return true;
    }
    if (c != k_esc) {
        key(c);
        return true;
    }
    if (!editleave(st.ed, st.under, &st.handed, &st.farewell)) {
        st.note = "Правка продолжается"_cp;
        return true;
    }
    return false;
}

// The view opened on its first screen; Esc from that screen gives back the page as it was.
bool open(int first) {
    unsigned char* page = vid_mem;
    st = state{};
    std::memcpy(st.under, page, page_bytes);
    st.mode = dotmode_now();
    st.mono = plat_colours() == 0;
    st.v.g = viewframe::gridof({st.mode, st.mono}, cols, rows);
    // The dropped edges come from the values the results were computed from; once the
    // input has changed those are gone.
    st.values = change_flag ? nullptr : dsyms;
    rebuild();
    choose(static_cast<int>(st.sc.pts.size()) - 1);
    fit(st.v, st.sc.box.x0, st.sc.box.y0, st.sc.box.x1, st.sc.box.y1);
    // Without a tree the tree's key opens the picture, which says why.
    if (first == s_tree && !screenstree(st.screens, source())) st.note = "Рёбер нет: дерево поиска пусто"_cp;
    plat_mouse_follow(follow_drags);
    try {
        for (;;) {
            show();
            if (!onkey(getsym())) break;
        }
    } catch (...) {
        leave(page);
        throw;
    }
    leave(page);
    if (!st.farewell.empty()) status_keep(st.farewell.c_str());
    return st.handed;
}
}  // namespace

bool viewshow() { return open(s_picture); }
bool viewtree() { return open(s_tree); }
