// The menu bar: entries found in the bar text, colours, notes and hints, hot letters in
// both layouts, stepping to the neighbouring enabled entry.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "tests/support/page.h"
#include "tests/unit/script_run.h"

namespace {
const char* const bar_utf8 =
    "        Запись       входные Данные       Вычисления       Описания           ";
const std::string hint_on = " Enter,Down,Hot-key - выбор    Navi,Space - курсор ";
const std::string hint_off = " Hot-key - выбор    Navi,Space - курсор ";

struct span {
    int from, to, hot;   // columns of an entry and of its hot letter
};
const span entries[] = {{8, 15, 9}, {21, 36, 30}, {42, 53, 43}, {59, 68, 60}};

class Bar : public ::testing::Test {
protected:
    std::string text = cp(bar_utf8);
    void SetUp() override {
        clear_page();
        menulininit(0, 0, text.c_str(), cp("ЗДВО").c_str(), 4);
    }
    int act(const char* flags, int pos1, int mode, const std::vector<int>& keys) {
        return with_keys(keys, [&] { return menulinact(flags, pos1, mode); });
    }
    // Columns of row 0 in attribute at.
    static std::vector<int> cols(int at) {
        std::vector<int> c;
        for (int y = 0; y < 80; ++y)
            if (row_attr(0, y) == at) c.push_back(y);
        return c;
    }
    static std::vector<int> range(int a, int b) {
        std::vector<int> c;
        for (int y = a; y <= b; ++y) c.push_back(y);
        return c;
    }
    static int chars(const std::string& utf8) { return static_cast<int>(cp(utf8.c_str()).size()); }
    static std::string note(int n) { return row_text(22, 4, 3 + n); }
};
}  // namespace

TEST_F(Bar, StartPage) {
    EXPECT_EQ(act("0101", 1, 0, {}), ran_out);
    EXPECT_EQ(row_text(0), " " + std::string(bar_utf8) + " ");
    EXPECT_EQ(cols(32), range(21, 36)) << "entry 1 current, green";
    // The current entry's letter lies inside its green bar; the other enabled entry
    // shows its red letter; disabled entries none.
    EXPECT_EQ(cols(116), std::vector<int>{60});
    EXPECT_EQ(cols(0), std::vector<int>{});
    EXPECT_EQ(row_attr(0, 9), 112);
    EXPECT_EQ(row_attr(0, 43), 112);
    EXPECT_EQ(row_text(24, 3, 3 + chars(hint_on)), " " + hint_on);
    EXPECT_EQ(note(28), "Ввод исходных данных задачи ");
}

TEST_F(Bar, LeftOntoDisabledEntryIgnoresEnterAndDown) {
    EXPECT_EQ(act("0101", 1, 0, {k_left, k_enter, k_down}), ran_out);
    EXPECT_EQ(cols(0), range(8, 15)) << "black bar on Запись";
    EXPECT_EQ(cols(32), std::vector<int>{});
    EXPECT_EQ(cols(116), (std::vector<int>{30, 60}));
    EXPECT_EQ(row_text(24, 4, 3 + chars(hint_off)), hint_off);
    EXPECT_EQ(row_text(24, 4 + chars(hint_off), 78), std::string(75 - chars(hint_off), ' '));
    EXPECT_EQ(note(26), "Пока еще нечего записывать");
    // The ignored keys were read and dropped: the bar still answers afterwards.
    EXPECT_EQ(act("0101", 1, 0, {k_left, k_enter, k_down, k_right, k_enter}), 1);
}

TEST_F(Bar, DisabledEntryWithoutNoteKeepsTheComment) {
    // Entry 2 disabled has a note; entries 1 and 3 have none when disabled.
    EXPECT_EQ(act("0101", 1, 0, {k_right}), ran_out);
    EXPECT_EQ(note(43), "Перед вычислениями необходимо ввести данные");
    EXPECT_EQ(act("1010", 1, 0, {}), ran_out);   // md 0 on a disabled entry: shown black
    EXPECT_EQ(cols(0), range(21, 36));
    EXPECT_EQ(note(43), "Перед вычислениями необходимо ввести данные") << "comment kept";
}

TEST_F(Bar, EveryEntryAndItsNote) {
    const char* notes[] = {"Запись информации на диск", "Ввод исходных данных задачи ",
                           "Обработка данных", "Описания вычислений, интерфейса и т.д."};
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(act("1111", e, 0, {}), ran_out);
        EXPECT_EQ(cols(32), range(entries[e].from, entries[e].to)) << e;
        std::vector<int> red;
        for (int o = 0; o < 4; ++o)
            if (o != e) red.push_back(entries[o].hot);
        EXPECT_EQ(cols(116), red) << e;
        int n = static_cast<int>(cp866::from_utf8(notes[e]).size());
        EXPECT_EQ(note(n), notes[e]) << e;
        EXPECT_EQ(row_text(22, 4 + n, 78), std::string(75 - n, ' ')) << e;
    }
}

TEST_F(Bar, HotLettersInBothLayoutsAndCases) {
    struct {
        const char* flags;
        int pos1;
        const char* typed;
        int result;
    } cases[] = {
        {"0101", 1, "з", ran_out}, {"0101", 1, "p", ran_out}, {"0101", 1, "З", ran_out},
        {"0101", 1, "в", ran_out}, {"0101", 1, "d", ran_out},
        {"0101", 1, "l", 1},       {"0101", 1, "д", 1},       {"0101", 1, "L", 1},
        {"0101", 1, "Д", 1},       {"0101", 1, "о", 3},       {"0101", 1, "J", 3},
        {"0101", 3, "j", 3},       {"1111", 1, "p", 0},       {"1111", 0, "В", 2},
        {"1111", 3, "D", 2},       {"1111", 1, "x", ran_out},
    };
    for (auto& c : cases) {
        int r = act(c.flags, c.pos1, 0, {key(c.typed)});
        EXPECT_EQ(r, c.result) << c.flags << " " << c.typed;
        if (r >= 0) {
            EXPECT_EQ(cols(32), range(entries[r].from, entries[r].to)) << c.typed;
        }
    }
}

TEST_F(Bar, KeysWithoutMeaningChangeNothing) {
    EXPECT_EQ(act("0101", 1, 0, {}), ran_out);
    auto start = snapshot();
    // 586, 588 and 592 carry J, L and P in their low byte: an extended key must never be
    // taken for a character.
    int keys[] = {k_up, k_home, k_end, k_pgup, k_pgdn, k_f1, k_f10, k_ins, k_del, k_tab,
                  k_shtab, 586, 588, 592};
    for (int k : keys) {
        EXPECT_EQ(act("0101", 1, 0, {k}), ran_out) << k;
        EXPECT_EQ(changed(start, snapshot()), std::vector<std::string>{}) << k;
    }
    EXPECT_EQ(act("0101", 3, 0, {588}), ran_out);
    EXPECT_EQ(cols(32), range(59, 68));
}

TEST_F(Bar, ArrowsSpaceAndWrap) {
    struct {
        const char* flags;
        int pos1;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"1111", 0, {k_right, k_enter}, 1},
        {"1111", 0, {k_space, k_space, k_down}, 2},
        {"1111", 3, {k_right, k_enter}, 0},
        {"1111", 0, {k_left, k_enter}, 3},
        {"0101", 1, {k_right, k_right, k_enter}, 3},   // arrows stop on disabled entries
        {"0101", 3, {k_right, k_right, k_enter}, 1},
        {"0101", 1, {k_esc}, -1},
        {"0101", -1, {k_enter}, 3},                    // -1 wraps to the last entry
        {"1111", 4, {k_enter}, 0},
    };
    for (auto& c : cases) EXPECT_EQ(act(c.flags, c.pos1, 0, c.keys), c.result) << c.flags << " " << c.pos1;
    EXPECT_EQ(act("0101", -1, 0, {}), ran_out);
    EXPECT_EQ(cols(32), range(59, 68));
}

TEST_F(Bar, ModeStepsToTheNeighbourWithoutReadingAKey) {
    struct {
        const char* flags;
        int pos1, mode, result;
    } cases[] = {
        {"1111", 1, 1, 2},  {"1111", 3, 1, 0},  {"1111", 0, -1, 3}, {"1111", 2, -1, 1},
        {"0101", 1, 1, 3},  {"0101", 1, -1, 3}, {"0101", 3, 1, 1},  {"0101", 3, -1, 1},
        {"0100", 1, 1, 1},  // the start entry itself comes last
    };
    for (auto& c : cases) {
        EXPECT_EQ(act(c.flags, c.pos1, c.mode, {}), c.result) << c.flags << " " << c.pos1 << " " << c.mode;
        EXPECT_EQ(cols(32), range(entries[c.result].from, entries[c.result].to));
    }
}

TEST_F(Bar, NoEnabledEntryDoesNotHang) {
    EXPECT_EQ(act("0000", 2, 1, {}), 2);
    EXPECT_EQ(act("0000", 2, 0, {k_enter, k_down}), ran_out);
}

TEST(BarScan, SingleBlankJoinsAndLaterHotLetterCounts) {
    clear_page();
    // Two entries; the second has its hot letter twice ("а" of "да"), the later one marked.
    std::string text = cp("  Одна  да да  ");
    menulininit(2, 5, text.c_str(), cp("Оа").c_str(), 2);
    EXPECT_EQ(with_keys({}, [] { return menulinact("11", 0, 0); }), ran_out);
    // Offsets: entry 0 is " Одна " at 1..6, entry 1 " да да " at 7..13; column = 5 + 1 + offset.
    for (int y = 7; y <= 12; ++y) EXPECT_EQ(row_attr(2, y), 32) << y;
    EXPECT_EQ(row_attr(2, 13), 112);
    EXPECT_EQ(row_attr(2, 18), 116) << "the second а of entry 1";
    EXPECT_EQ(row_attr(2, 15), 112);
    EXPECT_EQ(row_attr(0, 6), 7) << "drawn on its own row only";
}

TEST(BarClose, ReleasesItsTwoBlocks) {
    std::string text = cp(bar_utf8);
    menulininit(0, 0, text.c_str(), cp("ЗДВО").c_str(), 4);
    int n = alloc_count();
    menulineclose();
    EXPECT_EQ(alloc_count(), n - 2);
    menulininit(0, 0, text.c_str(), cp("ЗДВО").c_str(), 4);
    EXPECT_EQ(alloc_count(), n) << "a second init replaces the first";
    menulininit(0, 0, text.c_str(), cp("ЗДВО").c_str(), 4);
    EXPECT_EQ(alloc_count(), n);
}
