// getsym (every key the system reads), the hot keys by the platform's keyboard-layout
// table, and exact / hot-key string comparison.
#include "console/keys.h"

#include <cstring>

#include "console/sound.h"
#include "console/video.h"
#include "memory/ending.h"
#include "platform/cp866.h"
#include "platform/layout.h"
#include "platform/platform.h"

// A typed character the system cannot hold is refused here, for every key wait alike:
// the bell and a note in the comment window, and the wait goes on.
int getsym() {
    for (;;) {
        int c = plat_getkey();
        status_keyread();
        goto_xy(50, 50);
        if (c == key_signal) throw ending{128 + plat_signal()};
        if (c == k_altx) throw ending{0};
        if (c != key_refused) return c;
        bell();
        status_keep("Этот символ не вводится: его нет в кодировке терминала"_cp);
    }
}

int is_in(const char* s, int c) {
    for (int k = 0; s[k]; ++k)
        if (static_cast<uchar>(s[k]) == static_cast<uchar>(c)) return k + 1;
    return 0;
}

// A character's hot form is its key's: the Latin capital of a letter key, the unshifted
// Latin character of the others, so that either layout and case choose the same item. The
// shifted punctuation of the Latin layout ({, <, ~, ...) stays itself.
uchar keytohot(uchar a) {
    if (a == 0) return a;
    layout_pos p = layout_find(cp866::to_unicode[a]);
    if (p.key < 0) return a;
    char32_t up = layout_char(row_latup, p.key);
    bool letter = up >= U'A' && up <= U'Z';
    if (p.row == row_latup && !letter) return a;
    return static_cast<uchar>(letter ? up : layout_char(row_lat, p.key));
}

int equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

int equalhot(const char* a, const char* b) {
    std::size_t n = std::strlen(a);
    if (n != std::strlen(b)) return 0;
    for (std::size_t k = 0; k < n; ++k)
        if (keytohot(static_cast<uchar>(a[k])) != keytohot(static_cast<uchar>(b[k]))) return 0;
    return 1;
}
