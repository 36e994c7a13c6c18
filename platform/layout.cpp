// The keyboard-layout table: the letter keys of the PC keyboard with their scan codes,
// one character per layout and shift state; the Russian letters sit on the keys that carry
// them (Ё on the key left of 1).
#include "platform/layout.h"

namespace {
constexpr char32_t keys_lat[] = U"qwertyuiop[]asdfghjkl;'`zxcvbnm,.";
constexpr char32_t keys_latup[] = U"QWERTYUIOP{}ASDFGHJKL:\"~ZXCVBNM<>";
constexpr char32_t keys_rus[] = U"йцукенгшщзхъфывапролджэёячсмитьбю";
constexpr char32_t keys_rusup[] = U"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЁЯЧСМИТЬБЮ";
static_assert(sizeof keys_lat / sizeof keys_lat[0] == layout_keys + 1);
static_assert(sizeof keys_latup / sizeof keys_latup[0] == layout_keys + 1);
static_assert(sizeof keys_rus / sizeof keys_rus[0] == layout_keys + 1);
static_assert(sizeof keys_rusup / sizeof keys_rusup[0] == layout_keys + 1);
constexpr const char32_t* rows[] = {keys_lat, keys_latup, keys_rus, keys_rusup};
}  // namespace

layout_pos layout_find(char32_t ch) {
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < layout_keys; ++k)
            if (rows[r][k] == ch) return {k, r};
    return {-1, 0};
}

char32_t layout_char(int row, int key) { return rows[row][key]; }

int layout_scan(int k) { return k < 12 ? 16 + k : k < 24 ? 30 + (k - 12) : 44 + (k - 24); }
