// Random key streams for the soak run and the key fuzzer: weighted so that a stream keeps
// travelling through every menu, form, dialog and view (mostly navigation, Enter, Esc,
// digits and the hot letters of both layouts and cases, now and then Alt+X, a code no
// keyboard sends and a mouse event anywhere on the page), and a byte-to-key decoding for
// fuzz inputs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "console/keys.h"
#include "platform/cp866.h"
#include "platform/mouse.h"

struct keyweight {
    int key;
    int weight;
};

// The CP866 byte of one UTF-8 letter.
inline int keymix_cp(const char* utf8) {
    return static_cast<unsigned char>(cp866::from_utf8(utf8)[0]);
}

// Every hot letter of the system's menus (bar ЗДВО, save БАРВС, calculation ВТ, help ВОП,
// source К) on its physical key: Russian upper and lower case, Latin upper and lower case.
inline std::vector<int> keymix_hot() {
    std::vector<int> k;
    const char* ru[] = {"З", "Д", "В", "О", "Б", "А", "Р", "Т", "П", "К", "С"};
    const char* rl[] = {"з", "д", "в", "о", "б", "а", "р", "т", "п", "к", "с"};
    const char lat[] = {'P', 'L', 'D', 'J', ',', 'F', 'H', 'N', 'G', 'R', 'C'};
    for (int i = 0; i < 11; ++i) {
        k.push_back(keymix_cp(ru[i]));
        k.push_back(keymix_cp(rl[i]));
        k.push_back(lat[i]);
        if (lat[i] >= 'A' && lat[i] <= 'Z') k.push_back(lat[i] - 'A' + 'a');
    }
    return k;
}

inline const std::vector<keyweight>& keymix_table() {
    static const std::vector<keyweight> t = [] {
        std::vector<keyweight> w = {
            {k_up, 40},   {k_down, 50},  {k_left, 40},  {k_right, 40}, {k_home, 8},
            {k_end, 8},   {k_pgup, 8},   {k_pgdn, 8},   {k_tab, 40},   {k_shtab, 12},
            {k_space, 15}, {k_enter, 150}, {k_esc, 35},  {k_del, 12},   {k_bs, 6},
            {k_ins, 1},   {k_f1, 1},     {k_f10, 1},    {k_altx, 1},
        };
        for (int d = '0'; d <= '9'; ++d) w.push_back({d, 22});
        for (int h : keymix_hot()) w.push_back({h, 4});
        // No '/': a typed export name must not reach outside the run's directory.
        for (int c : {'x', 'a', 'q', '.', '-', '_', '~'}) w.push_back({c, 1});
        for (const char* c : {"ж", "Я", "ё", "ф"}) w.push_back({keymix_cp(c), 1});
        return w;
    }();
    return t;
}

// A code no keyboard sends, or one of the rarely sent ones: control bytes, characters
// without a hot meaning, the PC scan codes past the common ones, anything up to 1023 but
// Alt+X, the termination signal and '/'.
inline int keymix_odd(std::mt19937& g) {
    for (;;) {
        int c = static_cast<int>(g() % 1024);
        if (c != k_altx && c != 1000 && c != '/') return c;
    }
}

// A click or a wheel step at any cell of the page.
inline int keymix_mouse(unsigned r) {
    return mouse_code(static_cast<int>(r % 3), static_cast<int>(r / 3 % 25), static_cast<int>(r / 75 % 80));
}

// One key of the stream: by the table, 1 in 200 an odd code, 1 in 40 a mouse event.
inline int keymix_pick(std::mt19937& g) {
    static const std::vector<keyweight>& t = keymix_table();
    static const int total = [] {
        int s = 0;
        for (const keyweight& k : keymix_table()) s += k.weight;
        return s;
    }();
    if (g() % 200 == 0) return keymix_odd(g);
    if (g() % 40 == 0) return keymix_mouse(static_cast<unsigned>(g()));
    int r = static_cast<int>(g() % static_cast<unsigned>(total));
    for (const keyweight& k : t) {
        if (r < k.weight) return k.key;
        r -= k.weight;
    }
    return k_enter;
}

// Fuzz input to keys: a byte below 0xEF picks a key of the table (unweighted, so the
// fuzzer reaches each alike); 0xEF takes the next two bytes as a mouse event at any cell;
// 0xF0 and above take the next two bytes as any code 0..1023
// (1000, the termination signal, included: it ends the program in order too; '/' is
// taken as '.', so that an export name stays inside the run's directory).
inline std::vector<int> keymix_decode(const uint8_t* d, std::size_t n) {
    const std::vector<keyweight>& t = keymix_table();
    std::vector<int> keys;
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] < 0xEF) {
            keys.push_back(t[d[i] % t.size()].key);
        } else if (d[i] == 0xEF) {
            if (i + 2 < n) keys.push_back(keymix_mouse(static_cast<unsigned>((d[i + 1] << 8) | d[i + 2])));
            i += 2;
        } else if (i + 2 < n) {
            int c = ((d[i + 1] << 8) | d[i + 2]) % 1024;
            keys.push_back(c == '/' ? '.' : c);
            i += 2;
        }
    }
    return keys;
}
