// Terminal input decoding: single keys, Alt by physical key, the Esc delay, escape
// sequences that curses passes through, and bursts of keys.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"

namespace {
kbd_event ch(unsigned c, long at = 0) { return {false, c, at}; }
kbd_event fn(int c, long at = 0) { return {true, static_cast<unsigned>(c), at}; }

// Feeds the events, lets the Esc delay run out after the last one, returns the codes.
std::vector<int> decode(const std::vector<kbd_event>& evs) {
    kbd_state s;
    s.delay = 25;
    std::vector<int> out;
    long last = 0;
    for (const kbd_event& e : evs) {
        kbd_put(s, e);
        last = e.at;
        for (int k; (k = kbd_take(s)) >= 0;) out.push_back(k);
    }
    kbd_tick(s, last + 1000);
    for (int k; (k = kbd_take(s)) >= 0;) out.push_back(k);
    return out;
}

std::vector<kbd_event> text(const char32_t* t, long at = 0) {
    std::vector<kbd_event> v;
    for (; *t; ++t) v.push_back(ch(*t, at));
    return v;
}
}  // namespace

TEST(KbdCode, CharactersAndFunctionKeys) {
    struct {
        kbd_event e;
        int code;
    } cases[] = {
        {ch('a'), 'a'}, {ch(13), 500}, {ch(10), 10}, {ch(8), 8}, {ch(127), 8}, {ch(9), 9},
        {ch(3), 3}, {ch(0), 503}, {ch(U'й'), 0xA9}, {ch(U'Ё'), 0xF0}, {ch(U'░'), 176},
        {ch(U'€'), -1}, {ch(U'é'), -1},
        {ch(U'☺'), -1},   // a PC glyph of a control byte must not type that byte
        {ch(U'♪'), -1},
        {fn(KEY_UP), 572}, {fn(KEY_DOWN), 580}, {fn(KEY_LEFT), 575}, {fn(KEY_RIGHT), 577},
        {fn(KEY_HOME), 571}, {fn(KEY_END), 579}, {fn(KEY_PPAGE), 573}, {fn(KEY_NPAGE), 581},
        {fn(KEY_IC), 582}, {fn(KEY_DC), 583}, {fn(KEY_BTAB), 515}, {fn(KEY_ENTER), 500},
        {fn(KEY_BACKSPACE), 8}, {fn(KEY_F(1)), 559}, {fn(KEY_F(10)), 568},
        {fn(KEY_MOUSE), -1}, {fn(KEY_MAX + 7), -1},
    };
    for (auto& c : cases) EXPECT_EQ(kbd_code(c.e.fn, c.e.code), c.code) << c.e.code;
}

TEST(KbdAlt, SamePhysicalKeyInBothLayouts) {
    struct {
        char32_t c;
        int code;
    } cases[] = {
        {U'x', 545}, {U'X', 545}, {U'ч', 545}, {U'Ч', 545}, {U'q', 516}, {U'Й', 516},
        {U'p', 525}, {U'з', 525}, {U'a', 530}, {U'ф', 530}, {U'l', 538}, {U'Д', 538},
        {U'z', 544}, {U'я', 544}, {U'm', 550}, {U'ь', 550}, {U'б', 551}, {U'ю', 552},
        {U'х', 526}, {U'ж', 539}, {U'1', -1}, {U' ', -1}, {U'\r', -1},
    };
    for (auto& c : cases) EXPECT_EQ(kbd_alt(c.c), c.code) << static_cast<unsigned>(c.c);
}

TEST(KbdDecode, EscDelaySeparatesAltFromTwoKeys) {
    struct {
        const char* what;
        std::vector<kbd_event> evs;
        std::vector<int> codes;
    } cases[] = {
        {"Esc x together", {ch(27, 0), ch('x', 0)}, {545}},
        {"Esc x within", {ch(27, 0), ch('x', 10)}, {545}},
        {"Esc x at the limit", {ch(27, 0), ch('x', 25)}, {545}},
        {"Esc x just late", {ch(27, 0), ch('x', 26)}, {501, 'x'}},
        {"Esc x late", {ch(27, 0), ch('x', 300)}, {501, 'x'}},
        {"Esc ч", {ch(27, 0), ch(U'ч', 0)}, {545}},
        {"Esc Ч", {ch(27, 5), ch(U'Ч', 9)}, {545}},
        {"lone Esc", {ch(27, 0)}, {501}},
        {"Esc Esc", {ch(27, 0), ch(27, 3)}, {501, 501}},
        {"Esc Up", {ch(27, 0), fn(KEY_UP, 0)}, {501, 572}},
        {"Esc Enter", {ch(27, 0), ch(13, 0)}, {501, 500}},
        {"Esc digit", {ch(27, 0), ch('1', 0)}, {501, '1'}},
        {"late Esc, then Alt+X", {ch(27, 0), ch(27, 100), ch('x', 101)}, {501, 545}},
    };
    for (auto& c : cases) EXPECT_EQ(decode(c.evs), c.codes) << c.what;
}

TEST(KbdDecode, HeldEscEndsAtItsDeadline) {
    kbd_state s;
    s.delay = 25;
    EXPECT_EQ(kbd_deadline(s), -1);
    kbd_put(s, ch(27, 100));
    EXPECT_EQ(kbd_take(s), -1);   // not yet known what it begins
    EXPECT_EQ(kbd_deadline(s), 126);
    kbd_tick(s, 125);
    EXPECT_EQ(kbd_take(s), -1);
    kbd_tick(s, 126);
    EXPECT_EQ(kbd_take(s), 501);
    EXPECT_EQ(kbd_deadline(s), -1);
}

TEST(KbdDecode, EscapeSequencesCursesPassesThrough) {
    struct {
        const char* what;
        std::vector<kbd_event> evs;
        std::vector<int> codes;
    } cases[] = {
        {"CSI A", text(U"\x1b[A"), {572}},
        {"CSI D", text(U"\x1b[D"), {575}},
        {"CSI 1~ Home", text(U"\x1b[1~"), {571}},
        {"CSI 4~ End", text(U"\x1b[4~"), {579}},
        {"CSI 3~ Del", text(U"\x1b[3~"), {583}},
        {"CSI 6~ PgDn", text(U"\x1b[6~"), {581}},
        {"CSI 21~ F10", text(U"\x1b[21~"), {568}},
        {"CSI Z", text(U"\x1b[Z"), {515}},
        {"SS3 P F1", text(U"\x1bOP"), {559}},
        {"SS3 H Home", text(U"\x1bOH"), {571}},
        {"SS3 keypad digit", text(U"\x1bOq"), {'1'}},
        {"modified key dropped whole", text(U"\x1b[1;5Da"), {'a'}},
        {"unknown sequence dropped", text(U"\x1b[200~z"), {'z'}},
        {"Alt+[ alone", text(U"\x1b["), {526}},
        {"Alt+O alone", text(U"\x1bO"), {524}},
        {"Alt+[ then a letter", {ch(27, 0), ch('[', 0), ch(U'й', 0)}, {526, 0xA9}},
        {"Alt+[ then a late A", {ch(27, 0), ch('[', 0), ch('A', 100)}, {526, 'A'}},
        {"Alt+O then Up", {ch(27, 0), ch('O', 0), fn(KEY_UP, 0)}, {524, 572}},
        {"sequence stalls", {ch(27, 0), ch('[', 0), ch('1', 0), ch('A', 100)}, {'A'}},
        {"overlong sequence", text(U"\x1b[11111111111111111111111111~b"), {'b'}},
    };
    for (auto& c : cases) EXPECT_EQ(decode(c.evs), c.codes) << c.what;
}

// Every final and every ~ number the decoder knows, in both escape forms, each with the
// key code it must give; a wrong entry in the decoder's tables shows as one row here.
TEST(KbdDecode, EveryKnownSequence) {
    struct {
        const char32_t* seq;
        int code;   // -1: dropped (the 'z' after it is all that comes out)
    } cases[] = {
        // CSI cursor finals, bare and with the parameter 1
        {U"\x1b[A", 572}, {U"\x1b[B", 580}, {U"\x1b[C", 577}, {U"\x1b[D", 575},
        {U"\x1b[H", 571}, {U"\x1b[F", 579}, {U"\x1b[1A", 572}, {U"\x1b[1F", 579},
        {U"\x1b[2A", -1}, {U"\x1b[E", -1}, {U"\x1b[1Z", 515},
        // CSI n ~
        {U"\x1b[1~", 571}, {U"\x1b[2~", 582}, {U"\x1b[3~", 583}, {U"\x1b[4~", 579},
        {U"\x1b[5~", 573}, {U"\x1b[6~", 581}, {U"\x1b[7~", 571}, {U"\x1b[8~", 579},
        {U"\x1b[9~", -1}, {U"\x1b[10~", -1},
        {U"\x1b[11~", 559}, {U"\x1b[12~", 560}, {U"\x1b[13~", 561}, {U"\x1b[14~", 562},
        {U"\x1b[15~", 563}, {U"\x1b[16~", -1}, {U"\x1b[17~", 564}, {U"\x1b[18~", 565},
        {U"\x1b[19~", 566}, {U"\x1b[20~", 567}, {U"\x1b[21~", 568}, {U"\x1b[22~", -1},
        {U"\x1b[23~", 633}, {U"\x1b[24~", 634}, {U"\x1b[25~", -1}, {U"\x1b[~", -1},
        // SS3: cursor keys, F1-F4, the application keypad
        {U"\x1bOA", 572}, {U"\x1bOB", 580}, {U"\x1bOC", 577}, {U"\x1bOD", 575},
        {U"\x1bOH", 571}, {U"\x1bOF", 579},
        {U"\x1bOP", 559}, {U"\x1bOQ", 560}, {U"\x1bOR", 561}, {U"\x1bOS", 562},
        {U"\x1bOM", 500}, {U"\x1bOj", '*'}, {U"\x1bOk", '+'}, {U"\x1bOl", ','},
        {U"\x1bOm", '-'}, {U"\x1bOn", '.'}, {U"\x1bOo", '/'}, {U"\x1bOX", '='},
        {U"\x1bOp", '0'}, {U"\x1bOt", '4'}, {U"\x1bOy", '9'}, {U"\x1bOz", -1},
        {U"\x1bOT", -1}, {U"\x1bOE", -1},
    };
    for (auto& c : cases) {
        std::u32string in = std::u32string(c.seq) + U"z";
        std::vector<int> want = c.code < 0 ? std::vector<int>{'z'} : std::vector<int>{c.code, 'z'};
        std::string shown;
        for (char32_t u : std::u32string(c.seq).substr(1)) shown.push_back(static_cast<char>(u));
        EXPECT_EQ(decode(text(in.c_str())), want) << "Esc " << shown;
    }
}

TEST(KbdDecode, BurstKeptWholeAndInOrder) {
    std::vector<kbd_event> evs = text(U"ab\rПр\x1bx\tz\x7f");
    evs.insert(evs.begin() + 3, fn(KEY_DOWN, 0));
    EXPECT_EQ(decode(evs), (std::vector<int>{'a', 'b', 500, 580, 0x8F, 0xE0, 545, 9, 'z', 8}));
    // A long burst: nothing lost when codes are taken as they come.
    std::vector<kbd_event> many;
    std::vector<int> want;
    for (int i = 0; i < 500; ++i) {
        many.push_back(ch(static_cast<unsigned>('a' + i % 26), 0));
        want.push_back('a' + i % 26);
    }
    EXPECT_EQ(decode(many), want);
}
