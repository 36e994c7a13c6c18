// The list of library sets after a Del question: for the first, a middle and the last set,
// answered Да, Нет or Esc by keys or by the mouse, the highlighted item is the list's
// cursor, and Enter (or a click on it) loads exactly that set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "tests/support/inputkit.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
using keys = std::vector<int>;

// Set k (1..3): k edges, each (k, 0) to (k, 9), under the description "set k".
std::string data(int k) {
    std::string v = std::to_string(k) + "/";
    for (int i = 0; i < k; ++i) v += std::to_string(k) + "/0/" + std::to_string(k) + "/9/";
    return vals(v) + "\n";
}

std::string library() {
    std::string dir = temp_dir();
    std::string index = "3\n";
    for (int k = 1; k <= 3; ++k) {
        std::string d = "set " + std::to_string(k);
        d.resize(30, ' ');
        index += std::to_string(k) + " " + d + "\n";
        put_file(dir + "/d_s_2.d" + std::to_string(k), data(k));
    }
    put_file(dir + "/d_s_2.fls", index);
    return dir;
}

constexpr int first_row = 2;   // "Клавиатура"; set k of the list on row first_row + k
constexpr int box_row = 13;    // the buttons of the question
}  // namespace

TEST(LibraryCursor, EnterLoadsTheHighlightedSet) {
    enum answer { yes, no, esc };
    for (int pos = 1; pos <= 3; ++pos)
        for (answer a : {yes, no, esc})
            for (bool mouse : {false, true}) {
                std::string what = "set " + std::to_string(pos) + (a == yes ? " Да" : a == no ? " Нет" : " Esc") +
                                   (mouse ? " by the mouse" : " by keys");
                SCOPED_TRACE(what);
                // Each run on a library of its own: a deletion changes the files.
                std::vector<std::string> dirs;
                auto run = [&dirs](const keys& ks) {
                    dirs.push_back(library());
                    return run_scenario(2, ks, &dirs.back());
                };
                keys k = {k_enter};
                for (int i = 0; i < pos; ++i) k.push_back(k_down);
                k.push_back(k_del);
                if (a == yes) k = k + (mouse ? keys{mouse_code(m_click, box_row, 35)} : keys{k_left, k_enter});
                if (a == no) k = k + (mouse ? keys{mouse_code(m_click, box_row, 43)} : keys{k_enter});
                if (a == esc) k.push_back(k_esc);

                // The sets left and the one the cursor should stand on.
                std::vector<int> left = {1, 2, 3};
                int at = pos;
                if (a == yes) {
                    left.erase(left.begin() + (pos - 1));
                    if (at > static_cast<int>(left.size())) at = static_cast<int>(left.size());
                }
                int want = left[static_cast<std::size_t>(at - 1)];

                scenario shown = run(k);
                ASSERT_EQ(shown.code, script_end);
                EXPECT_EQ(shown.text(first_row + at, 23, 27), "set " + std::to_string(want));
                EXPECT_EQ(shown.attr(first_row + at, 24), 32) << "highlighted";
                for (int r = first_row; r <= first_row + static_cast<int>(left.size()) + 1; ++r)
                    if (r != first_row + at) {
                        EXPECT_EQ(shown.attr(r, 24), 112) << "row " << r;
                    }

                keys load = mouse ? keys{mouse_code(m_click, first_row + at, 26)} : keys{k_enter};
                scenario loaded = run(k + load);
                ASSERT_EQ(loaded.code, script_end);
                std::string n = std::to_string(want);
                EXPECT_EQ(loaded.text(2, 1, 78), count_line(".." + n));
                EXPECT_EQ(loaded.text(3, 1, 78), edge_line("..." + n, "...0", "..." + n, "...9"));
                // Down then moves on from the loaded set's place, not from the first item.
                if (!mouse) {
                    scenario down = run(k + keys{k_down});
                    EXPECT_EQ(down.attr(first_row + at + 1, 24), 32) << "Down from " << at;
                }
                for (const std::string& d : dirs) std::filesystem::remove_all(d);
            }
}
