// Fixtures shared by the menu toolkit's tests: a list menu of numbered items, and the
// dialog boxes over the fixed layout with the plain heap refused.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/script.h"
#include "shell/scr.h"
#include "tests/support/page.h"
#include "tests/unit/script_run.h"

struct List : ::testing::Test {
    std::vector<std::string> s;
    std::vector<const char*> p;
    statmenu* m = nullptr;
    void make(int count, int escf = 1) {
        s.clear();
        p.clear();
        for (int i = 0; i < count; ++i) s.push_back("item " + std::to_string(i));
        for (auto& t : s) p.push_back(t.c_str());
        m = menudyninit(p.data(), count, 1, 21, escf, 1);
        clear_page();
    }
    int act(const std::vector<int>& keys) {
        return with_keys(keys, [&] { return menudynact(p.data(), m); });
    }
    // Item shown on window row r, read from the screen.
    std::string shown(int r) const { return row_text(m->x + 1 + r, m->y + 2, m->y + 1 + m->len); }
    int first_shown() const { return std::stoi(shown(0).substr(5)); }
    // Window row of the highlighted item, -1 when none, -2 when more than one.
    int lit() const {
        int row = -1;
        for (int r = 0; r < 11 && r < m->count; ++r)
            if (row_attr(m->x + 1 + r, m->y + 1) == 32) row = row == -1 ? r : -2;
        return row;
    }
};

struct Dialogs : ::testing::Test {
    void SetUp() override {
        dwin = {2, 1};
        vwin = {12, 1};
        clear_page();
        // Many tests end the script while a box waits, which unwinds past it; with the
        // reserve buffer no plain block is left behind. dialogs_test tests both buffers.
        script_plain_fails(true);
    }
    void TearDown() override { script_plain_fails(false); }
};
