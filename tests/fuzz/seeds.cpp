// The fuzz targets' seed corpora, written as files under DIR/TARGET/NAME (`fuzz_seeds
// tests/fuzz/seeds` rewrites the committed ones): key streams of the end-to-end scenarios,
// terminal input of every form the decoder reads, edge and point files, value strings and
// library files, each with the edge cases that matter.
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/platform.h"
#include "tests/support/keymix.h"

namespace {
// The root every seed path starts from. main() sets it before it calls the five writers, and they
// pass only a target and a name to put(), so nothing may be written before that assignment.
std::string out_dir;

// Names must be unique within a target: a second put() with the same pair replaces the first file.
// Files of other names already in the directory stay, so a renamed seed leaves its old file
// behind.
void put(const std::string& target, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(out_dir + "/" + target);
    // Binary mode matters because the seeds hold CR, LF and control bytes that must reach the
    // target unchanged.
    std::ofstream f(out_dir + "/" + target + "/" + name, std::ios::binary | std::ios::trunc);
    // Written by length and not as a C string, since the term and calc seeds have zero bytes
    // inside them.
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keys as the key fuzzer reads them (keymix_decode): a table key as its index, any other
// code as 0xF0 and two bytes. The first byte chooses the library and the arguments.
std::string keybytes(int start, const std::vector<int>& keys) {
    // The index is written as one byte, so the table has to stay shorter than 0xF0 entries, or an
    // index would look like the escape mark. Reordering the table changes the meaning of seeds
    // already written; they must then be generated again.
    const std::vector<keyweight>& t = keymix_table();
    std::string s(1, static_cast<char>(start));
    for (int k : keys) {
        std::size_t i = 0;
        while (i < t.size() && t[i].key != k) ++i;
        if (i < t.size()) {
            s += static_cast<char>(i);
        } else {
            // High byte first: a code of 600 that is not in the table becomes F0 02 58. Two bytes
            // carry only codes up to 0xFFFF.
            s += static_cast<char>(0xF0);
            s += static_cast<char>(k >> 8);
            s += static_cast<char>(k & 0xFF);
        }
    }
    return s;
}

// The left side is taken by value, so chains such as defaults + k{...} + point build a new stream
// and leave the shared pieces unchanged. A bare braced list cannot be an operand, hence the k{...}
// around them.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void keys() {
    using k = std::vector<int>;
    // The hot letters: Запись, Библиотека, Аргументы, Результаты, Все данные / Вычисления,
    // Схема, Описания, Текст, входные Данные, Граф (its key u).
    const int zap = keymix_cp("З"), lib = keymix_cp("Б"), arg = keymix_cp("А"), res = keymix_cp("Р");
    const int vse = keymix_cp("В"), sch = keymix_cp("С"), opi = keymix_cp("О"), txt = keymix_cp("Т");
    const int dan = keymix_cp("Д"), gra = 'u';
    // Two Enters open the form with its built-in values, Esc leaves it and the last Enter leads to
    // the calculation menu. A further Enter there starts the calculation, which is why point
    // follows it; a further Esc goes back to the main menu, where the hot letters work.
    const k defaults = {k_enter, k_enter, k_esc, k_enter};
    const k point = {'5', k_tab, '7', k_enter};
    // start packs two choices: 3 is library kind 3 with arguments choice 0, while 15 is kind 0
    // with choice 3 and 10 is kind 0 with choice 2.
    struct {
        const char* name;
        int start;   // library kind + 5 * arguments choice (robust::library; 0 silent two args)
        k keys;
    } s[] = {
        {"e2e-defaults-calc-point", 0, defaults + k{k_enter} + point + k{k_esc, k_esc}},
        {"e2e-import-store", 0, {k_enter, k_down, k_enter, k_enter, k_enter}},
        {"e2e-import-esc-description", 0, {k_enter, k_down, k_enter, k_enter, k_esc}},
        {"e2e-export-res", 0, defaults + k{k_esc, zap, arg, k_enter}},
        {"e2e-export-all", 0, defaults + k{k_enter} + point + k{k_esc, k_esc, zap, vse, k_enter}},
        {"e2e-results", 0, defaults + k{k_enter} + point + k{k_esc, k_esc, zap, res, k_enter}},
        {"e2e-store-library", 0, defaults + k{k_esc, zap, lib, 'x', k_enter}},
        {"e2e-graph", 0, defaults + k{k_esc, zap, gra, k_enter}},
        {"e2e-picture", 0, defaults + k{k_enter} + point + k{k_esc, k_esc, zap, sch, k_enter}},
        {"e2e-view", 0, defaults + k{k_esc, vse, sch, k_home, '+', '+', k_right, k_enter, k_shtab, k_tab, '-', k_esc}},
        {"e2e-text-view", 0, defaults + k{k_esc, vse, txt, k_pgdn, k_end, k_home, k_esc}},
        {"e2e-help", 0, {k_right, k_right, k_right, k_enter, k_down, k_enter, k_esc, opi, k_esc}},
        {"e2e-delete-set", 1, {k_enter, k_down, k_del, k_left, k_enter, k_down, k_del, k_enter}},
        {"e2e-load-set", 1, k{k_enter, k_down, k_enter, k_esc, k_enter, k_enter} + point},
        {"e2e-long-list", 2, {k_enter, k_pgdn, k_pgdn, k_end, k_enter, k_esc, k_enter}},
        {"e2e-damaged", 3, {k_enter, k_enter, k_down, k_enter, k_enter, k_down, k_down, k_enter}},
        {"e2e-odd", 4, {k_enter, k_enter, k_down, k_down, k_enter}},
        {"e2e-exit-question", 0, {k_esc, k_enter}},
        {"e2e-alt-x-in-form", 0, {k_enter, k_enter, '1', k_altx}},
        {"e2e-password", 15, {k_enter, k_esc, k_enter}},
        {"e2e-sound", 10, {'x', k_enter, k_enter, k_esc, k_enter, k_esc, k_enter}},
        {"e2e-form-edit", 0, {k_enter, k_enter, k_tab, '9', '9', k_del, k_bs, k_shtab, k_home, k_end, k_pgdn, k_pgup,
                              k_esc, k_left, k_enter}},
        {"e2e-count-grows", 0, {k_enter, k_enter, k_del, '6', k_tab, k_esc, k_enter, k_enter, k_enter}},
        {"e2e-name-del-then-letter", 0, defaults + k{k_esc, zap, arg, k_end, k_del, 'x', k_enter}},
        {"e2e-refused-character", 0, defaults + k{k_esc, zap, arg, 'a', key_refused, 'b', k_enter}},
        {"e2e-mouse", 0, {mouse_code(0, 0, 20), mouse_code(0, 2, 3), k_esc, mouse_code(1, 5, 5), k_enter}},
        {"e2e-describe", 0, {dan, k_right, k_enter, k_esc, k_right, k_enter, k_down, k_enter, k_esc}},
    };
    for (auto& c : s) put("keys", c.name, keybytes(c.start, c.keys));
}

// Terminal input as the term target reads it: a mode byte (bit 0: bytes, the ASCII
// locale), then op bytes; op 0x00 a byte or small character, 0x08 a 16-bit character,
// 0x10 a curses key code, 0x18 time passing.
void term() {
    // Gives each byte its own op 0x00, so "x" becomes 00 78. The op's top three bits are zero, so
    // no time passes between the bytes and an escape sequence arrives in one piece.
    auto chars = [](const std::string& bytes) {
        std::string s;
        for (unsigned char b : bytes) {
            s += '\0';
            s += static_cast<char>(b);
        }
        return s;
    };
    // The op is followed by the high byte and then the low one: U+0436 becomes 08 04 36. Only 16
    // bits are kept, enough for the characters used here.
    auto wide = [](char32_t c) {
        std::string s;
        s += '\x08';
        s += static_cast<char>((c >> 8) & 0xFF);
        s += static_cast<char>(c & 0xFF);
        return s;
    };
    put("term", "mode-report-off", "\x00" + chars("\033[?1036;2$y") + wide(U'ø') + wide(U'é') + chars("x"));
    put("term", "mode-report-on", std::string(1, '\0') + chars("\033[?1036;1$y") + wide(U'ø'));
    // Of these only ж and ° have a CP866 form. The byte of ° there is F8, the same number as the
    // code point of ø, so the seed tells a converted character from a raw code.
    put("term", "letters-without-report", std::string(1, '\0') + wide(U'ø') + wide(U'Ø') + wide(U'é') + wide(U'ж') +
                                              wide(0x0627) + wide(U'°'));
    // The literal is split before b because b is a hex digit and would be read as part of \xA7.
    // The characters take two, two, two and three bytes in UTF-8.
    put("term", "ascii-utf8-bytes", "\x01" + chars("a\xD8\xA7" "b\xC3\xB8\xD0\xB0\xE2\x82\xAC"));
    // Each character lacks its last byte and is cut in a different way: by a plain letter, by an
    // escape sequence and by the end of the input.
    put("term", "ascii-cut-characters", "\x01" + chars("\xE2\x82x\xC3\033[B\xF0\x9F\x98"));
    // F8 and E1 are x and a with the high bit set, as a terminal may send Alt in eight bits; the
    // C3 B8 after them is a whole UTF-8 character.
    put("term", "ascii-meta", "\x01" + chars("\033[?1036;4$y\xF8\xE1\xC3\xB8"));
    // The lone Esc before the mouse report checks that an Esc followed at once by another sequence
    // is kept apart from it.
    put("term", "escapes", std::string(1, '\0') + chars("\033x\033[A\033OP\033[1;5H\033[15~\033[Z\033\033[<0;10;5M"));
    // The byte after op 0x10 is added to octal 0400, so 03, 02 and 04 give the curses codes for
    // Up, Down and Left. Op 0x18 takes no byte after it.
    put("term", "keys", std::string(1, '\0') + "\x10\x03\x10\x02\x10\x04\x18\x00" + chars("\r\x7f\t"));
}

// Accepted and refused files are mixed on purpose, many of them just past a limit: an edge file
// may declare 1 to 999 edges with coordinates 0 to 9999, hence the count of 1000 and the value
// 99999.
void edges() {
    struct {
        const char* name;
        std::string bytes;
    } s[] = {
        {"plain", "1 2 3 4\n5 6 7 8\n"},
        {"count-line", "2\n0 0 10 10\n0 10 10 0\n"},
        {"comments-commas-crlf", "# two edges\r\n2\r\n0, 0, 10, 10\r\n0 10 10 0 # back\r\n"},
        {"bom-tabs", "\xEF\xBB\xBF" "1\t2\t3\t4\n"},
        {"no-last-newline", "1 2 3 4"},
        {"count-too-many", "3\n1 2 3 4\n"},
        {"count-one-more", "3\n1 2 3 4\n5 6 7 8\n"},
        {"count-fewer", "1\n1 2 3 4\n5 6 7 8\n"},
        {"count-zero", "0\n"},
        {"count-1000", "1000\n1 2 3 4\n"},
        {"three-values", "1 2 3\n"},
        {"empty-value", "1,,3,4\n"},
        {"sign-and-range", "-1 +2 3 99999\n"},
        {"letters", "x y z w\n"},
        {"only-comment", "# nothing\n"},
        {"empty", ""},
        {"points", "5 7\n-3 4\n"},
        {"long-line", "1 2 3 4 " + std::string(300, '0') + "\n"},
        {"overflow", "99999999999999999999 1 2 3\n"},
    };
    for (auto& c : s) put("edges", c.name, c.bytes);
    // The largest count allowed, with exactly as many edges after it.
    std::string big = "999\n";
    // Vertical edges ten apart, each one longer than the last: the first is 0 0 0 1, the final one
    // 9980 0 9980 999. No two meet.
    for (int i = 0; i < 999; ++i)
        big += std::to_string(i * 10 % 9999) + " 0 " + std::to_string(i * 10 % 9999) + " " + std::to_string(i + 1) + "\n";
    put("edges", "count-999", big);
}

// A value string: values separated by 0x01, the count first.
std::string vals(const std::vector<int>& v) {
    // The mark follows every value, the last one too: {4, 10} gives 4, 01, 10, 01. An empty vector
    // gives an empty string.
    std::string s;
    for (int x : v) s += std::to_string(x) + '\x01';
    return s;
}

void values() {
    // The count 4, then four edges of x1 y1 x2 y2, 17 values in all.
    const std::vector<int> example = {4, 10, 20, 30, 20, 10, 0, 10, 20, 30, 0, 30, 20, 10, 0, 30, 20};
    std::vector<int> more = example;
    more.insert(more.end(), {1, 2, 3, 4});   // more values than the count says
    // Cuts into the middle of an edge: the count still says 4, but the fourth edge keeps only its
    // first coordinate.
    std::vector<int> fewer(example.begin(), example.end() - 3);
    std::vector<int> big = {999};
    // Appends 999 vertical edges from y 0 up to 9999 - i, so the last runs from 9980 0 to 9980
    // 9001 and every value stays within the form's range.
    for (int i = 0; i < 999; ++i) big.insert(big.end(), {i * 10, 0, i * 10, 9999 - i});
    struct {
        const char* name;
        std::string v;
    } s[] = {
        {"example", vals(example)},
        {"more-values-than-count", vals(more)},
        {"fewer-values-than-count", vals(fewer)},
        {"count-999", vals(big)},
        {"empty-values", "4\x01\x01\x01\x01"},
        {"overflow", "2\x01" "99999999999\x01-5\x01 7\x01\t8\x01"},
    };
    for (auto& c : s) {
        put("form", c.name, c.v);
        // The zero byte can mark the end of the values because none of the strings above contains
        // one.
        put("calc", c.name, c.v + std::string(1, '\0') + "\x05\x07\x0a\x14\x1e\x00");
    }
}

void library() {
    const std::string example = vals({4, 10, 20, 30, 20, 10, 0, 10, 20, 30, 0, 30, 20, 10, 0, 30, 20});
    // Eight characters and 22 blanks make 30, the width to which the index pads a description.
    std::string d30 = "d_s_2.d1" + std::string(22, ' ');
    put("lib", "one-set", "1\n1 " + d30 + "\n@@" + example + "\n");
    put("lib", "crlf", "2\r\n1 one\r\n2 two\r\n@@" + example + "\r\n@@" + example + "\r\n");
    // The second record holds only "!" and no values, between two good ones, so the third set must
    // still be found.
    put("lib", "missing-middle", "3\n1 a\n2 b\n3 c\n@@" + example + "\n@@!@@" + example + "\n");
    put("lib", "no-description", "1\n1\n@@" + example + "\n");
    put("lib", "data-without-separator", "1\n1 x\n@@12345\n");
    // Nine sets are declared, but one description and one record follow.
    put("lib", "count-past", "9\n1 x\n@@" + example + "\n");
    put("lib", "numbers-out-of-order", "2\n2 b\n1 a\n@@" + example + "\n@@" + example + "\n");
}
}  // namespace

int main(int argc, char** argv) {
    // Checked before anything is created, so a wrong call writes no files.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    out_dir = argv[1];
    // The writers do not depend on each other and fill separate target directories, so their order
    // is free; values() fills two, form and calc.
    keys();
    term();
    edges();
    values();
    library();
    return 0;
}
