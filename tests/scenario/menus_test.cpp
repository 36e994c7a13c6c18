// The whole program on scripted keys: the menu bar at start, Alt + a hot letter, the exit
// question, Alt+X everywhere, and the help pages under "Описания".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"

namespace {
// CP866 holds one byte per character, so byte 0 is the whole first letter. The cast keeps Cyrillic
// codes, which lie above 127, from turning negative where char is signed.
int key(const char* utf8) { return static_cast<unsigned char>(cp866::from_utf8(utf8)[0]); }
// Counts page columns: the UTF-8 string's own size() would count each Cyrillic letter twice.
int chars(const std::string& utf8) { return static_cast<int>(cp866::from_utf8(utf8.c_str()).size()); }

// Columns of row 0 in attribute at.
std::vector<int> bar_cols(const scenario& s, int at) {
    // Columns are gathered in ascending order, so the result compares directly with range(); one
    // stray column in that attribute, or a gap, fails the check.
    std::vector<int> c;
    for (int y = 0; y < 80; ++y)
        if (s.attr(0, y) == at) c.push_back(y);
    return c;
}
// Both ends are included: range(21, 36) holds 16 columns. With b below a the result is empty.
std::vector<int> range(int a, int b) {
    std::vector<int> c;
    for (int y = a; y <= b; ++y) c.push_back(y);
    return c;
}
// "═" takes several bytes in UTF-8, so the fill constructor of std::string cannot repeat it.
std::string times(const std::string& s, int n) {
    std::string r;
    for (int k = 0; k < n; ++k) r += s;
    return r;
}
// Reads just as many columns as want has, from column 4: 28 characters give columns 4..31.
// Whatever follows on the row is not compared.
std::string note(const scenario& s, const std::string& want) { return s.text(22, 4, 3 + chars(want)); }
std::string hint(const scenario& s, const std::string& want) { return s.text(24, 4, 3 + chars(want)); }

const std::string on_descriptions = "Описания вычислений, интерфейса и т.д.";
}  // namespace

TEST(MenuBar, StartPage) {
    // With no keys the script runs out at the first key wait, so the page is the one drawn before
    // any input.
    scenario s = run_scenario(2, {});
    ASSERT_EQ(s.code, script_end);
    EXPECT_EQ(s.text(0), "         Запись       входные Данные       Вычисления       Описания            ");
    // The highlight is the word with one space on either side: "входные Данные" stands in columns
    // 22..35, hence 21..36. Its hot letter carries the same attribute, or the range would have a
    // gap.
    EXPECT_EQ(bar_cols(s, 32), range(21, 36));
    // Column 60 is the О of "Описания". No other column has the hot-letter attribute, as the two
    // disabled entries show none.
    EXPECT_EQ(bar_cols(s, 116), std::vector<int>{60});
    EXPECT_EQ(s.attr(0, 9), 112);
    EXPECT_EQ(s.attr(0, 43), 112);
    EXPECT_EQ(note(s, "Ввод исходных данных задачи "), "Ввод исходных данных задачи ");
    EXPECT_EQ(hint(s, " Enter,Down,Hot-key - выбор    Navi,Space - курсор "),
              " Enter,Down,Hot-key - выбор    Navi,Space - курсор ");
    EXPECT_EQ(s.curx, 50) << "cursor hidden";
}

// Alt + a bar entry's hot letter opens that entry, from the bar and from an open menu or
// list, in either layout (the Russian and the Latin letter of one key are one code); a
// disabled entry's letter does nothing, and the open entry's own keeps its menu open.
TEST(MenuBar, AltAndAHotLetterOpensThatEntry) {
    // The letters mix lower and upper case on purpose of coverage: the code depends on the key,
    // not on the case.
    const int alt_o = kbd_alt(U'о'), alt_j = kbd_alt(U'J'), alt_d = kbd_alt(U'Д'), alt_z = kbd_alt(U'з');
    ASSERT_EQ(alt_o, alt_j) << "one key in either layout";
    // Codes from key() end at 255, so a value above 500 cannot be mistaken for a typed letter.
    ASSERT_GT(alt_d, 500);
    const std::string topics = "│ Вычисления   │", sources = "Клавиатура";
    // Searches whole rows 1..23, so the menu's exact place does not matter; the bar in row 0 and
    // the hint in row 24 stay out.
    auto shows = [](const scenario& s, const std::string& t) {
        for (int x = 1; x < 24; ++x)
            if (s.text(x).find(t) != std::string::npos) return true;
        return false;
    };
    struct {
        const char* what;
        std::vector<int> keys;
        std::vector<int> current;   // the bar's highlighted columns
        bool topic_menu, source_menu;
    } cases[] = {
        {"Alt+О on the bar", {alt_o}, range(59, 68), true, false},
        {"Alt+J on the bar", {alt_j}, range(59, 68), true, false},
        {"Alt+Д on the bar, from the last entry", {k_right, k_right, alt_d}, range(21, 36), false, true},
        {"Alt+Д from the open topic menu", {key("о"), alt_d}, range(21, 36), false, true},
        {"Alt+О from the list of input sources", {key("д"), alt_o}, range(59, 68), true, false},
        {"Alt+О in its own open menu", {key("о"), alt_o}, range(59, 68), true, false},
        {"Alt+З, a disabled entry", {alt_z}, range(21, 36), false, false},
    };
    for (auto& c : cases) {
        scenario s = run_scenario(2, c.keys);
        ASSERT_EQ(s.code, script_end) << c.what;
        EXPECT_EQ(bar_cols(s, 32), c.current) << c.what;
        // Comparing two bools checks both directions: a case that expects no topic menu fails if
        // one is open. Columns 59..74 are the 16 characters of topics, frame included.
        EXPECT_EQ(s.text(2, 59, 74) == topics, c.topic_menu) << c.what;
        EXPECT_EQ(shows(s, sources), c.source_menu) << c.what;
    }
}

TEST(ExitQuestion, AskedAfterEscOnTheBar) {
    scenario s = run_scenario(2, {k_esc});
    ASSERT_EQ(s.code, script_end);
    EXPECT_EQ(s.text(11, 28, 51), "│  Закончить работу ?  │");
    EXPECT_EQ(s.text(13, 34, 47), "  Да     Нет  ");
    // The text starts at column 34, so column 36 below is the Д of "Да" and column 44 the middle
    // letter of "Нет".
    EXPECT_EQ(s.attr(13, 36), 32) << "Да preselected";
    EXPECT_EQ(s.attr(13, 44), 112);
    EXPECT_EQ(note(s, "Нажат Esc из главного меню "), "Нажат Esc из главного меню ");
}

TEST(ExitQuestion, YesEnds) {
    scenario silent = run_scenario(2, {k_esc, k_enter});
    EXPECT_EQ(silent.code, 0);
    EXPECT_EQ(silent.bells, 0) << "two arguments: no sound";
    EXPECT_EQ(silent.tracked, 0) << "every tracked block released";
    // One argument: sound on; the tune waits for a key, which is dropped.
    scenario loud = run_scenario(1, {key("x"), k_esc, k_enter});
    EXPECT_EQ(loud.code, 0);
    EXPECT_EQ(loud.bells, 2 + 3) << "two before the question, three on the way out";
    // The same run stopped at the question: it shows that two of the five bells come before the
    // answer, which leaves three for the exit.
    scenario asking = run_scenario(1, {key("x"), k_esc});
    EXPECT_EQ(asking.code, script_end);
    EXPECT_EQ(asking.bells, 2);
}

TEST(ExitQuestion, NoOrEscBringsTheBarBackOnDescriptions) {
    // Three ways to decline: Right moves from "Да" to "Нет", Left wraps round to it, and Esc needs
    // no choice.
    for (auto keys : std::vector<std::vector<int>>{{k_esc, k_right, k_enter}, {k_esc, k_esc}, {k_esc, k_left, k_enter}}) {
        scenario s = run_scenario(2, keys);
        ASSERT_EQ(s.code, script_end) << keys.size();
        EXPECT_EQ(bar_cols(s, 32), range(59, 68)) << keys.size();
        // "входные Данные" is no longer current, so its hot letter shows again: the Д, eight
        // columns after the word's start at 22.
        EXPECT_EQ(bar_cols(s, 116), std::vector<int>{30});
        EXPECT_EQ(note(s, on_descriptions), on_descriptions);
        EXPECT_EQ(s.text(11).find("Закончить"), std::string::npos) << "question box gone";
        // These are the very cells that held the question's text, so this proves they were
        // restored and not just blanked.
        EXPECT_EQ(s.text(11, 28, 51), times("═", 24)) << "the results frame under it again";
    }
}

TEST(AltX, EndsAtOnceEverywhere) {
    // The last case relies on the bar's arrows stopping on disabled entries: Left from "входные
    // Данные" lands on "Запись".
    struct {
        const char* where;
        std::vector<int> keys;
    } cases[] = {
        {"bar", {k_altx}},
        {"exit question", {k_esc, k_altx}},
        {"topic menu", {key("о"), k_altx}},
        {"help page", {key("о"), key("п"), k_altx}},
        {"bar on a disabled entry", {k_left, k_altx}},
    };
    for (auto& c : cases) {
        scenario s = run_scenario(2, c.keys);
        EXPECT_EQ(s.code, 0) << c.where;
        EXPECT_EQ(s.tracked, 0) << c.where;
    }
    // The tune uses up "x"; J then opens the topic menu, so Alt+X is pressed there with sound on.
    scenario loud = run_scenario(1, {key("x"), key("J"), k_altx});
    EXPECT_EQ(loud.code, 0);
    EXPECT_EQ(loud.bells, 3) << "no question, no bells before the three of the exit";
}

TEST(HelpPages, ThirdPageByItsHotLetterInEitherLayout) {
    scenario cyr = run_scenario(2, {key("о"), key("п")});
    scenario lat = run_scenario(2, {key("J"), key("G")});
    // The first Right stops on the disabled "Вычисления", where Enter must do nothing; the second
    // reaches "Описания". End then picks the last topic, which is the third page.
    scenario arrows = run_scenario(2, {k_right, k_enter, k_right, k_enter, k_end, k_enter});
    ASSERT_EQ(cyr.code, script_end);
    // Whole pages are compared, so the detailed checks below on cyr hold for the other two routes
    // as well.
    EXPECT_EQ(lat.page, cyr.page);
    EXPECT_EQ(arrows.page, cyr.page) << "Enter on the disabled entry is ignored";
    const scenario& s = cyr;
    // Frame rows 2..19, columns 6..74, heading centred: 6 + (74 - 6 - 12) / 2 = 34.
    EXPECT_EQ(s.text(2, 6, 33), "╔" + times("═", 27));
    EXPECT_EQ(s.text(2, 34, 45), "Производство");
    EXPECT_EQ(s.text(2, 46, 46), "═");
    EXPECT_EQ(s.text(2, 74, 74), "╗");
    EXPECT_EQ(s.text(19, 6, 6), "╚");
    EXPECT_EQ(s.text(19, 74, 74), "╝");
    EXPECT_EQ(s.text(6, 6, 74), "║       Этот программный продукт является упрощенным вариантом      ║");
    for (int y = 6; y <= 74; ++y) {
        EXPECT_EQ(s.attr(2, y), 63) << y;
        EXPECT_EQ(s.attr(19, y), 63) << y;
    }
    for (int x = 3; x <= 18; ++x) {
        EXPECT_EQ(s.attr(x, 6), 63) << x;
        // ASSERT stops at the first wrong cell; a bad fill would otherwise report up to 16 * 67 =
        // 1072 failures.
        for (int y = 7; y <= 73; ++y) ASSERT_EQ(s.attr(x, y), 48) << x << "," << y;
        EXPECT_EQ(s.attr(x, 74), 63) << x;
    }
    // The shadow: two columns right from row 3, one row below from column 8.
    for (int x = 3; x <= 20; ++x) {
        EXPECT_EQ(s.attr(x, 75), 7) << x;
        EXPECT_EQ(s.attr(x, 76), 7) << x;
    }
    for (int y = 8; y <= 76; ++y) EXPECT_EQ(s.attr(20, y), 7) << y;
    // This cell and (20, 7) are the corners just outside the shadow: it begins one row below the
    // frame's top and two columns right of its left edge.
    EXPECT_EQ(s.attr(2, 75), 19) << "the data window, untouched";
    EXPECT_EQ(s.attr(20, 7), 23);
    EXPECT_EQ(note(s, " Аннотация программного продукта"), " Аннотация программного продукта");
    EXPECT_EQ(hint(s, "         Нажмите любую клавишу "), "         Нажмите любую клавишу ");
}

TEST(HelpPages, AnyKeyClosesAndTheScreenComesBack) {
    // The topic menu opens again on its first item: the page equals the one before any
    // page was shown, cell for cell.
    scenario menu = run_scenario(2, {key("о")});
    ASSERT_EQ(menu.code, script_end);
    EXPECT_EQ(menu.text(2, 59, 74), "│ Вычисления   │");
    for (int k : std::vector<int>{k_esc, k_enter, key("x"), k_f1, k_space}) {
        scenario s = run_scenario(2, {key("о"), key("п"), k});
        ASSERT_EQ(s.code, script_end) << k;
        // Equality also shows that the key is used up by the page: an Esc passed on would close
        // the topic menu, and an Enter would open its first topic.
        EXPECT_EQ(s.page, menu.page) << k;
    }
}

TEST(HelpPages, RightOrLeftInTheTopicMenuOpensTheInputEntry) {
    // With the start flags the neighbours of "Описания" are both "входные Данные":
    // entries 0 and 2 are disabled and skipped.
    for (int k : std::vector<int>{k_right, k_left}) {
        // Right wraps from the last entry past 0 to 1, and Left passes over 2 to 1. Unlike on the
        // closed bar, the arrows do not stop at disabled entries here.
        scenario s = run_scenario(2, {key("о"), k});
        ASSERT_EQ(s.code, script_end) << k;
        EXPECT_EQ(bar_cols(s, 32), range(21, 36)) << k;
        EXPECT_EQ(bar_cols(s, 116), std::vector<int>{60}) << k;
        EXPECT_EQ(s.text(2, 59, 74).find("Вычисления"), std::string::npos) << "topic menu closed";
    }
}

TEST(HelpPages, EscBackOnTheBar) {
    scenario s = run_scenario(2, {key("о"), k_esc});
    ASSERT_EQ(s.code, script_end);
    // Esc closes only the menu: the bar stays on "Описания" and no exit question is asked.
    EXPECT_EQ(bar_cols(s, 32), range(59, 68));
    EXPECT_EQ(note(s, on_descriptions), on_descriptions);
    EXPECT_EQ(s.text(2, 59, 74).find("Вычисления"), std::string::npos);
    EXPECT_EQ(s.text(2, 1, 78), std::string(78, ' ')) << "the data window as it was";
}
