// A click on another menu-bar entry while a pull-down menu or the library list is open:
// the open one closes and the clicked one opens at once; a click on the open entry itself
// or on a disabled one only closes the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
int click(int x, int y) { return mouse_code(m_click, x, y); }
const int descriptions = click(0, 62), input = click(0, 27), calculations = click(0, 48);

// What the page shows of the two menus: the help topics (rows 2..4 from column 61) and
// the input menu's "Клавиатура" (row 2 from column 23), or the library list.
bool help_open(const scenario& s) { return s.text(3, 61, 68) == "Оболочка"; }
bool input_open(const scenario& s) { return s.text(2, 23, 32) == "Клавиатура"; }
bool list_open(const scenario& s) {
    for (int x = 2; x < 14; ++x)
        if (s.text(x).find("big set") != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(MouseBarWhileOpen, ClickOnAnotherEntryOpensIt) {
    struct {
        const char* what;
        std::vector<int> keys;
        bool help, input;
    } cases[] = {
        {"Описания, then входные Данные", {descriptions, input}, false, true},
        {"входные Данные, then Описания", {input, descriptions}, true, false},
        {"the hot key, then a click", {cp866::from_unicode(U'О'), input}, false, true},
        {"the open entry again: closed", {descriptions, descriptions}, false, false},
        {"a disabled entry: closed", {descriptions, calculations}, false, false},
        {"the bar between entries: closed", {descriptions, click(0, 40)}, false, false},
        {"three in a row", {descriptions, input, descriptions}, true, false},
    };
    for (auto& c : cases) {
        scenario s = run_scenario(2, c.keys);
        EXPECT_EQ(s.code, script_end) << c.what;
        EXPECT_EQ(help_open(s), c.help) << c.what;
        EXPECT_EQ(input_open(s), c.input) << c.what;
    }
}

// With a set in the library, "входные Данные" opens the list of sets, which a click on
// the bar leaves as well, and which such a click opens.
TEST(MouseBarWhileOpen, TheLibraryListToo) {
    std::string dir = temp_dir();
    put_file(dir + "/d_s_2.d1", std::string("1\x01" "0\x01" "0\x01" "5\x01" "5\x01") + "\n");
    put_file(dir + "/d_s_2.fls", "1\n1 big set\n");
    scenario s = run_scenario(2, {descriptions, input}, &dir);
    EXPECT_FALSE(help_open(s));
    EXPECT_TRUE(list_open(s));
    s = run_scenario(2, {input, descriptions}, &dir);
    EXPECT_TRUE(help_open(s));
    EXPECT_FALSE(list_open(s));
    std::filesystem::remove_all(dir);
}
