// The calculation menu and the keys of the results view: the cursor keys, the mouse, F7's
// search with its highlight, Enter's next query and the view.
#include "task/calcmenu.h"

#include "console/keys.h"
#include "console/video.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/layout.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "task/results.h"
#include "task/view.h"
#include "textmem/stream.h"

namespace {
constexpr int wrows = res_rows, wcols = res_cols;

const char* const rescho[3] = {"Вычисления"_cp, "Текст программы"_cp, "Схема"_cp};
const char* const resnot[3] = {"Обработать текущие входные данные "_cp,
                               "Реализация алгоритма вычислительной части"_cp,
                               "Граф, трапеции и найденные точки на экране"_cp};
const uchar viewkey = keytohot("С"_cp[0]), treekey = keytohot("Д"_cp[0]);
statmenu* resmnu;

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
    const int drow = results_at().drow;
    int l = drow + 1;
    for (const list* p = results_line(l); l < vmrow; ++l, p = p->next)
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
    int r = found.line - results_at().line1;
    if (found.line < 0 || r < 0 || r >= wrows) return;
    const list* l = results_line(found.line);
    for (int k = 0; k < found.len; ++k) write_char(vwin.x + r, vwin.y + found.col + k, l->dat[found.col + k].ch, found_attr);
}

// The found text's line drawn again as the text has it, before a key can move the window.
void hidefound() {
    int r = found.line - results_at().line1;
    if (found.line >= 0 && r >= 0 && r < wrows) outwin(vwin.x + r, vwin.y, 1, wcols, results_line(found.line));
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
    found = {l, holds(results_line(l), sought, n), n};
    const int drow = results_at().drow;
    if (l > drow) {
        results_down(l - drow);
        return nullptr;
    }
    results_up(drow - l);
    return "Поиск продолжен с начала текста"_cp;
}

// The picture shown (opened on its tree: tree); where its edits became the input data, the
// results window's text, which is of the data before, is cleared, as after an editing in
// the form.
bool picture(bool tree = false) {
    if (!(tree ? viewtree() : viewshow())) return false;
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
    results_frame(31);
    char* old = save_flags;
    save_flags = makestr("11111", "");
    sfree(old);
    if (change_flag || !varea0) results_preprocess();

    results_top();
    if (loc_flag)
        locout();
    else
        results_down(vmrow - results_at().vrow - 1);

    const char* note = nullptr;   // a note of the last key instead of the usual one
    found.line = -1;
    for (;;) {
        const res_cursor& at = results_at();
        goto_xy(vwin.x + at.vrow, vwin.y);
        status(note ? note : "Просмотр результатов работы алгоритма"_cp);
        note = nullptr;
        bottom(loc_flag ? " Esc - выход  Enter - вычисления  F7 - поиск  С - схема  Д - дерево"_cp
                        : " Esc,Enter - выход  F7 - поиск  С - схема  Д - дерево"_cp);
        showfound();
        int c = getsym();
        hidefound();
        bool leave = false;
        switch (c) {
        case k_tab: case k_home: results_up(at.vrow); break;
        case k_up: results_up(1); break;
        case k_pgup: results_up(wrows); break;
        case k_end: results_down(vmrow - at.vrow - 1); break;
        case k_chome: results_up(at.drow); break;
        case k_cend: results_down(vmrow - at.drow - 1); break;
        case k_find: note = find(); break;
        case k_down: results_down(1); break;
        case k_pgdn: results_down(wrows); break;
        case k_enter:
            if (loc_flag)
                locout();
            else
                leave = true;
            break;
        case k_esc: leave = true; break;
        default:
            if (c < 256 && keytohot(static_cast<uchar>(c)) == viewkey && picture()) leave = *again = true;
            if (c < 256 && keytohot(static_cast<uchar>(c)) == treekey && picture(true)) leave = *again = true;
            if (is_mouse(c) && mouse_of(c).kind == m_click) results_click(mouse_of(c));
            if (is_mouse(c) && mouse_of(c).kind == m_wheelup) results_wheel(-1);
            if (is_mouse(c) && mouse_of(c).kind == m_wheeldn) results_wheel(1);
            break;
        }
        if (leave) break;
    }
    results_frame(23);
    return 0;
}
}  // namespace

void calcinit() { resmnu = menustatinit(rescho, "ВТС"_cp, 3, 1, 42, 1, 1); }

int calc() {
    bool again = true;
    int r = 0;
    while (again) {
        again = false;
        r = calcmenu(&again);
    }
    return r;
}

void calcmenu_reset() {
    resmnu = nullptr;
    found = match{};
}
