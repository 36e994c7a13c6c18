// Running a menu or dialog in-process on a key script, and snapshots of the page.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"

// Result of with_keys when the script ran out before the call returned.
constexpr int ran_out = -999;

// Runs f() with the keys as the script; its result, or ran_out when it was still waiting
// for a key after the last one.
template <class F>
int with_keys(const std::vector<int>& keys, F f) {
    plat_script(keys);
    try {
        return f();
    } catch (const plat_exited& e) {
        EXPECT_EQ(e.code, script_end);
        return ran_out;
    }
}

inline std::vector<unsigned char> snapshot() { return {vid_mem, vid_mem + page_bytes}; }

// Every cell different, so that a moved or lost cell shows.
inline void pattern_page() {
    for (int i = 0; i < page_bytes; i += 2) {
        vid_mem[i] = static_cast<unsigned char>('a' + (i / 2) % 26);
        vid_mem[i + 1] = static_cast<unsigned char>(16 + (i / 2) % 5);
    }
}

// Cells of the two snapshots that differ, as "row,col" texts (rows from..to only).
inline std::vector<std::string> changed(const std::vector<unsigned char>& a,
                                        const std::vector<unsigned char>& b, int from = 0,
                                        int to = 24) {
    std::vector<std::string> out;
    for (int x = from; x <= to; ++x)
        for (int y = 0; y < 80; ++y) {
            int o = x * 160 + y * 2;
            if (a[o] != b[o] || a[o + 1] != b[o + 1])
                out.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    return out;
}

inline std::string cp(const char* utf8) { return cp866::from_utf8(utf8); }
inline int key(const char* utf8) { return static_cast<unsigned char>(cp866::from_utf8(utf8)[0]); }
