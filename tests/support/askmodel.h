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

// The same for the name dialogs: 60 cells all of which can be filled, Space as the first
// typed key clears the default without a blank, the answer without leading and trailing
// blanks and the default when nothing is left.
inline std::string name_model(const std::vector<int>& ks, const std::string& def) {
    std::vector<int> k = ks;
    std::size_t first = 0;
    while (first < k.size() && !(k[first] >= 32 && k[first] <= 255) && k[first] != k_bs &&
           k[first] != k_del && k[first] != k_left && k[first] != k_right)
        ++first;
    // Space first: the default goes and nothing is typed, as a first character that is
    // typed over at once.
    bool space = first < k.size() && k[first] == ' ';
    std::string a = ask_model(space ? std::vector<int>(k.begin() + first + 1, k.end()) : k,
                              space ? "" : def, 61);
    std::size_t lead = a.find_first_not_of(' ');
    return lead == std::string::npos ? def : a.substr(lead);
}
