// Pull-down menus and help windows: placement, enable flags, hot letters in both layouts,
// the cursor, the notes and hints, and the screen given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "menu/menu.h"
#include "tests/support/page.h"
#include "tests/unit/script_run.h"

namespace {
// The two hints differ only by the leading "Enter,", which is shown when Enter can choose the
// current item.
const std::string hint_on = " Enter,Hot-key - выбор     Esc - отменa      Navi - курсор ";
const std::string hint_off = " Hot-key - выбор     Esc - отменa      Navi - курсор ";

// p holds pointers into the strings of s, so it is filled in a second loop once s has stopped
// growing; a push_back after that could move the strings and leave the pointers dangling. A copied
// object would still point into the source's strings.
struct texts {   // item texts kept as CP866 with the pointer array the menus take
    std::vector<std::string> s;
    std::vector<const char*> p;
    explicit texts(std::vector<const char*> utf8) {
        for (const char* t : utf8) s.push_back(cp(t));
        for (auto& t : s) p.push_back(t.c_str());
    }
    const char* const* data() const { return p.data(); }
};

// CP866 has one byte per character, so the converted size is the number of screen columns. The
// UTF-8 size would count each Cyrillic letter twice.
int chars(const std::string& utf8) { return static_cast<int>(cp(utf8.c_str()).size()); }
std::string hint_line() { return row_text(24, 4, 3 + chars(hint_on)); }

// The topic menu of the help pages: three items, row 1, column 59.
struct Topics : ::testing::Test {
    // The longest item, "Производство", has 12 letters and sets the width: the box runs from
    // column 59 to 59 + 12 + 3 = 74. The string keys holds one hot letter per item, in item order.
    texts items{{"Вычисления", "Оболочка", "Производство"}};
    texts notes{{" первая ", " вторая ", " третья "}};
    std::string keys = cp("ВОП");
    statmenu* m = nullptr;
    void SetUp() override {
        clear_page();
        // The last two arguments are escf, which lets Esc leave the menu, and the shadow flag.
        m = menustatinit(items.data(), keys.c_str(), 3, 1, 59, 1, 1);
    }
    // A result of ran_out means the script ended while the menu still waited for a key. The menu
    // is then left on the page, which is how the tests read its cells; a menu that returns has
    // already put the screen back.
    int act(const char* flags, const std::vector<int>& k) {
        return with_keys(k, [&] { return menustatact(items.data(), notes.data(), flags, m); });
    }
    int bar_attr(int i, int col) const { return row_attr(m->x + 1 + i, m->y + 1 + col); }
};
}  // namespace

// An unmoved box ends at row x + count + 1 and column y + len + 3, the extra cells being the frame
// and a blank on each side of the text. For the first case that gives 1 + 3 + 1 = 5 and 59 + 12 +
// 3 = 74. A box moved left ends at column 77, so its start is 77 - 3 - len: 54 for length 20, 14
// for a length cut to 60.
TEST(Placement, RuleSharedByTheBoxes) {
    struct {
        int count, len, x, y, shf;
        int ex, ey, eendx, eendy, elen;
    } cases[] = {
        {3, 12, 1, 59, 1, 1, 59, 5, 74, 12},      // the help topics under "Описания"
        {12, 8, 14, 10, 1, 2, 10, 15, 21, 8},     // would end on row 27: moved to rows 2..15
        {2, 70, 1, 21, 1, 1, 14, 4, 77, 60},      // right edge past 79: endy 77, cut to 60
        {2, 20, 1, 70, 1, 1, 54, 4, 77, 20},      // moved left, not cut
        {7, 10, 15, 5, 1, 15, 5, 23, 18, 10},     // shadow on row 24: stays
        {8, 10, 15, 5, 0, 2, 5, 11, 18, 10},      // frame on row 24: moved up
        {2, 10, 30, 5, 0, 1, 5, 4, 18, 10},       // x 30 taken as 1
        {2, 10, -4, 85, 0, 1, 1, 4, 14, 10},      // x and y out of range taken as 1
        {3, 10, 0, 0, 1, 9, 33, 13, 46, 10},      // centred: row 10 - 3/2, column 38 - 10/2
        {2, 74, 1, 2, 0, 1, 2, 4, 79, 74},        // no shadow: column 79 is allowed
        {2, 74, 1, 2, 1, 1, 14, 4, 77, 60},       // with shadow it is not
    };
    for (auto& c : cases) {
        std::vector<std::string> s(c.count, std::string(c.len, 'x'));
        std::vector<const char*> p;
        for (auto& t : s) p.push_back(t.c_str());
        std::string keys(c.count, 'x');
        statmenu* m = menustatinit(p.data(), keys.c_str(), c.count, c.x, c.y, 1, c.shf);
        EXPECT_EQ(m->x, c.ex) << c.count << " " << c.len << " " << c.x << " " << c.y;
        EXPECT_EQ(m->y, c.ey) << c.count << " " << c.len << " " << c.x << " " << c.y;
        EXPECT_EQ(m->endx, c.eendx) << c.count << " " << c.len;
        EXPECT_EQ(m->endy, c.eendy) << c.count << " " << c.len;
        EXPECT_EQ(m->len, c.elen) << c.count << " " << c.len;
        EXPECT_EQ(m->shf, c.shf);
    }
}

TEST(Placement, MovedBoxIsDrawnWhereItWasPlaced) {
    // Twelve items asked for at row 14; a 70-character item cut to 60.
    std::vector<std::string> s(12, "item");
    // The item is 70 characters long, so the cut to 60 drops the Z and leaves only a's.
    s[3] = std::string(69, 'a') + "Z";
    std::vector<const char*> p;
    for (auto& t : s) p.push_back(t.c_str());
    std::string keys(12, 'q');
    keys[3] = 'Z';   // its letter lies past the cut: painted on the leading blank
    // Row 14 would put the bottom at 14 + 12 + 1 = 27, so the box moves to row 2; column 30 would
    // put the right edge at 103, so it moves to column 14. Item 3 is therefore drawn on row 2 + 1
    // + 3 = 6.
    statmenu* m = menustatinit(p.data(), keys.c_str(), 12, 14, 30, 1, 1);
    std::vector<const char*> notes(12, " ");
    pattern_page();
    auto before = snapshot();
    EXPECT_EQ(with_keys({}, [&] { return menustatact(p.data(), notes.data(), std::string(12, '1').c_str(), m); }), ran_out);
    EXPECT_EQ(row_text(2, 14, 14), "┌");
    EXPECT_EQ(row_text(15, 77, 77), "┘");
    EXPECT_EQ(row_text(6, 15, 77), "Z" + std::string(60, 'a') + " │");
    EXPECT_EQ(row_attr(6, 15), 116);
    EXPECT_EQ(row_attr(6, 76), 112) << "the cell after a cut item belongs to the box";
    // Nothing outside the box and its shadow (rows 2..16, columns 14..79) changed, apart
    // from the comment window and the key-hint line.
    auto after = snapshot();
    for (int x = 0; x < 21; ++x)
        for (int y = 0; y < 80; ++y) {
            if (x >= 2 && x <= 16 && y >= 14) continue;
            // A row is 80 cells of two bytes, hence 160 bytes, and both bytes of a cell are
            // compared.
            int o = x * 160 + y * 2;
            EXPECT_TRUE(before[o] == after[o] && before[o + 1] == after[o + 1]) << x << "," << y;
        }
    // The first run ended with the menu still on screen, so the pattern is painted again before
    // the run that leaves with Esc. Comparing with the earlier snapshot relies on pattern_page
    // painting the same page each time.
    pattern_page();
    EXPECT_EQ(with_keys({k_esc}, [&] { return menustatact(p.data(), notes.data(), std::string(12, '1').c_str(), m); }), -1);
    EXPECT_EQ(changed(before, snapshot(), 0, 20), std::vector<std::string>{});
}

TEST_F(Topics, FirstShowing) {
    EXPECT_EQ(act("111", {}), ran_out);
    EXPECT_EQ(row_text(1, 59, 74), "┌──────────────┐");
    EXPECT_EQ(row_text(2, 59, 74), "│ Вычисления   │");
    EXPECT_EQ(row_text(4, 59, 74), "│ Производство │");
    EXPECT_EQ(row_text(5, 59, 74), "└──────────────┘");
    // The bar is len + 2 = 14 cells wide, covering the blanks on both sides of the text. Column 61
    // is included, so the current item's hot letter must not show red.
    for (int y = 60; y <= 73; ++y) EXPECT_EQ(row_attr(2, y), 32) << y;
    EXPECT_EQ(row_attr(3, 60), 112);
    EXPECT_EQ(row_attr(3, 61), 116) << "О of Оболочка";
    EXPECT_EQ(row_attr(4, 61), 116) << "П of Производство";
    EXPECT_EQ(row_attr(3, 62), 112);
    // The shadow lies one row below the frame and is shifted two columns right: row 5 + 1, columns
    // 59 + 2 = 61 to 74 + 2 = 76.
    EXPECT_EQ(row_attr(6, 61), 7) << "shadow row";
    EXPECT_EQ(row_attr(6, 76), 7);
    EXPECT_EQ(row_attr(2, 75), 7) << "shadow columns";
    EXPECT_EQ(hint_line(), hint_on);
    EXPECT_EQ(row_text(22, 4, 11), " первая ");
}

// An item number means a choice, -1 Esc, -2 Right and -3 Left. Each case starts a new showing with
// the cursor on item 0. A hot letter chooses at once without Enter, while a letter that matches no
// item is dropped and the menu reads on.
TEST_F(Topics, ChoosingAndLeaving) {
    struct {
        std::vector<int> keys;
        int result;
    } cases[] = {
        {{k_enter}, 0},
        {{k_down, k_enter}, 1},
        {{k_space, k_space, k_enter}, 2},
        {{k_up, k_enter}, 2},                        // before the first: the last
        {{k_end, k_down, k_enter}, 0},               // past the last: the first
        {{k_pgdn, k_enter}, 2},
        {{k_end, k_home, k_enter}, 0},
        {{k_end, k_pgup, k_enter}, 0},
        {{k_esc}, -1},
        {{k_right}, -2},
        {{k_left}, -3},
        {{key("в")}, 0},
        {{key("D")}, 0},                             // Latin key of В
        {{key("j")}, 1},
        {{k_down, k_down, key("о")}, 1},             // from any cursor position
        {{key("G")}, 2},
        {{key("п")}, 2},
        {{key("x"), k_enter}, 0},
    };
    for (auto& c : cases) EXPECT_EQ(act("111", c.keys), c.result) << c.keys.size() << " " << c.keys[0];
}

// 583 is 2 * 256 + 71 and 71 is G, the Latin key of П; 586 ends in 74, which is J, the key of О. A
// menu that looked at the low byte alone would return 2 or 1 here instead of running out of keys.
TEST_F(Topics, ExtendedKeysNeverActAsHotLetters) {
    // Del (583) and 586 carry G and J in their low byte.
    for (int k : std::vector<int>{k_f1, k_f10, k_ins, k_del, 586, k_tab, k_bs}) {
        EXPECT_EQ(act("111", {k}), ran_out) << k;
        EXPECT_EQ(row_attr(2, 60), 32) << k;
    }
}

TEST_F(Topics, DisabledFirstItem) {
    EXPECT_EQ(act("011", {k_enter}), ran_out) << "Enter on a disabled item does nothing";
    EXPECT_EQ(row_attr(2, 60), 32) << "first showing: green whatever its flag";
    EXPECT_EQ(hint_line(), hint_on);
    EXPECT_EQ(row_attr(2, 61), 32) << "no red letter inside the bar";
    // Coming back to the disabled item draws its bar black, unlike the first showing.
    EXPECT_EQ(act("011", {k_down, k_up}), ran_out);
    for (int y = 60; y <= 73; ++y) EXPECT_EQ(row_attr(2, y), 0) << y;
    EXPECT_EQ(row_text(24, 4, 3 + chars(hint_off)), hint_off);
    // The shorter hint is written over the longer one, so the rest of the row up to column 78 must
    // be blanked or the old tail would remain. Columns 4 to 78 are 75 cells.
    EXPECT_EQ(row_text(24, 4 + chars(hint_off), 78), std::string(75 - chars(hint_off), ' '));
    // The Enter on the disabled item is read and dropped, and the menu still answers the keys
    // after it.
    EXPECT_EQ(act("011", {k_down, k_up, k_enter, k_down, k_enter}), 1);
    // Moving off a disabled item paints no red letter for it.
    EXPECT_EQ(act("011", {k_down}), ran_out);
    EXPECT_EQ(row_attr(2, 61), 112);
    EXPECT_EQ(row_attr(3, 61), 32);
}

TEST_F(Topics, HotLetterOfDisabledItemDoesNothing) {
    EXPECT_EQ(act("101", {key("о")}), ran_out);
    EXPECT_EQ(row_attr(2, 60), 32) << "cursor stays";
    EXPECT_EQ(row_attr(3, 60), 112);
    EXPECT_EQ(row_attr(3, 61), 112) << "disabled: no red letter";
    // The first letter belongs to the disabled item and is dropped; the second then chooses item
    // 2.
    EXPECT_EQ(act("101", {key("j"), key("g")}), 2);
}

TEST_F(Topics, NoteFollowsTheCursor) {
    EXPECT_EQ(act("111", {k_down}), ran_out);
    EXPECT_EQ(row_text(22, 4, 11), " вторая ");
    // Up from the first item wraps to the last, so the third note appears.
    EXPECT_EQ(act("111", {k_up}), ran_out);
    EXPECT_EQ(row_text(22, 4, 11), " третья ");
}

TEST_F(Topics, EscWithoutEscfGoesToTheFirstItem) {
    // With escf 0, Esc moves the cursor to item 0 and the menu keeps waiting, so the Enter that
    // follows returns 0.
    statmenu* stay = menustatinit(items.data(), keys.c_str(), 3, 1, 59, 0, 1);
    auto run = [&](const std::vector<int>& k) {
        return with_keys(k, [&] { return menustatact(items.data(), notes.data(), "111", stay); });
    };
    EXPECT_EQ(run({k_down, k_down, k_esc, k_enter}), 0);
    EXPECT_EQ(run({k_down, k_esc}), ran_out);
    EXPECT_EQ(row_attr(2, 60), 32);
    EXPECT_EQ(row_attr(3, 60), 112);
}

TEST_F(Topics, ScreenGivenBackOnEveryWayOut) {
    for (auto ks : std::vector<std::vector<int>>{{k_enter}, {k_esc}, {k_left}, {k_right}, {key("п")}}) {
        pattern_page();
        auto before = snapshot();
        // The comparison below means something only if the menu really returned, since a run that
        // ends early leaves the box on screen.
        EXPECT_NE(act("111", ks), ran_out);
        // The row bounds leave out the note on row 22 and the hint on row 24, which lie outside
        // the box.
        EXPECT_EQ(changed(before, snapshot(), 0, 20), std::vector<std::string>{}) << ks[0];
    }
}

TEST_F(Topics, LetterPlacedAtItsFirstExactOccurrence) {
    texts it{{"Файл", "текст Т", "Окно"}};
    std::string k = cp("аТZ");   // а: position 2; Т: the capital only; Z: absent
    // Item text starts at column 12, after the frame and a blank. The а of "Файл" is at offset 1,
    // column 13; the capital Т of "текст Т" is at offset 6, column 18, the small letters before it
    // being no match.
    statmenu* w = menustatinit(it.data(), k.c_str(), 3, 3, 10, 1, 0);
    pattern_page();
    EXPECT_EQ(with_keys({k_down}, [&] { return menustatact(it.data(), notes.data(), "111", w); }), ran_out);
    EXPECT_EQ(row_text(4, 11, 16), " Файл ");
    EXPECT_EQ(row_attr(4, 13), 116);
    EXPECT_EQ(row_attr(4, 12), 112);
    EXPECT_EQ(row_attr(6, 11), 116);
    EXPECT_EQ(row_text(6, 11, 11), "Z") << "absent letter on the leading blank";
    // The first run left the bar on item 1, hiding its letter. Up wraps to item 2, so row 5 can
    // now be checked.
    EXPECT_EQ(with_keys({k_up}, [&] { return menustatact(it.data(), notes.data(), "111", w); }), ran_out);
    EXPECT_EQ(row_attr(5, 18), 116) << "Т of \"текст Т\"";
    EXPECT_EQ(row_attr(5, 12), 112);
    // Row 8 is just below the frame, whose last row is 3 + 3 + 1 = 7. The check needs a page
    // pattern whose attribute differs from 7 in these cells.
    EXPECT_NE(row_attr(8, 12), 7) << "no shadow asked for";
    EXPECT_NE(row_attr(5, 21), 7) << "right of the frame at column 20";
}

TEST(HelpWindow, FramedCentredAndGivenBack) {
    // The first line, blanks included, is 19 characters and sets the width. An empty line still
    // takes a row, and shorter lines are padded to the frame.
    texts lines{{"   первая строка   ", "", "  третья"}};
    std::string head = cp("Заголовок");
    statmenu* w = helpwininit(lines.data(), head.c_str(), 3);
    // Row 10 - 3/2 = 9, column 38 - 19/2 = 29; frame to row 13, column 29 + 22 = 51.
    EXPECT_EQ(w->x, 9);
    EXPECT_EQ(w->y, 29);
    EXPECT_EQ(w->endx, 13);
    EXPECT_EQ(w->endy, 51);
    EXPECT_EQ(w->len, 19);
    pattern_page();
    auto before = snapshot();
    // The lambda returns 0 so that a window closed by a key can be told from ran_out. Attribute 48
    // is for the text area, 63 for the frame and heading.
    EXPECT_EQ(with_keys({}, [&] { helpwinact(lines.data(), w, 48, 63); return 0; }), ran_out);
    EXPECT_EQ(row_text(9, 29, 51), "╔═════Заголовок═══════╗");   // 29 + (51 - 29 - 9) / 2 = 35
    EXPECT_EQ(row_text(10, 29, 51), "║    первая строка    ║");
    EXPECT_EQ(row_text(11, 29, 51), "║                     ║");
    EXPECT_EQ(row_text(13, 29, 51), "╚═════════════════════╝");
    for (int y = 29; y <= 51; ++y) EXPECT_EQ(row_attr(9, y), 63) << y;
    for (int y = 30; y <= 50; ++y) EXPECT_EQ(row_attr(12, y), 48) << y;
    EXPECT_EQ(row_attr(12, 29), 63);
    EXPECT_EQ(row_attr(14, 31), 7);
    EXPECT_EQ(row_attr(14, 53), 7);
    EXPECT_EQ(row_attr(10, 52), 7);
    EXPECT_EQ(row_text(24, 3, 34), "          Нажмите любую клавишу ");
    for (int k : std::vector<int>{k_esc, k_enter, key("x"), k_f1, k_left}) {
        pattern_page();
        EXPECT_EQ(with_keys({k}, [&] { helpwinact(lines.data(), w, 48, 63); return 0; }), 0);
        // The bound of 23 keeps the key prompt on row 24 out of the comparison.
        EXPECT_EQ(changed(before, snapshot(), 0, 23), std::vector<std::string>{}) << k;
    }
}
