// What the text-entry dialog makes of a key stream, key by key as it edits (for checking
// that a burst of keys reaches it whole): the default in an answer of len characters of
// which len - 1 can be filled, the cursor after the default; the first typed character
// replaces the default, an editing key first keeps it. The answer without its trailing
// blanks, as the export uses it.
#pragma once
#include <string>
#include <vector>

#include "console/keys.h"

inline std::string ask_model(const std::vector<int>& ks, const std::string& def, int len) {
    std::string a = def;
    a.resize(static_cast<std::size_t>(len), ' ');
    const int n = len - 1;
    int p = static_cast<int>(def.size());
    bool touched = false;
    for (int k : ks) {
        if (k == k_bs) {
            touched = true;
            if (p > 0) {
                for (int i = p - 1; i < n - 1; ++i) a[i] = a[i + 1];
                a[n - 1] = ' ';
                --p;
            }
        } else if (k == k_del) {
            if (p < n) {
                for (int i = p; i < n - 1; ++i) a[i] = a[i + 1];
                a[n - 1] = ' ';
                touched = true;
            }
        } else if (k == k_left) {
            touched = true;
            if (p > 0) --p;
        } else if (k == k_right) {
            touched = true;
            if (p < n) ++p;
        } else if (k >= 32 && k <= 255) {
            if (!touched) {
                for (int i = 0; i < p; ++i) a[i] = ' ';
                p = 0;
                touched = true;
            }
            if (p < n) a[p++] = static_cast<char>(k);
        }
    }
    while (!a.empty() && a.back() == ' ') a.pop_back();
    return a;
}
