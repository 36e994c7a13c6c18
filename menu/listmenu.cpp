// Scrolling list menus: plain items, at most 11 rows on screen; a short list wraps and
// leaves on Left/Right, a longer one scrolls and pages.
#include "console/keys.h"
#include "console/video.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "menu/place.h"
#include "platform/cp866.h"
#include "platform/platform.h"

namespace {
constexpr int rows_shown = 11;
constexpr int stay = 1000;   // no result yet
const char* const hint = " Enter - выбор    Esc - выход     Navi - курсор "_cp;

// What a mouse event means in a list whose first item row is x, bar column y, with v rows
// of bars len + 2 wide: the row of the bar it hits, -1 on the frame, -2 outside the box.
int list_row(mouse_at m, int x, int y, int v, int len) {
    if (m.x < x - 1 || m.x > x + v || m.y < y - 1 || m.y > y + len + 2) return -2;
    if (m.x < x || m.x >= x + v || m.y < y || m.y > y + len + 1) return -1;
    return m.x - x;
}

// The item under the cursor when Del asked to remove it; null: Del is no key here.
int* delitem = nullptr;

// The first row shown when item choice is the current one: it stays on the sixth row
// except near either end of the list.
int toprow(int choice, int count) {
    int t = choice - 5;
    if (t > count - rows_shown) t = count - rows_shown;
    return t < 0 ? 0 : t;
}

int getrespdyn(int x, int y, int count, int len, const char* const* menu, int fl, int choice) {
    bottom(hint);
    write_string(x + choice, y, menu[choice], 32, len);
    for (;;) {
        int key = getsym();
        if (key == k_del && delitem) {
            *delitem = choice;
            return -4;
        }
        if (fl && menulinalt(key)) return -1;   // another bar entry's Alt key, for the bar
        // A click chooses an item or, outside the box, leaves as Esc; the wheel moves the
        // cursor and stops at either end.
        if (is_mouse(key)) {
            mouse_at m = mouse_of(key);
            int r = list_row(m, x, y, count, len);
            if (m.kind == m_click && r == -2 && fl && menulinpick(key)) return -1;   // for the bar
            if (m.kind == m_click && r >= 0) return r;
            key = 0;
            if (m.kind == m_click && r == -2 && fl) key = k_esc;
            if (m.kind == m_wheelup && choice > 0) key = k_up;
            if (m.kind == m_wheeldn && choice + 1 < count) key = k_down;
        }
        write_string(x + choice, y, menu[choice], 112, len);
        switch (key) {
        case k_space:
        case k_down: choice = choice + 1 < count ? choice + 1 : 0; break;
        case k_up: choice = choice > 0 ? choice - 1 : count - 1; break;
        case k_home:
        case k_pgup: choice = 0; break;
        case k_end:
        case k_pgdn: choice = count - 1; break;
        case k_enter: return choice;
        case k_esc:
            if (fl) return -1;
            choice = 0;
            break;
        case k_left: return -3;
        case k_right: return -2;
        default: break;
        }
        write_string(x + choice, y, menu[choice], 32, len);
    }
}

int getrespdynbig(int x, int y, int count, int len, const char* const* menu, int fl, int choice) {
    int top = toprow(choice, count);
    bottom(hint);
    for (;;) {
        write_string(x + choice - top, y, menu[choice], 32, len);
        int key = getsym();
        if (key == k_del && delitem) {
            *delitem = choice;
            return -4;
        }
        if (fl && menulinalt(key)) return -1;   // another bar entry's Alt key, for the bar
        int to = stay;
        if (is_mouse(key)) {
            mouse_at m = mouse_of(key);
            int r = list_row(m, x, y, rows_shown, len);
            if (m.kind == m_click && r == -2 && fl && menulinpick(key)) return -1;   // for the bar
            if (m.kind == m_click && r >= 0) return top + r;
            key = 0;
            if (m.kind == m_click && r == -2 && fl) key = k_esc;
            if (m.kind == m_wheelup) key = k_up;
            if (m.kind == m_wheeldn) key = k_down;
        }
        write_string(x + choice - top, y, menu[choice], 112, len);
        switch (key) {
        case k_space:
        case k_down: to = choice + 1; break;
        case k_up: to = choice - 1; break;
        case k_pgup:
        case k_left: to = choice - rows_shown; break;
        case k_pgdn:
        case k_right: to = choice + rows_shown; break;
        case k_home: to = 0; break;
        case k_end: to = count - 1; break;
        case k_enter: return choice;
        case k_esc:
            if (fl) return -1;
            to = 0;
            break;
        default: break;
        }
        if (to == stay) continue;
        // No wrap-around: a long list stops at its ends.
        choice = to < 0 ? 0 : to >= count ? count - 1 : to;
        int t = toprow(choice, count);
        if (t != top) {
            top = t;
            for (int i = 0; i < rows_shown; ++i) write_string(x + i, y, menu[top + i], 112, len);
        }
    }
}
}  // namespace

statmenu* menudyninit(const char* const* menu, int count, int x, int y, int escf, int shf) {
    auto* b = static_cast<statmenu*>(salloc(1, sizeof(statmenu)));
    boxfill(b, menu, count, count < rows_shown ? count : rows_shown, x, y, escf, shf);
    return b;
}

int menudynact(const char* const* menu, statmenu* buff, int* del) {
    statmenu* b = buff;
    delitem = del;
    int start = del && *del > 0 && *del < b->count ? *del : 0;
    int v = b->count < rows_shown ? b->count : rows_shown;
    int top = b->count <= rows_shown ? 0 : toprow(start, b->count);
    save_video(b->x, b->y, b->endx, b->endy, b->p, b->shf);
    clw(b->x, b->y, b->endy - b->y + 1, b->endx - b->x + 1, 112);
    draw_border(b->x, b->y, b->endx, b->endy, 112);
    for (int i = 0; i < v; ++i) write_string(b->x + 1 + i, b->y + 1, menu[top + i], 112, b->len);
    int r = b->count <= rows_shown
                ? getrespdyn(b->x + 1, b->y + 1, b->count, b->len, menu, b->escf, start)
                : getrespdynbig(b->x + 1, b->y + 1, b->count, b->len, menu, b->escf, start);
    delitem = nullptr;
    restore_video(b->x, b->y, b->endx, b->endy, b->p, b->shf);
    return r;
}
