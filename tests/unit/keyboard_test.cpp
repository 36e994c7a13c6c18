// Terminal input decoding: single keys, Alt by physical key, the Esc delay, escape
// sequences that curses passes through, bursts of keys, and mouse reports.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/platform.h"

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
        {ch(U'€'), key_refused}, {ch(U'é'), key_refused}, {ch(U'ø'), key_refused},
        {ch(U'☺'), key_refused},   // a PC glyph of a control byte must not type that byte
        {ch(U'♪'), key_refused},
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

namespace {
// Feeds the events to a decoder in the given modes; the codes, as decode() gives them.
std::vector<int> decode_in(kbd_state s, const std::vector<kbd_event>& evs) {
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

std::vector<kbd_event> said(const std::string& bytes, long at = 0) {
    std::vector<kbd_event> v;
    for (unsigned char b : bytes) v.push_back(ch(b, at));
    return v;
}

std::vector<kbd_event> operator+(std::vector<kbd_event> a, const std::vector<kbd_event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The terminal's answer to "is mode 1036 set?" (DECRQM), as it arrives among the keys.
std::vector<kbd_event> report(char value, long at = 0) { return said(std::string("\033[?1036;") + value + "$y", at); }
}  // namespace

// A letter the user types is never a key: without word from the terminal that it sends
// Alt as the key's code plus 128, every character of the two ranges xterm's eight-bit
// form would use ("ø" is Alt+x there) is a typed character, and none of them has a CP866
// form, so each is refused aloud, never taken for Alt+X or lost.
TEST(KbdAlt, NoLetterIsAltByDefault) {
    for (char32_t u = 0xC0; u <= 0xFF; ++u) {
        kbd_state s;
        EXPECT_EQ(decode_in(s, {ch(u)}), std::vector<int>{cp866::from_unicode(u) >= 0 ? cp866::from_unicode(u) : key_refused})
            << static_cast<unsigned>(u);
    }
    kbd_state s;
    EXPECT_EQ(decode_in(s, text(U"søren")), (std::vector<int>{'s', key_refused, 'r', 'e', 'n'}));
    EXPECT_EQ(decode_in(s, report('0') + text(U"ø")), std::vector<int>{key_refused}) << "mode not known";
    EXPECT_EQ(decode_in(s, report('1') + text(U"ø")), std::vector<int>{key_refused}) << "mode set";
}

// Where the terminal says mode 1036 stays off (reset, or permanently reset), it sends Alt
// + a Latin letter as the letter's code plus 128, and only then those characters are Alt;
// the neighbours of the two letter ranges stay characters, and a later report of the mode
// set takes the form back.
TEST(KbdAlt, EightBitFormWhereTheTerminalSaysItSendsIt) {
    struct {
        std::vector<kbd_event> in;
        std::vector<int> out;
    } cases[] = {
        {report('2') + std::vector{ch(U'ø')}, {545}},   // Alt+x
        {report('4') + std::vector{ch(U'Ø')}, {545}},   // Alt+X, the mode permanently off
        {report('2') + std::vector{ch(U'á'), ch(U'Á'), ch(U'ú'), ch(U'î'), ch(U'ñ')}, {530, 530, 544, 549, 516}},
        // @ [ ` {: no letter key, and no code page 866 form either: refused, not lost
        {report('2') + std::vector{ch(U'À'), ch(U'Û'), ch(U'à'), ch(U'û')}, {key_refused, key_refused, key_refused, key_refused}},
        {report('2') + std::vector{ch(U'°')}, {0xF8}},   // Alt+0 would be the degree sign: typed as it
        {report('2') + std::vector{ch(27, 100), ch(U'ø', 105)}, {501, 545}},   // Esc, then the eight-bit Alt+x
        {report('2') + report('1') + std::vector{ch(U'ø')}, {key_refused}},
        // other modes' answers say nothing of this one
        {said("\033[?1035;2$y\033[?10366;2$y") + std::vector{ch(U'ø')}, {key_refused}},
    };
    for (auto& c : cases) EXPECT_EQ(decode(c.in), c.out) << c.in.back().code;
    kbd_state s;
    kbd_state after = s;
    for (const kbd_event& e : report('2')) kbd_put(after, e);
    ASSERT_TRUE(after.meta8);
    for (char32_t u = 0xC1; u <= 0xFA; ++u) {
        if (u > 0xDA && u < 0xE1) continue;
        EXPECT_EQ(cp866::from_unicode(u), -1) << static_cast<unsigned>(u);
        EXPECT_EQ(decode_in(after, {ch(u)}), std::vector<int>{kbd_alt(u - 0x80)}) << static_cast<unsigned>(u);
        EXPECT_EQ(decode_in(s, {ch(u)}), std::vector<int>{key_refused}) << static_cast<unsigned>(u);
    }
}

// In plain ASCII the events are bytes: a byte above 127 is no character of the locale. The
// bytes of one UTF-8 character typed all the same are one refused key (one bell, one note),
// never a key of their own: not the Alt+X that the lead byte of "ø" or of an Arabic letter
// would be in the eight-bit form, and not the degree sign that a byte B0 would be.
TEST(KbdDecode, BytesOfAUtf8CharacterInAsciiAreOneRefusal) {
    kbd_state bytes;
    bytes.bytes = true;
    kbd_state meta = bytes;
    for (const kbd_event& e : report('2')) kbd_put(meta, e);
    ASSERT_TRUE(meta.meta8);
    struct {
        const char* what;
        std::string in;
        std::vector<int> out, meta_out;   // without, and with the eight-bit form
    } cases[] = {
        {"Arabic alef (D8 A7)", "a\xD8\xA7" "b", {'a', key_refused, 'b'}, {'a', key_refused, 'b'}},
        {"ø (C3 B8)", "\xC3\xB8", {key_refused}, {key_refused}},
        {"а (D0 B0): no degree sign", "\xD0\xB0", {key_refused}, {key_refused}},
        {"€ (E2 82 AC)", "\xE2\x82\xAC", {key_refused}, {key_refused}},
        {"😀 (F0 9F 98 80)", "\xF0\x9F\x98\x80", {key_refused}, {key_refused}},
        {"two letters", "\xD0\x9F\xD0\xB0", {key_refused, key_refused}, {key_refused, key_refused}},
        {"a lone continuation byte", "\xB0", {key_refused}, {key_refused}},
        {"a character cut short by a letter", "\xE2\x82x", {key_refused, 'x'}, {key_refused, 'x'}},
        {"a lone eight-bit Alt+x (F8)", "\xF8", {key_refused}, {545}},
        {"a lone eight-bit Alt+a (E1), nothing after it", "\xE1", {key_refused}, {530}},
        {"Esc Up after a lead byte alone", "\xC3\x1b[B", {key_refused, 580}, {546, 580}},   // Alt+C
    };
    for (auto& c : cases) {
        EXPECT_EQ(decode_in(bytes, said(c.in)), c.out) << c.what;
        EXPECT_EQ(decode_in(meta, said(c.in)), c.meta_out) << c.what << ", the eight-bit form on";
    }
    // The bytes of one character come together; one that waits past the Esc delay for its
    // next byte is a byte alone.
    EXPECT_EQ(decode_in(bytes, {ch(0xD0, 0), ch(0x9F, 2)}), std::vector<int>{key_refused});
    EXPECT_EQ(decode_in(bytes, {ch(0xD0, 0), ch(0x9F, 200)}), (std::vector<int>{key_refused, key_refused}));
    // Function keys and plain ASCII are untouched in byte mode.
    EXPECT_EQ(decode_in(bytes, {fn(KEY_DOWN), ch('q'), fn(KEY_UP)}), (std::vector<int>{580, 'q', 572}));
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
        {"modified key dropped whole", text(U"\x1b[1;3Da"), {'a'}},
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

namespace {
// One mouse report in one of the three forms xterm and its kin send, as the events curses
// passes through: X10 Esc [ M b+32 x+32 y+32, SGR Esc [ < b ; x ; y M (m: release),
// urxvt Esc [ b+32 ; x ; y M. Column x and row y count from 1.
enum form { x10, sgr, urxvt };
std::vector<kbd_event> report(form f, int b, int col, int row, bool press = true) {
    std::vector<kbd_event> v = text(U"\x1b[");
    auto num = [&v](int n) {
        for (char c : std::to_string(n)) v.push_back(ch(static_cast<unsigned>(c)));
    };
    if (f == x10) {
        v.push_back(ch('M'));
        for (int n : {b + (press ? 0 : 3) + 32, col + 32, row + 32}) v.push_back(ch(static_cast<unsigned>(n)));
    } else {
        if (f == sgr) v.push_back(ch('<'));
        num(f == sgr ? b : b + (press ? 0 : 3) + 32);
        v.push_back(ch(';'));
        num(col);
        v.push_back(ch(';'));
        num(row);
        v.push_back(ch(f == sgr && !press ? 'm' : 'M'));
    }
    return v;
}

std::string shown_codes(const std::vector<int>& codes) {
    std::string s;
    for (int c : codes) {
        if (!s.empty()) s += " ";
        if (is_mouse(c)) {
            mouse_at m = mouse_of(c);
            static const char* const kinds[] = {"click", "up", "down", "drag", "release", "move"};
            s += std::string(kinds[m.kind]) + "@" + std::to_string(m.x) + "," + std::to_string(m.y);
        } else {
            s += std::to_string(c);
        }
    }
    return s;
}
}  // namespace

// Every form, every button and wheel direction, modifiers, motion and releases, at the
// page's corners, beyond it and far beyond it; each report fed one event at a time and
// followed by a key, so that a report cut short, overrun or leaking a byte shows.
TEST(KbdDecode, MouseReportsInEveryForm) {
    struct {
        const char* what;
        int b, col, row;
        bool press;
        const char* decoded;   // with the key 'a' (97) that follows
    } cases[] = {
        {"left press, first cell", 0, 1, 1, true, "click@0,0 97"},
        {"left press, last cell", 0, 80, 25, true, "click@24,79 97"},
        {"left press, mid page", 0, 62, 1, true, "click@0,61 97"},
        {"left press beyond the page", 0, 150, 60, true, "click@24,79 97"},
        {"left press at 222", 0, 222, 222, true, "click@24,79 97"},
        {"left release", 0, 10, 5, false, "97"},
        {"middle press", 1, 10, 5, true, "97"},
        {"right press", 2, 10, 5, true, "97"},
        {"wheel up", 64, 30, 12, true, "up@11,29 97"},
        {"wheel down", 65, 30, 12, true, "down@11,29 97"},
        {"wheel left", 66, 30, 12, true, "97"},
        {"wheel right", 67, 30, 12, true, "97"},
        {"shift click", 4, 3, 4, true, "click@3,2 97"},
        {"ctrl click", 16, 3, 4, true, "click@3,2 97"},
        {"meta wheel down", 8 + 65, 3, 4, true, "down@3,2 97"},
        {"drag with the left button", 32, 3, 4, true, "97"},
        {"motion without a button", 35, 3, 4, true, "97"},
        {"button 8", 128, 3, 4, true, "97"},
    };
    for (form f : {x10, sgr, urxvt})
        for (auto& c : cases) {
            std::vector<kbd_event> evs = report(f, c.b, c.col, c.row, c.press);
            evs.push_back(ch('a'));
            EXPECT_EQ(shown_codes(decode(evs)), c.decoded) << c.what << " form " << f;
        }
    // Coordinates only the SGR and urxvt forms can carry, and the X10 form's UTF-8
    // extension, which sends the large values as characters.
    for (form f : {sgr, urxvt}) EXPECT_EQ(shown_codes(decode(report(f, 0, 1023, 1023))), "click@24,79") << f;
    EXPECT_EQ(shown_codes(decode(report(x10, 64, 1023, 2))), "up@1,79");
}

// What a screen follows of the mouse (a picture with drags, an editing that follows the
// pointer): the first button's drags and release, the pointer's moves; each only from its
// level on, other buttons' releases never, and nothing of it where nothing is followed.
TEST(KbdDecode, DragsReleasesAndMovesWhereFollowed) {
    struct {
        const char* what;
        int b, col, row;
        bool press;
        const char* decoded[3];   // following none, drags, moves; with the key 'a' after it
    } cases[] = {
        {"left press", 0, 10, 5, true, {"click@4,9 97", "click@4,9 97", "click@4,9 97"}},
        {"drag with the left button", 32, 11, 6, true, {"97", "drag@5,10 97", "drag@5,10 97"}},
        {"ctrl drag", 32 + 16, 11, 6, true, {"97", "drag@5,10 97", "drag@5,10 97"}},
        {"left release", 0, 12, 7, false, {"97", "release@6,11 97", "release@6,11 97"}},
        {"release beyond the page", 0, 120, 40, false, {"97", "release@24,79 97", "release@24,79 97"}},
        {"motion without a button", 35, 13, 8, true, {"97", "97", "move@7,12 97"}},
        {"drag with the right button", 34, 13, 8, true, {"97", "97", "97"}},
        {"wheel up", 64, 30, 12, true, {"up@11,29 97", "up@11,29 97", "up@11,29 97"}},
    };
    for (int follow : {follow_none, follow_drags, follow_moves})
        for (form f : {x10, sgr, urxvt})
            for (auto& c : cases) {
                kbd_state s;
                s.follow = follow;
                std::vector<kbd_event> evs = report(f, c.b, c.col, c.row, c.press);
                evs.push_back(ch('a'));
                EXPECT_EQ(shown_codes(decode_in(s, evs)), c.decoded[follow]) << c.what << " form " << f << " follow " << follow;
            }
    // The SGR form names the button it releases: the middle one's release is nobody's.
    kbd_state s;
    s.follow = follow_moves;
    EXPECT_EQ(shown_codes(decode_in(s, report(sgr, 1, 3, 3, false))), "");
}

TEST(KbdDecode, MouseReportsCutOffOrMalformed) {
    struct {
        const char* what;
        std::vector<kbd_event> evs;
        const char* decoded;
    } cases[] = {
        {"SGR without its row", text(U"\x1b[<0;5Mz"), "122"},
        {"SGR with a fourth field", text(U"\x1b[<0;5;5;5Mz"), "122"},
        {"SGR ended early by a letter, the rest typed", text(U"\x1b[<0;x;5Mz"), "59 53 77 122"},
        {"SGR with a final other than M or m", text(U"\x1b[<0;5;5Hz"), "122"},
        {"SGR far too long", text(U"\x1b[<0;5;111111111111111111Mz"), "122"},
        {"urxvt with two fields", text(U"\x1b[32;5Mz"), "122"},
        {"X10 stopped by Enter", {ch(27), ch('['), ch('M'), ch(32), ch(13)}, "500"},
        {"X10 stopped by a function key", {ch(27), ch('['), ch('M'), fn(KEY_UP)}, "572"},
        {"X10 whose bytes stop coming", {ch(27, 0), ch('[', 0), ch('M', 0), ch(32, 0), ch('z', 200)}, "122"},
        {"two reports back to back", [] {
             auto v = report(sgr, 0, 2, 3);
             auto w = report(x10, 65, 4, 5);
             v.insert(v.end(), w.begin(), w.end());
             return v;
         }(), "click@2,1 down@4,3"},
    };
    for (auto& c : cases) EXPECT_EQ(shown_codes(decode(c.evs)), c.decoded) << c.what;
}

TEST(KbdDecode, CtrlHomeAndCtrlEnd) {
    struct {
        const char* what;
        std::vector<kbd_event> evs;
        std::vector<int> codes;
    } cases[] = {
        {"xterm Ctrl+Home", text(U"\x1b[1;5H"), {619}},
        {"xterm Ctrl+End", text(U"\x1b[1;5F"), {617}},
        {"rxvt Ctrl+Home", text(U"\x1b[7^"), {619}},
        {"rxvt Ctrl+End", text(U"\x1b[8^"), {617}},
        {"Shift+Home is no Ctrl+Home", text(U"\x1b[1;2Hz"), {'z'}},
        {"Shift+Up is dropped", text(U"\x1b[1;2Az"), {'z'}},
        {"Alt+Down is dropped", text(U"\x1b[1;3Bz"), {'z'}},
        // Ctrl with an arrow: 500 + its PC scan code, as the PC keyboard gives it.
        {"xterm Ctrl+Up", text(U"\x1b[1;5Az"), {641, 'z'}},
        {"xterm Ctrl+Down", text(U"\x1b[1;5B"), {645}},
        {"xterm Ctrl+Right", text(U"\x1b[1;5C"), {616}},
        {"xterm Ctrl+Left", text(U"\x1b[1;5D"), {615}},
        {"rxvt Ctrl+Up and Ctrl+Left", text(U"\x1bOa\x1bOd"), {641, 615}},
    };
    for (auto& c : cases) EXPECT_EQ(decode(c.evs), c.codes) << c.what;
    // Where curses knows the terminal's sequence, it hands over a code of its own, which
    // the decoder is told at the start.
    kbd_state s;
    s.ext[0][0] = KEY_MAX + 3;
    s.ext[0][1] = 619;
    kbd_put(s, fn(KEY_MAX + 3));
    kbd_put(s, fn(KEY_MAX + 4));
    kbd_put(s, fn(KEY_HOME));
    EXPECT_EQ(kbd_take(s), 619);
    EXPECT_EQ(kbd_take(s), 571) << "an unknown code gives nothing";
    EXPECT_EQ(kbd_take(s), -1);
}
