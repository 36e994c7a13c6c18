// getsym (every key the system reads), the keyboard-layout table behind the hot keys,
// and exact / hot-key string comparison.
#include "console/keys.h"

#include <cstring>

#include "console/video.h"
#include "memory/ending.h"
#include "platform/cp866.h"
#include "platform/platform.h"

namespace {
// One physical key per position in all four strings: Latin upper, Latin lower,
// Russian upper, Russian lower.
const char* const kbh[4] = {
    "QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,.",
    "qwertyuiop[]asdfghjkl;'zxcvbnm",
    "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ"_cp,
    "йцукенгшщзхъфывапролджэячсмитьбю"_cp,
};
}  // namespace

int getsym() {
    int c = plat_getkey();
    goto_xy(50, 50);
    if (c == key_signal) throw ending{128 + plat_signal()};
    if (c == k_altx) throw ending{0};
    return c;
}

int is_in(const char* s, int c) {
    for (int k = 0; s[k]; ++k)
        if (static_cast<uchar>(s[k]) == static_cast<uchar>(c)) return k + 1;
    return 0;
}

uchar keytohot(uchar a) {
    if (a == 0) return a;
    for (const char* s : kbh) {
        int k = is_in(s, a);
        if (k) return static_cast<uchar>(kbh[0][k - 1]);
    }
    return a;
}

int equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

int equalhot(const char* a, const char* b) {
    std::size_t n = std::strlen(a);
    if (n != std::strlen(b)) return 0;
    for (std::size_t k = 0; k < n; ++k)
        if (keytohot(static_cast<uchar>(a[k])) != keytohot(static_cast<uchar>(b[k]))) return 0;
    return 1;
}
