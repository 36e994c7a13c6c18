// Pull-down menus (enable flags, hot letters, a note per item) and help windows, with the
// placement rule every boxed menu shares.
#include <algorithm>
#include <cstring>

#include "console/keys.h"
#include "console/video.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "menu/place.h"
#include "platform/cp866.h"
#include "platform/platform.h"

namespace {
const char* const hint_on = " Enter,Hot-key - выбор     Esc - отменa      Navi - курсор "_cp;
const char* const hint_off = " Hot-key - выбор     Esc - отменa      Navi - курсор "_cp;

constexpr int stay = 1000;   // no result yet: the menu stays open

bool enabled(const char* flags, int i) { return flags[i] == '1'; }

// The red letter goes where the letter first stands in the item; a letter the item lacks,
// or one cut off with the end of a too long item, goes on the bar's leading blank, so
// that nothing is ever painted outside the box.
void hot_letter(const statmenu* b, const char* item, int i) {
    int k = is_in(item, static_cast<uchar>(b->keys[i]));
    if (k > b->len) k = 0;
    write_char(b->x + 1 + i, b->y + 1 + k, static_cast<uchar>(b->keys[i]), 116);
}

// Where a mouse event falls on a box: the item row it hits (-1 on the frame), or
// outside (-2) when it is not within the frame.
int box_row(const statmenu* b, mouse_at m) {
    if (m.x < b->x || m.x > b->endx || m.y < b->y || m.y > b->endy) return -2;
    if (m.x == b->x || m.x == b->endx || m.y == b->y || m.y == b->endy) return -1;
    return m.x - b->x - 1;
}

void item(const statmenu* b, const char* const* menu, int i, int at) {
    write_string(b->x + 1 + i, b->y + 1, menu[i], at, b->len);
}
}  // namespace

int longest(const char* const* menu, int count) {
    int len = 0;
    for (int i = 0; i < count; ++i) {
        int n = static_cast<int>(std::strlen(menu[i]));
        if (n > len) len = n;
    }
    return len;
}

boxplace place(int x, int y, int rows, int len, int s) {
    if (x > 24 || x < 0) x = 1;
    if (y > 79 || y < 0) y = 1;
    if (x == 0) x = 10 - rows / 2;
    if (y == 0) y = 38 - len / 2;
    int endy = y + len + 3;
    int endx = x + rows + 1;
    if (x < 0 || endx + 1 > 24) {   // box and shadow would pass the first or last row
        x = 2;
        endx = x + rows + 1;
        // Taller than the page below row 2: as high as it goes; what still does not fit
        // is clipped by the drawing.
        if (endx + 1 > 24) {
            x = std::max(0, 23 - s - rows);
            endx = x + rows + 1;
        }
    }
    if (endy + 2 * s > 79) {   // box and shadow would pass the last column
        if (len > 60) len = 60;
        endy = 77;
        y = 74 - len;
    }
    return {x, y, endx, endy, len};
}

void boxfill(statmenu* b, const char* const* menu, int count, int rows, int x, int y, int escf, int shf) {
    b->count = static_cast<int16_t>(count);
    b->escf = static_cast<int16_t>(escf);
    b->shf = shf ? 1 : 0;
    boxplace pl = place(x, y, rows, longest(menu, count), b->shf);
    b->x = static_cast<int16_t>(pl.x);
    b->y = static_cast<int16_t>(pl.y);
    b->endx = static_cast<int16_t>(pl.endx);
    b->endy = static_cast<int16_t>(pl.endy);
    b->len = static_cast<int16_t>(pl.len);
    b->p = static_cast<unsigned char*>(salloc(2 * (rows + 2 + b->shf) * (pl.len + 4 + 2 * b->shf), 1));
}

statmenu* menustatinit(const char* const* menu, const char* key, int count, int x, int y,
                       int escfl, int shfl) {
    auto* b = static_cast<statmenu*>(salloc(1, sizeof(statmenu)));
    b->hkeys = static_cast<char*>(salloc(count + 1, 1));
    for (int i = 0; i < count && key[i]; ++i) b->hkeys[i] = static_cast<char>(keytohot(static_cast<uchar>(key[i])));
    b->keys = key;
    boxfill(b, menu, count, count, x, y, escfl, shfl);
    return b;
}

int menustatact(const char* const* menu, const char* const* stat, const char* flags,
                statmenu* buff) {
    statmenu* b = buff;
    int count = b->count;
    save_video(b->x, b->y, b->endx, b->endy, b->p, b->shf);
    clw(b->x, b->y, b->endy - b->y + 1, b->endx - b->x + 1, 112);
    draw_border(b->x, b->y, b->endx, b->endy, 112);
    for (int i = 0; i < count; ++i) {
        item(b, menu, i, 112);
        if (enabled(flags, i)) hot_letter(b, menu[i], i);
    }
    int choice = 0;
    item(b, menu, 0, 32);   // the first showing highlights item 0 whatever its flag
    bottom(hint_on);
    int result = stay;
    while (result == stay) {
        status(stat[choice]);
        int key = getsym();
        while (key == k_enter && !enabled(flags, choice)) key = getsym();
        // The mouse stands for keys: a click on an enabled item for its hot key, a click
        // outside the box for Esc, the wheel for Up and Down (stopping at either end).
        if (is_mouse(key)) {
            mouse_at m = mouse_of(key);
            int r = box_row(b, m);
            // ... and a click on another bar entry leaves for the bar to open that one
            if (m.kind == m_click && r == -2 && b->escf && menulinpick(key)) {
                result = -1;
                break;
            }
            key = 0;
            if (m.kind == m_wheelup && choice > 0) key = k_up;
            if (m.kind == m_wheeldn && choice + 1 < count) key = k_down;
            if (m.kind == m_click && r == -2 && b->escf) key = k_esc;
            if (m.kind == m_click && r >= 0 && enabled(flags, r)) {
                result = r;
                break;
            }
            if (key == 0) continue;
        }
        item(b, menu, choice, 112);
        if (enabled(flags, choice)) hot_letter(b, menu[choice], choice);
        switch (key) {
        case k_space:
        case k_down: ++choice; break;
        case k_up: --choice; break;
        case k_home:
        case k_pgup: choice = 0; break;
        case k_end:
        case k_pgdn: choice = count - 1; break;
        case k_enter: result = choice; break;
        case k_esc:
            if (b->escf)
                result = -1;
            else
                choice = 0;
            break;
        case k_left: result = -3; break;
        case k_right: result = -2; break;
        default:
            if (key < 256) {
                int k = is_in(b->hkeys, keytohot(static_cast<uchar>(key)));
                if (k && enabled(flags, k - 1)) result = k - 1;
            } else if (b->escf && menulinalt(key)) {   // another bar entry's Alt key
                result = -1;
            }
            break;
        }
        if (result != stay) break;
        if (choice >= count) choice = 0;
        if (choice < 0) choice = count - 1;
        if (enabled(flags, choice)) {
            item(b, menu, choice, 32);
            bottom(hint_on);
        } else {
            item(b, menu, choice, 0);
            bottom(hint_off);
        }
    }
    restore_video(b->x, b->y, b->endx, b->endy, b->p, b->shf);
    return result;
}

statmenu* helpwininit(const char* const* menu, const char* head, int count) {
    auto* b = static_cast<statmenu*>(salloc(1, sizeof(statmenu)));
    b->keys = head;
    boxfill(b, menu, count, count, 0, 0, 0, 1);
    return b;
}

void helpwinact(const char* const* menu, statmenu* buff, int nv, int bnv) {
    statmenu* b = buff;
    save_video(b->x, b->y, b->endx, b->endy, b->p, 1);
    clw(b->x, b->y, b->endy - b->y + 1, b->endx - b->x + 1, nv);
    drawbord(b->x, b->y, b->endx, b->endy, 2, b->keys, 0, bnv);
    for (int i = 0; i < b->count; ++i) write_string(b->x + 1 + i, b->y + 1, menu[i], nv, b->len);
    bottom("         Нажмите любую клавишу "_cp);
    int key = getsym();
    while (is_mouse(key) && mouse_of(key).kind != m_click) key = getsym();   // the wheel is no key
    restore_video(b->x, b->y, b->endx, b->endy, b->p, 1);
}
