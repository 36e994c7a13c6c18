// The menu bar on the top row: entries found by scanning the bar text, coloured by
// writing attribute bytes straight into the page, with a note per entry position.
#include <cstring>

#include "console/keys.h"
#include "console/video.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace {
struct positions {
    int16_t y0;    // offset in the bar text of the blank that opens the entry
    int16_t yh;    // offset of the entry's hot letter
    int16_t len;   // the opening blank, the text and one closing blank
    int alt;       // the key code of Alt + the hot letter, the same in either layout; -1: none
};

const char* menuln = nullptr;
int16_t lenln = 0;
int16_t xln = 0, yln = 0;
unsigned char* startln = nullptr;   // the cell (xln, yln) in the page
int16_t countln = 0;
char* hkeysln = nullptr;
positions* positln = nullptr;

// Notes of the four entry positions; a null note leaves the comment window as it is.
struct note {
    const char* on;
    const char* off;
};
const note notes[] = {
    {"Запись информации на диск"_cp, "Пока еще нечего записывать"_cp},
    {"Ввод исходных данных задачи "_cp, nullptr},
    {"Обработка данных"_cp, "Перед вычислениями необходимо ввести данные"_cp},
    {"Описания вычислений, интерфейса и т.д."_cp, nullptr},
};

const char* const hint_on = " Enter,Down,Hot-key - выбор    Navi,Space - курсор "_cp;
const char* const hint_off = " Hot-key - выбор    Navi,Space - курсор "_cp;

bool enabled(const char* flags, int i) { return flags[i] == '1'; }

int wrap(int i) {
    if (i < 0) return countln - 1;
    if (i >= countln) return 0;
    return i;
}

// The enabled entry reached from i0 in steps of md. The search gives up after one round
// (no entry enabled, or md 0 on a disabled entry) and then returns where it stands, so a
// wrong flag text cannot hang the program.
int positinit(int i0, int md, const char* flg) {
    int i = wrap(i0 + md);
    for (int n = 1; n < countln && !enabled(flg, i) && md != 0; ++n) i = wrap(i + md);
    return i;
}

// The entry whose hot letter key is pressed with Alt; -1 for none.
int alt_entry(int key) {
    if (!positln || key < 500) return -1;
    for (int e = 0; e < countln; ++e)
        if (positln[e].alt == key) return e;
    return -1;
}

// The entry under a click on the bar; -1 for none.
int entry_at(mouse_at m) {
    if (m.kind != m_click || m.x != xln) return -1;
    for (int e = 0; e < countln; ++e)
        if (m.y >= yln + 1 + positln[e].y0 && m.y <= yln + positln[e].y0 + positln[e].len) return e;
    return -1;
}

// The entry the bar last opened, with a copy of the flags it was opened under (the bar's
// own text may be replaced meanwhile), and the entry a click on the bar chose while that
// entry's menu was open; -1: none.
int open_entry = -1;
char open_flags[16];
int picked = -1;

int opening(int e, const char* flags) {
    open_entry = e;
    for (int i = 0; i < countln && i < static_cast<int>(sizeof open_flags); ++i) open_flags[i] = flags[i];
    return e;
}

void paint(int from, int to, int at) {   // attribute bytes of bar columns yln+from..yln+to
    for (int d = from; d <= to; ++d) startln[d * 2 + 1] = static_cast<unsigned char>(at);
}
}  // namespace

void menulininit(int x, int y, const char* menu, const char* keys, int cnt) {
    menulineclose();
    open_entry = picked = -1;
    startln = vid_mem + x * 160 + y * 2;
    xln = static_cast<int16_t>(x);
    yln = static_cast<int16_t>(y);
    menuln = menu;
    countln = static_cast<int16_t>(cnt);
    lenln = static_cast<int16_t>(std::strlen(menu));
    int nkeys = static_cast<int>(std::strlen(keys));
    hkeysln = static_cast<char*>(salloc(cnt + 1, 1));
    for (int i = 0; i < cnt && i < nkeys; ++i) hkeysln[i] = static_cast<char>(keytohot(static_cast<uchar>(keys[i])));
    positln = static_cast<positions*>(salloc(cnt, sizeof(positions)));
    for (int i = 0; i < cnt; ++i) positln[i].alt = i < nkeys ? kbd_alt(cp866::to_unicode[static_cast<uchar>(keys[i])]) : -1;
    // Entries are separated by two blanks or more; a single blank belongs to the entry.
    int w = 0, e = 0;
    for (int k = 0; k < lenln && e < cnt; ++k) {
        bool blank = menu[k] == ' ';
        bool next_blank = k + 1 < lenln && menu[k + 1] == ' ';
        if (blank && !next_blank && w == 0) {
            positln[e].y0 = static_cast<int16_t>(k);
            w = 1;
        } else if (e < nkeys && menu[k] == keys[e]) {
            positln[e].yh = static_cast<int16_t>(k);
            ++w;
        } else if (blank && next_blank && w != 0) {
            positln[e].len = static_cast<int16_t>(w + 1);
            w = 0;
            ++e;
        } else if (w != 0) {
            ++w;
        }
    }
    goto_xy(50, 50);
}

int menulinact(const char* flags, int pos1, int mode) {
    int curp = positinit(pos1, mode, flags);
    if (picked >= 0 && picked < countln && enabled(flags, picked)) {   // as its hot key would
        curp = picked;
        mode = 1;
    }
    picked = -1;
    for (;;) {
        write_string(xln, yln, menuln, 112, lenln);
        for (int e = 0; e < countln; ++e) {
            const positions& p = positln[e];
            if (e == curp)
                paint(1 + p.y0, p.y0 + p.len, enabled(flags, e) ? 32 : 0);
            else if (enabled(flags, e))
                paint(1 + p.yh, 1 + p.yh, 116);
        }
        if (mode != 0) return opening(curp, flags);
        bool on = enabled(flags, curp);
        bottom(on ? hint_on : hint_off);
        if (curp < 4) {
            const char* n = on ? notes[curp].on : notes[curp].off;
            if (n) status(n);
        }
        int key = getsym();
        while ((key == k_enter || key == k_down) && !on) key = getsym();
        switch (key) {
        case k_space:
        case k_right: ++curp; break;
        case k_left: --curp; break;
        case k_enter:
        case k_down: return opening(curp, flags);
        case k_esc: return -1;
        default:
            if (key < 256) {
                int k = is_in(hkeysln, keytohot(static_cast<uchar>(key)));
                if (k && enabled(flags, k - 1)) {
                    curp = k - 1;
                    mode = 1;
                }
            } else if (int a = alt_entry(key); a >= 0) {   // Alt + the hot letter, as the letter
                if (enabled(flags, a)) {
                    curp = a;
                    mode = 1;
                }
            } else if (is_mouse(key)) {   // a click opens an enabled entry as its hot key does
                int e = entry_at(mouse_of(key));
                if (e >= 0 && enabled(flags, e)) {
                    curp = e;
                    mode = 1;
                }
            }
            break;
        }
        curp = wrap(curp);
    }
}

bool menulinpick(int key) {
    if (!positln || open_entry < 0 || !is_mouse(key)) return false;
    int e = entry_at(mouse_of(key));
    if (e < 0 || e == open_entry || e >= static_cast<int>(sizeof open_flags) || !enabled(open_flags, e))
        return false;
    picked = e;
    return true;
}

bool menulinalt(int key) {
    if (!positln || open_entry < 0) return false;
    int e = alt_entry(key);
    if (e < 0 || e == open_entry || e >= static_cast<int>(sizeof open_flags) || !enabled(open_flags, e)) return false;
    picked = e;
    return true;
}

void menulineclose() {
    sfree(hkeysln);
    sfree(positln);
    hkeysln = nullptr;
    positln = nullptr;
}

void menuline_reset() {
    menuln = nullptr;
    startln = nullptr;
    lenln = countln = xln = yln = 0;
    hkeysln = nullptr;
    positln = nullptr;
}
