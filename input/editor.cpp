// The form editor: the choice of the input source, field-by-field entry in the data
// window with per-type validation, growing and shrinking the form, and the hand-over of
// the accepted values and the menu flags.
#include "input/editor.h"

#include <string>

#include "console/cursor.h"
#include "console/keys.h"
#include "console/video.h"
#include "input/editparts.h"
#include "input/form.h"
#include "input/import.h"
#include "input/library.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "textmem/blocks.h"

namespace edit {
// The cursor's state, shared with the moves in input/editmove.cpp. setcur sets it as a whole; a
// form without fields never gets there, so cvar and cadr then point at no field.
const vars* cvar;
int celem;
int elem;
int row;
int cblk;
int crow;
// Three views of one position: drow is the line in the whole form, line1 the form line at the top
// of the window, vrow the row in the window, so drow = line1 + vrow. crow counts from the start of
// the block instead.
int drow;
int vrow;
int line1;
list* cadr;
int vlen;
int catr = 30;
// Set on each arrival at a field: the next key taken by appdigit then replaces the old value
// instead of adding to it.
int newel_flag;

bool hasstat() { return dstatrow > 0; }
// Block 0 is the static one only when the form has static rows; otherwise it is already a dynamic
// block.
bool isstat(int b) { return hasstat() && b == 0; }
static int brow(int b) { return isstat(b) ? dstatrow : ddynrow; }
int belem(int b) { return isstat(b) ? dstatelem : ddynelem; }
const vars* bvars(int b) { return isstat(b) ? dstatvars : ddynvars; }
// The form line where block b begins. With 3 static rows and 2 rows a dynamic block, block 2
// starts at 3 + 1 * 2 = 5; without a static block it starts at 4.
int bstart(int b) {
    if (b == 0) return 0;
    return hasstat() ? dstatrow + (b - 1) * ddynrow : b * ddynrow;
}
// The first block with fields: a static block may be a heading without any.
int firstblk() { return hasstat() && dstatelem == 0 ? 1 : 0; }
int dynblocks() { return hasstat() ? dblknum - 1 : dblknum; }

// Walks the list from its head, so the cost grows with n; null when the form has fewer lines.
list* line_at(int n) {
    list* l = darea0;
    for (int k = 0; k < n && l; ++k) l = l->next;
    return l;
}

// Draws from window row vr downwards; l must be the node of form line `from`. The number of lines
// is cut to what the window and the form still hold: with wr 8, vr 3, dmrow 20 and from 18 it is
// min(5, 2) = 2.
void drawlines(int vr, int from, const list* l) {
    int n = wr - vr;
    if (dmrow - from < n) n = dmrow - from;
    if (n > 0) outwin(wx + vr, wy, n, wc, l);
}

// The cursor stands on the field's last cell, because values are typed in at the right end and
// pushed left.
void placecursor() { goto_xy(wx + vrow, wy + cvar->y + vlen - 1); }

// Moves the cursor onto field e of block b, scrolling the window as needed.
static void setcur(int b, int e) {
    // Nothing is validated here: callers that leave a field by a key go through pointinit, which
    // runs enter first.
    cblk = b;
    celem = e;
    elem = belem(b);
    row = brow(b);
    cvar = &bvars(b)[e];
    crow = cvar->x;
    vlen = cvar->len;
    int target = bstart(b) + crow;
    if (target > drow)
        curdn(target - drow, wx, wy, wc, wr, dmrow, darea0, &line1, &vrow, &drow, empty_at);
    else if (target < drow)
        curup(drow - target, wx, wy, wc, wr, darea0, &line1, &vrow, &drow, empty_at);
    // Looked up only after the scrolling, which gets drow by address; appdigit and enter work on
    // this node.
    cadr = line_at(drow);
    newel_flag = 1;
}

// dsymnum counts the values of the form, so it follows every block added here or dropped in
// truncate.
static void appendblk() {
    addrun(ddynblk, ddynvars, nullptr, ddynrow, ddynelem);
    dsymnum += ddynelem;
}

// Keeps the static block and the first `keep` dynamic blocks; releases the rest.
static void truncate(int keep) {
    // keep must leave at least one line, since the last line kept is written to; enter refuses a
    // count of 0 before it comes here. With 3 static rows, 1 row a block and keep 2, 5 lines stay
    // and line_at(4) becomes the tail.
    int lines = dstatrow + keep * ddynrow;
    list* last = line_at(lines - 1);
    clmem(last->next, dmrow - lines);
    last->next = nullptr;
    darea1 = last;
    // Taken before dblknum changes, as dynblocks is computed from it.
    int gone = dynblocks() - keep;
    dblknum -= gone;
    dmrow = lines;
    dsymnum -= gone * ddynelem;
}

// A cell is empty by its attribute, not by its character, so a typed '.' in a text field counts as
// content. A result equal to the length means an empty field.
static int leading_empty(const list* l, const vars* f) {
    int j0 = 0;
    while (j0 < f->len && l->dat[f->y + j0].at == empty_at) ++j0;
    return j0;
}

// Cells that hold no digit are passed over, so "1 2" reads as 12, and no digits at all give 0.
static long fieldvalue(const list* l, const vars* f, int j0) {
    long v = 0;
    for (int j = j0; j < f->len; ++j) {
        uchar c = l->dat[f->y + j].ch;
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    }
    return v;
}

static void showfield() {
    const local1* c = cadr->dat + cvar->y;
    for (int j = 0; j < vlen; ++j) {
        // Text-mode memory: 160 bytes a screen row, two a cell, the character and then its
        // attribute. wx is therefore a row and wy a column.
        unsigned char* v = vid_mem + (wx + vrow) * 160 + (wy + cvar->y + j) * 2;
        v[0] = c[j].ch;
        v[1] = c[j].at;
    }
}

static void clearfield() {
    local1* c = cadr->dat + cvar->y;
    for (int j = 0; j < vlen; ++j) c[j] = {'.', empty_at};
}

// Finds the first field that would not pass validation: empty where a value is required,
// a count of 0, or a count that differs from the number of blocks. Returns false and
// sets b, e when there is one.
static bool allvalid(int* b, int* e) {
    // start follows the first line of block k, so the list is walked forward once instead of being
    // searched anew for every block.
    const list* start = line_at(bstart(firstblk()));
    for (int k = firstblk(); k < dblknum && start; ++k) {
        const vars* fv = bvars(k);
        for (int f = 0; f < belem(k); ++f) {
            const list* l = start;
            for (int x = 0; x < fv[f].x && l; ++x) l = l->next;
            if (!l) break;
            int j0 = leading_empty(l, &fv[f]);
            bool bad = false;
            if (j0 == fv[f].len)
                bad = fv[f].type != 3 && fv[f].type != 5;
            else if (fv[f].type == 2) {
                // The same tests as in enter, without its messages or its resizing; the two must
                // agree, or the loop in into that calls enter for each field found here would not
                // end.
                long v = fieldvalue(l, &fv[f], j0);
                bad = v == 0 || (isstat(k) && ddynrow > 0 && v != dynblocks());
            }
            if (bad) {
                *b = k;
                *e = f;
                return false;
            }
        }
        for (int x = 0; x < brow(k) && start; ++x) start = start->next;
    }
    return true;
}

static char* flagcopy(const char* s) { return makestr(s, ""); }

bool atfirst() { return cblk == firstblk() && celem == 0; }
bool atlast() { return cblk == dblknum - 1 && celem == elem - 1; }

}  // namespace edit

using namespace edit;

// Puts one key into the current field. Values are kept to the right: "..12" and then 3 gives
// ".123", and Del shifts it back to "..12". Types 1 to 3 take digits only; a blank empties the
// field, whatever its type.
void appdigit(int i) {
    if (i < 32) return;
    if (i > 255 && i != k_del) return;
    int type = cvar->type;
    if (type >= 1 && type <= 3 && !(i >= '0' && i <= '9') && i != ' ' && i != k_del) return;
    local1* c = cadr->dat + cvar->y;
    if (newel_flag) {
        newel_flag = 0;
        clearfield();
    }
    if (i == ' ') {
        clearfield();
    } else if (i == k_del) {
        for (int j = vlen - 1; j > 0; --j) c[j] = c[j - 1];
        c[0] = {'.', empty_at};
    } else {
        // The leftmost cell would be pushed out by the shift, so a value that reaches it takes no
        // more characters.
        if (c[0].at != empty_at) {
            showfield();
            return;   // the field is full
        }
        for (int j = 0; j + 1 < vlen; ++j) c[j] = c[j + 1];
        c[vlen - 1] = {static_cast<uchar>(i), static_cast<uchar>(catr)};
    }
    showfield();
}

// Validates the current field before it is left: 1 when it may be left, 0 after a message. Types 3
// and 5 may stay empty. A count (type 2) in the static block also resizes the form to that many
// dynamic blocks, so callers must read dblknum again afterwards.
int enter() {
    int j0 = leading_empty(cadr, cvar);
    int type = cvar->type;
    if (j0 == vlen) {
        if (type == 3 || type == 5) return 1;
        message(1, "Это поле обязательно для ввода !"_cp);
        return 0;
    }
    if (type != 2) return 1;
    long value = fieldvalue(cadr, cvar, j0);
    if (value == 0) {
        message(1, "Должно быть положительнoе значение !"_cp);
        return 0;
    }
    // The count sizes the form only from the static block; the blocks it would remove
    // never hold the cursor then.
    if (!isstat(cblk) || ddynrow == 0) return 1;
    int nb = dynblocks();
    if (value == nb) {
        // A nonzero limdblk tells pointinit that the number of blocks is declared, and moving past
        // the last field no longer appends one.
        limdblk = static_cast<int>(value);
        return 1;
    }
    bool fewer = value < nb;
    if (fewer)
        truncate(static_cast<int>(value));
    else
        for (long k = nb; k < value; ++k) appendblk();
    limdblk = static_cast<int>(value);
    // Rows of the removed blocks would stay on the screen, as drawlines paints only lines that
    // exist; so the window is cleared from the cursor's row down first.
    if (fewer) clw(wx + vrow, wy, wc, wr - vrow, back_at);
    drawlines(vrow, drow, cadr);
    return 1;
}

// Moves one field on (mode 1) or back (any other). Returns 1 when the cursor moved, 0 when the
// field refused to be left or is the first one, -1 at the end of a form that cannot grow. enter
// runs first because it may change the number of blocks that the choice below depends on.
int pointinit(int mode) {
    if (!enter()) return 0;
    if (mode == 1) {
        if (celem + 1 < elem) {
            setcur(cblk, celem + 1);
            return 1;
        }
        if (cblk + 1 < dblknum) {
            setcur(cblk + 1, 0);
            return 1;
        }
        // Only a form with dynamic fields and no declared count grows by walking off its end.
        if (ddynrow == 0 || ddynelem == 0 || limdblk != 0) return -1;
        appendblk();
        // Show the new block below the current one before the cursor moves into it.
        int last = bstart(cblk) + row - 1;
        int vr = last - line1;
        if (vr >= 0 && vr < wr) drawlines(vr, last, line_at(last));
        setcur(cblk + 1, 0);
        return 1;
    }
    if (celem > 0) {
        setcur(cblk, celem - 1);
        return 1;
    }
    if (cblk <= firstblk()) return 0;
    setcur(cblk - 1, belem(cblk - 1) - 1);
    return 1;
}

// The editing loop: returns 1 when the values are accepted and 0 when they are to be dropped. The
// form itself is edited in place, so restoring the old values is left to the caller.
int into() {
    clw(wx, wy, wc, wr, back_at);
    status("измените или подтвердите входные данные"_cp);
    int entry_limit = limdblk;
    outwin(wx, wy, dmrow < wr ? dmrow : wr, wc, darea0);
    line1 = vrow = drow = 0;
    catr = 30;
    int fb = firstblk();
    bool fields = fb < dblknum && belem(fb) > 0;
    if (fields) setcur(fb, 0);
    for (;;) {
        // A form without fields has nothing to edit and goes straight to the question.
        bool confirm = !fields;
        if (fields) {
            placecursor();
            status(fieldprompt().c_str());
            bottom("         Esc - выход             Navi - курсор "_cp);
            int key = getsym();
            switch (key) {
            case k_tab:
            case k_enter:
            case k_right:
                // -1 means the last field was passed, which asks for confirmation just as Esc
                // does; a refused field (0) keeps the cursor where it is.
                if (pointinit(1) == -1) confirm = true;
                break;
            case k_shtab:
            case k_left: pointinit(0); break;
            case k_home:
            case k_chome:
                while (!(cblk == fb && celem == 0)) {
                    placecursor();
                    if (pointinit(0) == 0) break;
                }
                break;
            case k_end:
            case k_cend:
                // The target is computed anew on each pass, since leaving a count field may resize
                // the form. Stopping on the last field keeps pointinit from appending a block.
                while (!(cblk == dblknum - 1 && celem == elem - 1)) {
                    placecursor();
                    if (pointinit(1) < 1) break;
                }
                break;
            case k_up:
            case k_down: {
                int d = drow;
                // A line may hold several fields, so the steps go on until the form line changes
                // or a move fails.
                while (drow == d) {
                    placecursor();
                    if (pointinit(key == k_down ? 1 : 0) < 1) break;
                }
                break;
            }
            case k_pgdn: page(1); break;
            case k_pgup: page(-1); break;
            case k_del: appdigit(k_del); break;
            case k_esc: confirm = true; break;
            default:
                if (is_mouse(key))
                    mouse(mouse_of(key));
                else if (key < 257)
                    appdigit(key);
                break;
            }
        }
        if (!confirm) continue;
        status("Все данные введены..."_cp);
        int a = askbin(1, "Запомнить новые данные ?"_cp, 0, 1);
        if (a == 1) return 0;
        if (a != 0) continue;
        if (!fields) {
            status(" ");
            return 1;
        }
        // Esc can arrive in the middle of a field, so the current one is checked before the rest.
        if (!enter()) continue;
        if (limdblk > entry_limit) status("Проверка корректности введенных данных"_cp);
        // Every field is checked, not only those the cursor left: values loaded from a
        // file or blocks appended past the last field may still be empty.
        int b = 0, e = 0;
        bool ok = true;
        // enter settles what it can: a count that differs from the blocks resizes the form, and
        // the search starts over. For an empty or zero field it shows its message and returns 0,
        // and editing resumes with the cursor on that field.
        while (!allvalid(&b, &e)) {
            setcur(b, e);
            placecursor();
            if (!enter()) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        status(" ");
        return 1;
    }
}

void takeedited(char* buf, int num) {
    takevalues(buf, num);
    inpmem();
    clw(wx, wy, wc, wr, back_at);
    outwin(wx, wy, dmrow < wr ? dmrow : wr, wc, darea0);
    sfree(save_flags);
    save_flags = flagcopy("11000");
    sfree(main_flags);
    main_flags = flagcopy("1111");
    step2_flag = 1;
}

int input() {
    for (;;) {
        // Negative results leave without editing, 0 goes on with the form as it stands, and a
        // positive one names a set to load; when loading fails the menu comes up again.
        int r = inpmenu();
        if (r == -3) return -1;
        if (r == -2) return 1;
        if (r < 0) return 0;
        if (r == 0) break;
        // The list's last entry reads a plain edge file; the others are the library's sets.
        if (r == numlib + 1 ? importedges() : inpload(r)) break;
    }
    drawbord(1, 0, 9, 79, 2, "  Данные  "_cp, 10, 31);
    if (change_flag || dmrow == 0) {
        // The old lines are released and the pointers and counters zeroed before inpmem, so that
        // it starts from an empty form. Otherwise the lines of the last editing are used again.
        clmem(darea0, dmrow);
        darea0 = darea1 = nullptr;
        dmrow = 0;
        dblknum = 0;
        inpmem();
        clw(12, 1, wc, 8, back_at);
    }
    int oldnum = dsymnum;
    if (into()) {
        char* s = inpdata();
        // The test for null must come before equal. s ends up either owned by dsyms, whose old
        // string is released, or released itself; change_flag is raised only when the values
        // really differ.
        if (dsymnum != oldnum || !dsyms || !equal(s, dsyms)) {
            sfree(dsyms);
            dsyms = s;
            change_flag = 1;
        } else {
            sfree(s);
        }
    } else {
        // Growing or shrinking the form has already changed dsymnum, so a refusal must put back
        // the count that belongs to the unchanged dsyms.
        dsymnum = oldnum;
        restvar();
    }
    if (change_flag) clw(12, 1, wc, 8, back_at);
    sfree(main_flags);
    if (change_flag) {
        sfree(save_flags);
        save_flags = flagcopy("11000");
    }
    step2_flag = 1;
    main_flags = flagcopy("1111");
    drawbord(1, 0, 9, 79, 2, "  Данные  "_cp, 10, 23);
    return 1;
}
