// The calculation menu and the results view: the preprocessing when the input changed,
// the results text in its window, and one point query after another appended to it.
#include "task/results.h"

#include <algorithm>
#include <string>

#include "console/cursor.h"
#include "console/keys.h"
#include "console/video.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/layout.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "geometry/crossing.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "task/view.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

const char* calc_flags = "100";
int loc_flag = 1;
list* varea0;
list* varea1;
int vmrow;

namespace {
constexpr int wrows = 8, wcols = 78;
constexpr int fill = 18;   // blank cells of the results text

const char* const rescho[3] = {"Вычисления"_cp, "Текст программы"_cp, "Схема"_cp};
const char* const resnot[3] = {"Обработать текущие входные данные "_cp,
                               "Реализация алгоритма вычислительной части"_cp,
                               "Граф, трапеции и найденные точки на экране"_cp};
const uchar viewkey = keytohot("С"_cp[0]);
statmenu* resmnu;

int drow, vrow, line1;   // cursor line, cursor row in the window, first line shown
list* cadr;              // line at which locout's redraw starts

void frame(int atr) {
    drawbord(vwin.x - 1, vwin.y - 1, vwin.x + wrows, vwin.y + wcols, 2, "  Результаты  "_cp, 10,
             atr);
}

list* nthline(int k) {
    list* l = varea0;
    while (k-- > 0 && l) l = l->next;
    return l;
}

void down(int i) { curdn(i, vwin.x, vwin.y, wcols, wrows, vmrow, varea0, &line1, &vrow, &drow, 19); }
void up(int i) { curup(i, vwin.x, vwin.y, wcols, wrows, varea0, &line1, &vrow, &drow, 19); }

// The wheel moves the text three lines through the window, the cursor keeping its row;
// what the text's end leaves of the three lines moves the cursor instead.
void wheel(int dir) {
    int t = line1 + 3 * dir;
    if (t > vmrow - wrows) t = vmrow - wrows;
    if (t < 0) t = 0;
    int shift = t - line1;
    if (shift != 0) {
        line1 = t;
        drow += shift;
        outwin(vwin.x, vwin.y, std::min(wrows, vmrow - line1), wcols, nthline(line1));
    }
    int rest = 3 - (shift < 0 ? -shift : shift);
    if (dir > 0) down(rest);
    else up(rest);
}

// A click on a line of the text puts the cursor there.
void click(mouse_at m) {
    int l = line1 + (m.x - vwin.x);
    if (m.x < vwin.x || m.x >= vwin.x + wrows || m.y < vwin.y || m.y >= vwin.y + wcols || l >= vmrow) return;
    if (l > drow) down(l - drow);
    else up(drow - l);
}

// The search: the text last looked for, offered again, and the line after the cursor that
// holds it, searching on from the text's start past its end; -1 when no line holds it.
constexpr int k_find = 565;   // F7, the search key of viewers
char sought[31] = "";

// The first column of line l where t (n bytes) begins, or -1.
int holds(const list* l, const char* t, int n) {
    for (int y = 0; y + n <= wcols; ++y) {
        int k = 0;
        while (k < n && l->dat[y + k].ch == static_cast<uchar>(t[k])) ++k;
        if (k == n) return y;
    }
    return -1;
}

int next_holding(const char* t, int n) {
    int l = drow + 1;
    for (const list* p = nthline(l); l < vmrow; ++l, p = p->next)
        if (holds(p, t, n) >= 0) return l;
    l = 0;
    for (const list* p = varea0; l <= drow; ++l, p = p->next)
        if (holds(p, t, n) >= 0) return l;
    return -1;
}

// The text the last search found, shown in reverse on its line until the next key; line
// -1 when there is none.
struct match {
    int line = -1, col = 0, len = 0;
};
match found;
constexpr int found_attr = 0x70;   // black on light grey: reverse video without colours

void showfound() {
    int r = found.line - line1;
    if (found.line < 0 || r < 0 || r >= wrows) return;
    const list* l = nthline(found.line);
    for (int k = 0; k < found.len; ++k) write_char(vwin.x + r, vwin.y + found.col + k, l->dat[found.col + k].ch, found_attr);
}

// The found text's line drawn again as the text has it, before a key can move the window.
void hidefound() {
    int r = found.line - line1;
    if (found.line >= 0 && r >= 0 && r < wrows) outwin(vwin.x + r, vwin.y, 1, wcols, nthline(found.line));
    found.line = -1;
}

// F7: asks for the text (the last one offered; Enter takes it again for the next line),
// moves the cursor to the next line holding it and shows the text there; blanks at the
// answer's end do not count. A note for the comment window when the search went on from
// the start.
const char* find() {
    char* a = ask("Найти строку с текстом :"_cp, sought, 40, 31, 127, 30);
    int n = 0;
    if (a && a[0] != '\n') {
        for (; n < 30 && a[n]; ++n) sought[n] = a[n];
        while (n > 0 && sought[n - 1] == ' ') --n;
        sought[n] = 0;
    }
    sfree(a);
    if (n == 0) return nullptr;
    int l = next_holding(sought, n);
    if (l < 0) {
        message(1, "Такого текста в результатах нет"_cp);
        return nullptr;
    }
    found = {l, holds(nthline(l), sought, n), n};
    if (l > drow) {
        down(l - drow);
        return nullptr;
    }
    up(drow - l);
    return "Поиск продолжен с начала текста"_cp;
}

// Drops the previous results and builds the text anew from the current input values. Input
// that is no planar graph is computed all the same, after a word on where it fails.
void preprocess() {
    std::string meet = meetmessage(valuesmeeting(dsyms));
    if (!meet.empty()) message(0, meet.c_str());
    // The chain exists only once a calculation has run.
    if (varea0) clmem(varea0, vmrow);
    parkdata();
    vmrow = 1;
    getblock(&varea0, &varea1, 1);
    moutini(varea0, fill);
    change_flag = 0;
    step2_flag = 1;
    prginst();
    moutpark(&varea1, &vmrow);
    clw(vwin.x, vwin.y, wcols, wrows, 19);
    calc_flags = "101";
}

// One query appended to the text and shown: the point dialog's, or the point at.
void append(const float* at) {
    down(vmrow - vrow - 1);
    cadr = varea1;
    getblock(&varea1->next, &varea1, 1);
    ++vmrow;
    moutini(varea1, fill);
    if (at)
        locreport(at[0], at[1]);
    else
        prglocal();
    moutpark(&varea1, &vmrow);
    outwin(vwin.x + vrow, vwin.y, std::min(wrows - vrow, vmrow - drow), wcols, cadr);
    down(vmrow - vrow - 1);
}
}  // namespace

void calcinit() { resmnu = menustatinit(rescho, "ВТС"_cp, 3, 1, 42, 1, 1); }

void locout() { append(nullptr); }

void locat(float x, float y) {
    const float at[2] = {x, y};
    append(at);
}

namespace {
// The picture shown; where its edits became the input data, the results window's text,
// which is of the data before, is cleared, as after an editing in the form.
bool picture() {
    if (!viewshow()) return false;
    clw(vwin.x, vwin.y, wcols, wrows, 19);
    return true;
}

// The menu and the results view once; *again when the picture's edits became the input
// data in the results view, which is then left for the menu.
int calcmenu(bool* again) {
    int ch;
    while ((ch = menustatact(rescho, resnot, calc_flags, resmnu)) == 2) picture();
    if (ch < 0) {
        status(" ");
        return ch == -1 ? 0 : ch == -2 ? 1 : -1;
    }
    frame(31);
    char* old = save_flags;
    save_flags = makestr("11111", "");
    sfree(old);
    if (change_flag || !varea0) preprocess();

    line1 = vrow = drow = 0;
    cadr = varea0;
    outwin(vwin.x, vwin.y, std::min(wrows, vmrow), wcols, varea0);
    if (loc_flag)
        locout();
    else
        down(vmrow - vrow - 1);

    const char* note = nullptr;   // a note of the last key instead of the usual one
    found.line = -1;
    for (;;) {
        goto_xy(vwin.x + vrow, vwin.y);
        status(note ? note : "Просмотр результатов работы алгоритма"_cp);
        note = nullptr;
        bottom(loc_flag ? " Esc - выход  Enter - вычисления  F7 - поиск  С - схема  Navi - курсор"_cp
                        : " Esc,Enter - выход  F7 - поиск  С - схема  Navi - курсор"_cp);
        showfound();
        int c = getsym();
        hidefound();
        bool leave = false;
        switch (c) {
        case k_tab: case k_home: up(vrow); break;
        case k_up: up(1); break;
        case k_pgup: up(wrows); break;
        case k_end: down(vmrow - vrow - 1); break;
        case k_chome: up(drow); break;
        case k_cend: down(vmrow - drow - 1); break;
        case k_find: note = find(); break;
        case k_down: down(1); break;
        case k_pgdn: down(wrows); break;
        case k_enter:
            if (loc_flag)
                locout();
            else
                leave = true;
            break;
        case k_esc: leave = true; break;
        default:
            if (c < 256 && keytohot(static_cast<uchar>(c)) == viewkey && picture()) leave = *again = true;
            if (is_mouse(c) && mouse_of(c).kind == m_click) click(mouse_of(c));
            if (is_mouse(c) && mouse_of(c).kind == m_wheelup) wheel(-1);
            if (is_mouse(c) && mouse_of(c).kind == m_wheeldn) wheel(1);
            break;
        }
        if (leave) break;
    }
    frame(23);
    return 0;
}
}  // namespace

int calc() {
    bool again = true;
    int r = 0;
    while (again) {
        again = false;
        r = calcmenu(&again);
    }
    return r;
}

void results_reset() {
    loc_flag = 1;
    varea0 = varea1 = nullptr;
    vmrow = 0;
    resmnu = nullptr;
    drow = vrow = line1 = 0;
    cadr = nullptr;
    found = match{};
}
