// The message, text-entry and yes/no boxes: sizes and places, their key loops, the
// answer of the text entry, and the screen given back (also without the plain heap).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/script.h"
#include "shell/scr.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"
#include "tests/unit/menu_fixtures.h"
#include "tests/unit/script_run.h"

namespace {

// The key-hint text from column 4, as long as the expected text.
std::string hint_of(const std::string& utf8) {
    // The length is counted in CP866, one byte a character, because Cyrillic takes two bytes in
    // UTF-8: a hint of 10 characters is read from columns 4..13.
    return row_text(24, 4, 3 + static_cast<int>(cp(utf8.c_str()).size()));
}

// The text must already be in CP866, unlike the question of askbin_keys, which is converted there.
// The 0 only tells that message returned, as against ran_out when the keys end while it still
// waits.
int message_keys(int mode, const std::string& text, const std::vector<int>& keys) {
    return with_keys(keys, [&] {
        message(mode, text.c_str());
        return 0;
    });
}

// The answer of ask as UTF-8 (the line feed of Esc shown as \n), released afterwards.
std::string answer(const std::vector<int>& keys, const char* def = "forprn", int len = 8) {
    std::string d = cp(def);
    // Stays null when the keys run out inside ask, so ran_out has to be tested before the pointer
    // is read or released.
    char* a = nullptr;
    int r = with_keys(keys, [&] {
        a = ask(cp("Введите имя файла .res :").c_str(), d.c_str(), 30, len, 127, 30);
        return 0;
    });
    if (r == ran_out) return "<waiting>";
    // The caller owns the answer and gives it back with sfree, so it has to be a tracked block,
    // and its text is copied before the release.
    EXPECT_TRUE(alloc_tracked(a));
    std::string s(a);
    sfree(a);
    std::string out;
    // Esc overwrites only the first character of the answer with a line feed, so "forprn  " comes
    // out as "\norprn  " with the backslash and n spelled out.
    for (char c : s) out += c == '\n' ? std::string("\\n") : cp866::to_utf8(std::string(1, c));
    return out;
}

int askbin_keys(int mode, const char* quest, int pos1, int escf, const std::vector<int>& keys) {
    std::string q = cp(quest);
    return with_keys(keys, [&] { return askbin(mode, q.c_str(), pos1, escf); });
}
}  // namespace

TEST_F(Dialogs, MessageBoxAndButton) {
    // The bell counter runs on from earlier tests, so only the difference is compared.
    int bells = plat_bells();
    std::string text = cp("Файл не найден");   // 14 characters: 20 wide, columns 30..49
    // With no keys the run ends while the box still waits, which leaves it drawn on the page for
    // the checks below.
    EXPECT_EQ(message_keys(0, text, {}), ran_out);
    EXPECT_EQ(row_text(9, 30, 49), "┌──────────────────┐");
    EXPECT_EQ(row_text(15, 30, 49), "└──────────────────┘");
    EXPECT_EQ(row_text(11, 30, 49), "│  Файл не найден  │");
    EXPECT_EQ(row_text(13, 37, 42), "  Ok  ");
    for (int y = 37; y <= 42; ++y) EXPECT_EQ(row_attr(13, y), 244) << y;
    // Column 36 is just left of the button: it still has the box's attribute, so the button's
    // colour starts exactly at 37.
    EXPECT_EQ(row_attr(13, 36), 71);
    EXPECT_EQ(row_attr(12, 31), 71);
    EXPECT_EQ(row_attr(16, 32), 7) << "shadow";
    EXPECT_EQ(row_text(24, 3, 26), "        только Enter... ");
    EXPECT_EQ(plat_bells() - bells, 1) << "one bell (sound is on in this process)";
}

// A text longer than a line goes on over the next (at a blank where there is one, within a
// word as long as a line at the line's end), so that nothing of it is lost to the box's
// width: the box grows by a row a line, its Ok button below the last. (A text of 73
// characters once showed its first 34 in a box 40 wide.)
TEST_F(Dialogs, MessageLongTextGoesOnOverLines) {
    std::string word;
    for (int k = 0; k < 73; ++k) word += static_cast<char>('A' + k % 26);
    EXPECT_EQ(message_keys(0, word, {}), ran_out);
    // 78 wide: columns 1..78; 72 characters from column 3, the last one on the next line.
    EXPECT_EQ(row_text(9, 1, 1), "┌");
    EXPECT_EQ(row_text(9, 78, 78), "┐");
    EXPECT_EQ(row_text(11, 1, 78), "│  " + word.substr(0, 72) + "  │");
    EXPECT_EQ(box_text(12), word.substr(72));
    EXPECT_EQ(row_text(14, 37, 42), "  Ok  ");
    EXPECT_EQ(row_text(16, 1, 1), "└");
    EXPECT_EQ(box_message(11), word.substr(0, 72) + " " + word.substr(72));

    const std::string name = std::string(30, 'n') + ".txt";
    const std::string words = "Проблема : не могу создать файл с именем " + name + ": недостаточно места на диске";
    clear_page();
    EXPECT_EQ(message_keys(0, cp(words.c_str()), {}), ran_out);
    EXPECT_EQ(box_text(11), "Проблема : не могу создать файл с именем") << "broken at the blank before the name";
    EXPECT_EQ(box_text(12), name + ": недостаточно места на диске");
    EXPECT_EQ(box_message(11), words) << "nothing lost";

    // Past three lines the last one keeps the text's end, shortened in the middle.
    std::string many;
    for (int k = 0; k < 40; ++k) many += "слово" + std::to_string(k) + " ";
    many += "конец";
    clear_page();
    EXPECT_EQ(message_keys(0, cp(many.c_str()), {}), ran_out);
    std::string third = box_text(13);
    EXPECT_NE(third.find("..."), std::string::npos) << third;
    EXPECT_EQ(third.substr(third.size() - 5 * 2), "конец") << third;
    EXPECT_EQ(row_text(15, 37, 42), "  Ok  ");
}

// A name cut in its middle keeps its start and its end (the extension): the room exactly.
TEST(ShortName, KeepsStartAndEnd) {
    struct {
        std::string name;
        std::size_t room;
        std::string want;
    } cases[] = {
        {"short.txt", 20, "short.txt"},
        {"abcdefghijklmnopqrstuvwxyz.txt", 30, "abcdefghijklmnopqrstuvwxyz.txt"},
        {"abcdefghijklmnopqrstuvwxyz.txt", 16, "abcdef...xyz.txt"},
        {"abcdefghijklmnopqrstuvwxyz.txt", 17, "abcdefg...xyz.txt"},
        {"abcdefghij", 4, "abcd"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(shortname(c.name, c.room), c.want) << c.name << " " << c.room;
        EXPECT_LE(shortname(c.name, c.room).size(), c.room);
    }
}

TEST_F(Dialogs, MessageRowsByMode) {
    struct {
        int mode;
        point v;
        int top;
    } cases[] = {
        {0, {12, 1}, 9}, {1, {12, 1}, 13}, {2, {12, 1}, 2}, {7, {12, 1}, 9},
        {1, {20, 1}, 17},   // the middle row is limited to 20
    };
    for (auto& c : cases) {
        // The previous box is still on the page. Mode 0 leaves its left frame at row 12, column
        // 35, just where the mode 1 case expects a blank above its own top row 13.
        clear_page();
        // Must be set before the call, since mode 1 places the box by it: row 12 gives rows 13..19
        // with the middle at 16, while row 20 would give a middle of 24, is held at 20 and so
        // starts at 17.
        vwin = c.v;
        EXPECT_EQ(message_keys(c.mode, cp("текст"), {}), ran_out);
        EXPECT_EQ(row_text(c.top, 35, 35), "┌") << c.mode;   // 11 wide: columns 35..45
        EXPECT_EQ(row_text(c.top + 6, 45, 45), "┘") << c.mode;
        EXPECT_EQ(row_text(c.top - 1, 35, 35), " ") << c.mode;
        EXPECT_EQ(row_text(c.top + 2, 38, 42), "текст") << c.mode;
        EXPECT_EQ(row_text(c.top + 4, 38, 41), " Ok ") << c.mode;
    }
}

TEST_F(Dialogs, MessageWaitsForEnterOnly) {
    // The plain code 13 is among the keys that must not close the box; k_enter is a different
    // code.
    std::vector<int> others = {k_esc, k_space, key("x"), k_f1, k_left, k_down, k_bs, 13, k_del};
    EXPECT_EQ(message_keys(0, cp("текст"), others), ran_out);
    // On a blank page a box that was merely erased would look restored; the pattern shows whether
    // the old cells really came back.
    pattern_page();
    auto before = snapshot();
    EXPECT_EQ(message_keys(0, cp("текст"), others + std::vector<int>{k_enter}), 0);
    // Row 24 is left out of the comparison because the hint line is blanked, not restored.
    EXPECT_EQ(changed(before, snapshot(), 0, 23), std::vector<std::string>{});
    EXPECT_EQ(row_text(24, 3, 78), std::string(76, ' ')) << "the hint is blanked";
}

TEST_F(Dialogs, BoxesGiveTheScreenBackWithoutThePlainHeap) {
    for (bool fail : {false, true}) {
        // With true, plain heap requests fail and the cells under the box have to be kept in the
        // reserve instead; the result must be the same both ways.
        script_plain_fails(fail);
        for (int mode : {0, 1, 2}) {
            pattern_page();
            auto before = snapshot();
            std::string wide(72, 'w');   // 78 wide: the widest box the reserve must hold
            EXPECT_EQ(message_keys(mode, wide, {k_enter}), 0);
            EXPECT_EQ(changed(before, snapshot(), 0, 23), std::vector<std::string>{}) << fail << mode;
            // The same snapshot serves for the second box, because the first one has just been
            // shown to leave rows 0..23 unchanged.
            EXPECT_EQ(askbin_keys(mode, "Закончить работу ?", 0, 1, {k_right, k_enter}), 1);
            EXPECT_EQ(changed(before, snapshot(), 0, 23), std::vector<std::string>{}) << fail << mode;
        }
    }
}

TEST_F(Dialogs, AskFieldAndCursor) {
    EXPECT_EQ(answer({}), "<waiting>");
    // Box 36 wide at rows 9..15, columns 22..57; field of n = 7 cells from column 36.
    EXPECT_EQ(row_text(9, 22, 22), "┌");
    EXPECT_EQ(row_text(15, 57, 57), "┘");
    EXPECT_EQ(row_text(11, 27, 52), " Введите имя файла .res : ");
    EXPECT_EQ(row_attr(11, 30), 127);
    // The field's first cell is a blank margin, so the text starts at column 37 and position p of
    // the cursor is column 37 + p.
    EXPECT_EQ(row_text(13, 36, 44), " forprn  ");
    for (int y = 36; y <= 43; ++y) EXPECT_EQ(row_attr(13, y), 30) << y;
    EXPECT_EQ(row_attr(13, 44), 127);
    // The cursor's x is the row and its y the column. After the six letters of forprn it stands at
    // 37 + 6 = 43.
    EXPECT_EQ(plat_cursor_x(), 13);
    EXPECT_EQ(plat_cursor_y(), 43) << "after forprn";
    std::string hint = " Enter - выбор  Esc - отмена   Space - очистить   Navi - курсор ";
    EXPECT_EQ(hint_of(hint), hint);
    EXPECT_EQ(answer({k_right, k_right, k_right}), "<waiting>");
    // From position 6 one Right reaches 7 and the other two do nothing: 37 + 7 = 44, one cell past
    // the coloured field.
    EXPECT_EQ(plat_cursor_y(), 44) << "Right stops at n = 7";
    EXPECT_EQ(answer({k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left}), "<waiting>");
    EXPECT_EQ(plat_cursor_y(), 37) << "Left stops at 0";
}

TEST_F(Dialogs, AskEditing) {
    // Brings the cursor from position 6, after forprn, to position 0.
    std::vector<int> L6(6, k_left);
    // Each answer is padded with blanks to len = 8 characters, but at most n = 7 can be typed.
    // Characters overwrite rather than insert: Left then x changes position 5, giving forprx. Two
    // Lefts and Backspace stand at 4 and remove the p at 3, giving forrn.
    struct {
        std::vector<int> keys;
        const char* result;
    } cases[] = {
        {{k_enter}, "forprn  "},
        {{key("a"), k_enter}, "a       "},                  // the first character replaces all
        {{k_left, key("x"), k_enter}, "forprx  "},          // an editing key first keeps it
        {{k_space, k_enter}, "        "},
        {{k_space, key("b"), k_enter}, " b      "},
        {typed("abcdefghi") + std::vector<int>{k_enter}, "abcdefg "},   // n = 7 at most
        {{k_bs, k_enter}, "forpr   "},
        {{k_bs, key("q"), k_enter}, "forprq  "},
        {L6 + std::vector<int>{k_bs, k_enter}, "forprn  "},                  // Backspace at 0
        {L6 + std::vector<int>{k_left, key("x"), k_enter}, "xorprn  "},     // Left at 0
        {L6 + std::vector<int>{k_del, k_enter}, "orprn   "},
        {{k_left, k_left, k_bs, k_enter}, "forrn   "},
        {{k_right, k_del, key("z"), k_enter}, "forprn  "},   // at n: no Del, no 8th character
        {{k_del, key("y"), k_enter}, "forprny "},             // Del on the blank touches
        {{k_right, k_left, k_left, key("Ж"), k_enter}, "forprЖ  "},
        {{k_esc}, "\\norprn  "},
        {{key("a"), k_esc}, "\\n       "},
        {{k_f1, k_ins, k_tab, k_enter}, "forprn  "},
    };
    // The failure text names the first key, so a case needs at least one.
    for (auto& c : cases) EXPECT_EQ(answer(c.keys), c.result) << c.keys.size() << " " << c.keys[0];
}

TEST_F(Dialogs, AskOddDefaults) {
    EXPECT_EQ(answer({k_enter}, ""), "        ");
    EXPECT_EQ(answer({k_bs, k_enter}, ""), "        ");
    // A default as long as the answer does not fit the field: cut to n characters.
    EXPECT_EQ(answer({k_enter}, "abcdefgh"), "abcdefg ");
    EXPECT_EQ(answer({k_enter}, "abcdefghijk"), "abcdefg ");
    // With len = 1 there are n = 0 cells to type in: the answer is a single blank, and the typed
    // letter of the next check is dropped.
    EXPECT_EQ(answer({k_enter}, "", 1), " ");
    EXPECT_EQ(answer({key("a"), k_enter}, "", 1), " ");
}

TEST_F(Dialogs, AskReleasesItsBufferAndGivesTheScreenBack) {
    pattern_page();
    auto before = snapshot();
    // answer releases the block it gets from ask, so an equal count afterwards means ask kept no
    // other block of its own.
    int n = alloc_count();
    EXPECT_EQ(answer({key("a"), k_enter}), "a       ");
    EXPECT_EQ(alloc_count(), n);
    EXPECT_EQ(changed(before, snapshot(), 0, 23), std::vector<std::string>{});
}

TEST_F(Dialogs, YesNo) {
    // The result is the chosen button, 0 for Да and 1 for Нет, or -1 for Esc. pos1 is the button
    // marked at the start, with 5 taken as 1. When escf is 0, Esc is ignored and the box waits on.
    // Letters are no shortcuts.
    struct {
        int pos1, escf;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {0, 1, {k_enter}, 0},
        {1, 1, {k_enter}, 1},
        {5, 1, {k_enter}, 1},
        {0, 1, {k_right, k_enter}, 1},
        {0, 1, {k_space, k_enter}, 1},
        {1, 1, {k_right, k_enter}, 0},   // wraps
        {0, 1, {k_left, k_enter}, 1},    // wraps
        {1, 1, {k_left, k_enter}, 0},
        {0, 1, {k_esc}, -1},
        {1, 0, {k_esc, k_enter}, 1},     // Esc not allowed
        {0, 1, {key("y"), k_down, k_f1, key("н"), k_enter}, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(askbin_keys(0, "Закончить работу ?", c.pos1, c.escf, c.keys), c.result)
            << c.pos1 << " " << c.escf << " " << c.keys.size();
}

TEST_F(Dialogs, YesNoLook) {
    EXPECT_EQ(askbin_keys(0, "Закончить работу ?", 1, 1, {}), ran_out);
    // 24 wide: columns 28..51, rows 9..15.
    EXPECT_EQ(row_text(9, 28, 51), "┌──────────────────────┐");
    EXPECT_EQ(row_text(11, 28, 51), "│  Закончить работу ?  │");
    EXPECT_EQ(row_text(13, 34, 47), "  Да     Нет  ");
    // The marked button has attribute 32, here Нет at 41..47. The rest of the row has 112,
    // including the gap at column 40.
    for (int y = 34; y <= 40; ++y) EXPECT_EQ(row_attr(13, y), 112) << y;
    for (int y = 41; y <= 47; ++y) EXPECT_EQ(row_attr(13, y), 32) << y;
    std::string with_esc = " Enter - выбор      Esc - отмена     Navi - курсор ";
    EXPECT_EQ(hint_of(with_esc), with_esc);
    // A new run starts on Нет again, so one Right wraps round to Да and the marking moves to
    // columns 34..39.
    EXPECT_EQ(askbin_keys(0, "Закончить работу ?", 1, 1, {k_right}), ran_out);
    for (int y = 34; y <= 39; ++y) EXPECT_EQ(row_attr(13, y), 32) << y;
    for (int y = 40; y <= 47; ++y) EXPECT_EQ(row_attr(13, y), 112) << y;
    EXPECT_EQ(askbin_keys(2, "Запомнить новые данные ?", 0, 0, {}), ran_out);
    EXPECT_EQ(row_text(2, 25, 25), "┌") << "mode 2: rows 2..8";
    std::string without = "        Enter - выбор          Navi - курсор ";
    EXPECT_EQ(hint_of(without), without);
    int n = static_cast<int>(cp(without.c_str()).size());
    // The shorter hint is drawn over the longer one of the run before, so the remaining 75 - n
    // cells up to column 78 must be blank.
    EXPECT_EQ(row_text(24, 4 + n, 78), std::string(75 - n, ' '));
}

TEST_F(Dialogs, YesNoShortQuestionIsTwelveWide) {
    // One character and the six columns of frame and margins would make 7, so the lower limit of
    // 12 decides: columns 34..45.
    EXPECT_EQ(askbin_keys(0, "?", 0, 1, {}), ran_out);
    EXPECT_EQ(row_text(9, 34, 34), "┌");
    EXPECT_EQ(row_text(9, 45, 45), "┐");
}
