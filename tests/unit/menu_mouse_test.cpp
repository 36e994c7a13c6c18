// The mouse in the menu toolkit: clicks on bar entries, menu items, list items and dialog
// buttons (enabled or not), clicks outside a box, the wheel at both ends of a list, and
// help windows, which a click closes and the wheel does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "menu/menu.h"
#include "platform/script.h"
#include "shell/scr.h"
#include "tests/support/page.h"
#include "tests/unit/menu_fixtures.h"
#include "tests/unit/script_run.h"

namespace {
// x is the row and y the column, so click(0, 59) is row 0, column 59. The result is a key code
// like k_enter, which lets a case mix clicks and keys in one list.
int click(int x, int y) { return mouse_code(m_click, x, y); }
// The default position 5, 5 lies outside both the pull-down box (columns 59..74) and the list box
// (columns 21..30), yet the wheel moves their cursors: for these menus its direction counts, not
// its place.
int wheelup(int x = 5, int y = 5) { return mouse_code(m_wheelup, x, y); }
int wheeldn(int x = 5, int y = 5) { return mouse_code(m_wheeldn, x, y); }

// The pointers are taken in a second loop, once s has stopped growing: a reallocation could move
// the strings and leave earlier pointers dangling. A copy of the object would still point into the
// strings of its source.
struct texts {
    std::vector<std::string> s;
    std::vector<const char*> p;
    explicit texts(std::vector<const char*> utf8) {
        for (const char* t : utf8) s.push_back(cp(t));
        for (auto& t : s) p.push_back(t.c_str());
    }
};
}  // namespace

TEST(MouseBar, ClickOpensAnEnabledEntry) {
    std::string bar = cp("        Запись       входные Данные       Вычисления       Описания           ");
    clear_page();
    menulininit(0, 0, bar.c_str(), cp("ЗДВО").c_str(), 4);
    // An entry answers on two cells more than its text has: Описания has 8 letters and takes
    // columns 59..68, входные Данные has 14 characters and takes 21..36, so column 37 is already
    // the gap. The flags hold one digit per entry; "0101" enables entries 1 and 3.
    struct {
        const char* what;
        const char* flags;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"first cell of Описания", "0101", {click(0, 59)}, 3},
        {"last cell of Описания", "0101", {click(0, 68)}, 3},
        {"left edge of входные Данные", "0101", {click(0, 21)}, 1},
        {"right edge of входные Данные", "0101", {click(0, 36)}, 1},
        {"disabled Запись, then Enter on the entry that stays", "0101", {click(0, 10), k_enter}, 1},
        {"disabled Вычисления", "0101", {click(0, 45), k_enter}, 1},
        {"Вычисления once enabled", "1111", {click(0, 45)}, 2},
        {"Запись once enabled", "1111", {click(0, 8)}, 0},
        {"between two entries", "1111", {click(0, 18), click(0, 37), k_enter}, 1},
        {"past the last entry", "1111", {click(0, 75), k_enter}, 1},
        {"the row below the bar", "1111", {click(1, 45), k_enter}, 1},
        {"the wheel does not move the cursor", "1111", {wheeldn(0, 30), wheelup(0, 30), k_enter}, 1},
    };
    // The cursor starts on entry 1. Where the click must be ignored, a closing Enter ends the run
    // and reports the entry under the cursor. The two edge cases of entry 1 have no Enter, so an
    // ignored click there would run out of keys instead of giving 1.
    for (auto& c : cases) EXPECT_EQ(with_keys(c.keys, [&] { return menulinact(c.flags, 1, 0); }), c.result) << c.what;
}

namespace {
// The help topic menu: rows 1..5, columns 59..74, items on rows 2..4.
struct MousePulldown : ::testing::Test {
    texts items{{"Вычисления", "Оболочка", "Производство"}};
    texts notes{{" a ", " b ", " c "}};
    std::string keys = cp("ВОП");
    // escf is fixed when the record is made, so each run builds its own. The item array goes to
    // both calls and must outlive them, which the fixture sees to.
    int act(const char* flags, const std::vector<int>& k, int escf = 1) {
        statmenu* m = menustatinit(items.p.data(), keys.c_str(), 3, 1, 59, escf, 1);
        clear_page();
        return with_keys(k, [&] { return menustatact(items.p.data(), notes.p.data(), flags, m); });
    }
};
}  // namespace

TEST_F(MousePulldown, ClicksAndWheel) {
    struct {
        const char* what;
        const char* flags;
        std::vector<int> keys;
        int result;
        // Rows that leave this out get 1, Esc allowed. With 0 a click outside is dropped rather
        // than taken as Esc: after End the cursor stays on item 2 and Enter gives 2, where Esc
        // would have sent it to item 0.
        int escf = 1;
    } cases[] = {
        {"click on item 1", "111", {click(3, 65)}, 1},
        {"click on item 2, on its last bar cell", "111", {click(4, 73)}, 2},
        {"click on item 0 from item 2", "111", {k_end, click(2, 60)}, 0},
        {"click on a disabled item", "101", {click(3, 65), k_enter}, 0},
        {"click on a disabled item keeps the cursor", "101", {k_end, click(3, 65), k_enter}, 2},
        {"click on the frame", "111", {click(1, 65), click(5, 65), click(3, 59), click(3, 74), k_enter}, 0},
        {"click outside: Esc", "111", {click(10, 10)}, -1},
        {"click on the shadow: outside", "111", {click(6, 62)}, -1},
        {"click on the bar row above: outside", "111", {click(0, 65)}, -1},
        {"click outside without Esc: nothing", "111", {k_end, click(10, 10), k_enter}, 2, 0},
        {"wheel down", "111", {wheeldn(), k_enter}, 1},
        {"wheel down twice", "111", {wheeldn(), wheeldn(), k_enter}, 2},
        {"wheel down past the last: stays", "111", {wheeldn(), wheeldn(), wheeldn(), k_enter}, 2},
        {"wheel up on the first: stays", "111", {wheelup(), k_enter}, 0},
        {"wheel up", "111", {k_end, wheelup(), k_enter}, 1},
        {"wheel onto a disabled item", "101", {wheeldn(), k_enter, wheeldn(), k_enter}, 2},
    };
    // A disabled item treats the two differently. With "101" a click on item 1 leaves the cursor
    // where it was, but the wheel stops on it: the first Enter does nothing there, the next wheel
    // step reaches item 2 and Enter returns 2.
    for (auto& c : cases) EXPECT_EQ(act(c.flags, c.keys, c.escf), c.result) << c.what;
}

TEST_F(MousePulldown, WheelOntoDisabledItemDrawsItAsTheKeysDo) {
    // With no key left the run ends while the menu is still drawn, so its attributes can be read.
    // Column 60 is the blank before the text, where no red hot letter can disturb the bar's
    // colour.
    EXPECT_EQ(act("101", {wheeldn()}), ran_out);
    EXPECT_EQ(row_attr(3, 60), 0) << "a disabled current item is a black bar";
    EXPECT_EQ(row_attr(2, 60), 112);
    EXPECT_EQ(act("111", {wheeldn(), wheelup()}), ran_out);
    EXPECT_EQ(row_attr(2, 60), 32);
    EXPECT_EQ(row_attr(3, 60), 112);
}

namespace {
// The list fixture of the key tests, for the same menus under the mouse.
struct MouseList : List {};
}  // namespace

// The list's box: rows 1..endx, columns 21..30; bars on rows 2.., columns 22..29.
TEST_F(MouseList, ClicksAndWheel) {
    // The item clicked is the row minus 2 plus the first item shown. Row 5 of a short list gives
    // 3. Thirty items show eleven rows, so row 12 gives 10; after End item 19 is on top and row 2
    // gives 19.
    struct {
        const char* what;
        int count;
        std::vector<int> keys;
        int result;
        int escf = 1;
    } cases[] = {
        {"short: click on item 3", 5, {click(5, 25)}, 3},
        {"short: click on the bar's first cell", 5, {click(2, 22)}, 0},
        {"short: click on the bar's last cell", 5, {click(6, 29)}, 4},
        {"short: click on the frame", 5, {click(1, 25), click(7, 25), click(4, 21), click(4, 30), k_enter}, 0},
        {"short: click just right of the frame", 5, {click(4, 31)}, -1},
        {"short: click outside", 5, {click(12, 25)}, -1},
        {"short: click outside without Esc", 5, {k_down, click(12, 25), k_enter}, 1, 0},
        {"short: wheel down to the last and on", 3, {wheeldn(), wheeldn(), wheeldn(), k_enter}, 2},
        {"short: wheel up on the first", 3, {wheelup(), k_enter}, 0},
        {"short: keys still wrap", 3, {wheeldn(), wheeldn(), k_down, k_enter}, 0},
        {"long: click on the last row shown", 30, {click(12, 25)}, 10},
        {"long: click after scrolling to the end", 30, {k_end, click(2, 25)}, 19},
        {"long: click on the frame below the rows", 30, {click(13, 25), k_enter}, 0},
        {"long: click outside", 30, {click(20, 25)}, -1},
        {"long: wheel up on the first", 30, {wheelup(), k_enter}, 0},
        {"long: wheel down at the last", 30, {k_end, wheeldn(), k_enter}, 29},
        {"long: wheel down, up", 30, {wheeldn(), wheeldn(), wheelup(), k_enter}, 1},
    };
    // The wheel stops at the ends where the keys wrap: with three items two wheel steps reach item
    // 2, and k_down then goes on to item 0.
    for (auto& c : cases) {
        make(c.count, c.escf);
        EXPECT_EQ(act(c.keys), c.result) << c.what;
    }
}

TEST_F(MouseList, WheelScrollsTheLongListAsTheKeysDo) {
    // The top stays five items behind the cursor, held between 0 and 30 - 11 = 19. Six steps put
    // the cursor on 6 and the top on 1; forty steps stop at item 29, where 24 is held to 19.
    struct {
        int downs;
        int top;
    } cases[] = {{5, 0}, {6, 1}, {20, 15}, {40, 19}};
    for (auto& c : cases) {
        make(30);
        std::vector<int> k(static_cast<std::size_t>(c.downs), wheeldn());
        EXPECT_EQ(act(k), ran_out);
        EXPECT_EQ(first_shown(), c.top) << c.downs;
    }
}

namespace {
struct MouseDialogs : Dialogs {};
}  // namespace

// Mode 0 boxes: rows 9..15, buttons on row 13 (Да columns 34..39, Нет 41..47, Ok 37..42).
TEST_F(MouseDialogs, ButtonsAnswer) {
    std::string q = cp("Закончить работу ?");
    // pos1 is the button under the cursor at the start, 0 for Да and 1 for Нет. Cases that hit a
    // button start on the other one, so the answer can come only from the click. Unlike in the
    // menus, a click outside is ignored even with escf 1.
    struct {
        const char* what;
        int pos1, escf;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"Да", 1, 1, {click(13, 34)}, 0},
        {"Да, its last cell", 1, 1, {click(13, 39)}, 0},
        {"Нет", 0, 1, {click(13, 41)}, 1},
        {"Нет, its last cell", 0, 1, {click(13, 47)}, 1},
        {"the gap between them", 0, 1, {click(13, 40), k_enter}, 0},
        {"the question row", 1, 1, {click(11, 36), k_enter}, 1},
        {"outside the box", 0, 1, {click(20, 40), click(1, 1), k_enter}, 0},
        {"Да where Esc is not allowed", 1, 0, {click(13, 36)}, 0},
        {"the wheel", 0, 1, {wheeldn(13, 36), wheelup(13, 44), k_enter}, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(with_keys(c.keys, [&] { return askbin(0, q.c_str(), c.pos1, c.escf); }), c.result) << c.what;
    std::string t = cp("Ошибка");
    struct {
        const char* what;
        std::vector<int> keys;
        bool closed;
    } ok[] = {
        {"Ok", {click(13, 39)}, true},
        {"Ok, its first cell", {click(13, 37)}, true},
        {"Ok, its last cell", {click(13, 42)}, true},
        {"beside Ok", {click(13, 36), click(13, 43)}, false},
        {"the text", {click(11, 40)}, false},
        {"outside", {click(2, 2)}, false},
        {"the wheel over Ok", {wheeldn(13, 39)}, false},
    };
    for (auto& c : ok) {
        // The box has no answer to compare, so the lambda returns 0 once it closes; if it is still
        // waiting when the keys end, with_keys gives ran_out instead.
        int r = with_keys(c.keys, [&] {
            message(0, t.c_str());
            return 0;
        });
        EXPECT_EQ(r == 0, c.closed) << c.what;
    }
}

TEST(MouseHelp, ClickClosesTheWindowTheWheelDoesNot) {
    texts lines{{"first line of the page", "second"}};
    std::string head = cp("Оболочка");   // the record keeps the heading, not a copy
    statmenu* h = helpwininit(lines.p.data(), head.c_str(), 2);
    // The inside click is counted from the record's own corner, so it stays inside if the window's
    // placement changes.
    struct {
        const char* what;
        std::vector<int> keys;
        bool closed;
    } cases[] = {
        {"click inside", {click(h->x + 1, h->y + 3)}, true},
        {"click outside", {click(23, 1)}, true},
        {"wheel", {wheeldn(), wheelup()}, false},
        {"wheel, then a click", {wheeldn(), click(0, 0)}, true},
    };
    for (auto& c : cases) {
        clear_page();
        int r = with_keys(c.keys, [&] {
            helpwinact(lines.p.data(), h, 48, 63);
            return 0;
        });
        EXPECT_EQ(r == 0, c.closed) << c.what;
    }
}
