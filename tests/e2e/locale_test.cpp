// The locale the program meets: none at all (it takes a UTF-8 one and shows the texts),
// KOI8-R (its own bytes), and one whose characters have no Cyrillic (a line on stderr that
// names the setting, then substitutes). The locales are those make test generates.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/locales.h"
#include "tests/support/scenario.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using locale_test = tmux_test;

const char* const mainhead = "        Запись       входные Данные       Вычисления       Описания           ";
const char* const note1 = "Ввод исходных данных задачи ";

std::string koi8r(const char* utf8) {
    // The few letters and lines the test looks for, KOI8-R's own codes.
    std::string out;
    for (const char* p = utf8; *p;) {
        struct {
            const char* u;
            unsigned char k;
        } table[] = {{"З", 0xFA}, {"а", 0xC1}, {"п", 0xD0}, {"и", 0xC9}, {"с", 0xD3}, {"ь", 0xD8},
                     {"Д", 0xE4}, {"н", 0xCE}, {"ы", 0xD9}, {"е", 0xC5}, {"═", 0xA0}, {"╔", 0xA5}};
        bool found = false;
        for (auto& t : table) {
            std::size_t n = std::char_traits<char>::length(t.u);
            if (std::string(p, n) == t.u) {
                out.push_back(static_cast<char>(t.k));
                p += n;
                found = true;
                break;
            }
        }
        if (!found) out.push_back(*p++);
    }
    return out;
}
}  // namespace

TEST_F(locale_test, NoLocaleShowsTheTexts) {
    run = tmux_start("exec env -u LANG -u LC_ALL -u LC_CTYPE \"$ZOK\" 1 2 2>err");
    ASSERT_TRUE(tmux_wait_text(run, note1));
    EXPECT_EQ(tmux_row(run, 0), std::string(" ") + mainhead + " ");
    EXPECT_EQ(tmux_row(run, 1, 0, 19), "╔═════════  Данные  ");
    EXPECT_EQ(tmux_row(run, 9, 79, 79), "╝");
    EXPECT_EQ(get_file(run.dir + "/err"), "") << "nothing to complain about";
}

TEST_F(locale_test, Koi8rGetsItsOwnBytes) {
    NEEDS_LOCALE("ru_RU.KOI8-R");
    tmux_opts o;
    o.env = {"LANG=ru_RU.KOI8-R"};
    // The program starts once the pane's output is recorded.
    run = tmux_start("while [ ! -e go ]; do sleep 0.02; done; exec \"$ZOK\" 1 2 2>err", o);
    tmux_record(run);
    put_file(run.dir + "/go", "");
    std::string out;
    for (int t = 0; t < 5000 && out.find(koi8r("Данные")) == std::string::npos; t += 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        out = get_file(run.dir + "/output");
    }
    for (const char* w : {"Запись", "Данные", "╔═"})
        EXPECT_NE(out.find(koi8r(w)), std::string::npos) << w << " in KOI8-R";
    for (const char* w : {"Запись", "Данные", "═"})
        EXPECT_EQ(out.find(w), std::string::npos) << w << " in UTF-8 where KOI8-R is wanted";
    EXPECT_EQ(get_file(run.dir + "/err"), "");
}

TEST_F(locale_test, CharsetWithoutCyrillicSaysWhatToChange) {
    NEEDS_LOCALE("en_US.ISO-8859-1");
    tmux_opts o;
    o.env = {"LANG=en_US.ISO-8859-1"};
    run = tmux_start("exec \"$ZOK\" 1 2 2>err", o);
    ASSERT_TRUE(tmux_wait_text(run, "??????"));
    EXPECT_EQ(get_file(run.dir + "/err"),
              "zok: the character set ISO-8859-1 cannot show Russian texts; set LC_ALL (or LC_CTYPE, "
              "LANG) to a UTF-8, KOI8-R, CP1251 or CP866 locale\n");
    EXPECT_EQ(tmux_row(run, 1, 0, 1), "lq") << "frames from the terminal's line drawing";
}

// In plain ASCII (asked for by LC_ALL) the bytes of a Cyrillic letter typed all the same
// cannot be decoded: the letter is refused with a note, not lost without a word, and what
// is typed around it is kept.
TEST_F(locale_test, AsciiRefusesAUtf8LetterAloud) {
    tmux_opts o;
    o.env = {"LC_ALL=C"};
    run = tmux_start("exec \"$ZOK\" 1 2 2>err", o);
    ASSERT_TRUE(tmux_wait_text(run, "lqqqqqqqqq"));
    // The default data taken, the bar, "Запись" (its key p), "Аргументы" (f): the name.
    // Apart by more than the Esc delay, so that Esc and the letter after it are two keys.
    auto apart = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
    for (const char* k : {"Enter", "Enter", "Escape", "Enter", "Escape"}) {
        tmux_keys(run, {k});
        apart();
    }
    tmux_text(run, "p");
    apart();
    tmux_text(run, "f");
    ASSERT_TRUE(tmux_wait_text(run, ".res :"));
    const std::string note = "???? ?????? ?? ????????: ??? ??? ? ????????? ?????????";
    EXPECT_EQ(tmux_row(run, 22).find(note), std::string::npos);
    tmux_text(run, " ab");
    tmux_hex(run, {0xD0, 0x9F});   // П in UTF-8
    tmux_text(run, "c");
    ASSERT_TRUE(tmux_wait_text(run, note)) << tmux_row(run, 22);
    EXPECT_NE(tmux_row(run, 13).find(" abc "), std::string::npos) << tmux_row(run, 13);
    tmux_keys(run, {"Enter"});
    for (int i = 0; i < 100 && !std::filesystem::exists(run.dir + "/abc.res"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(run.dir + "/abc.res"));
}

// In plain ASCII the arrow keys are keys, not bytes of characters: Down in the source list
// moves to the import entry (its note names the file's form) and Up back, and neither is
// refused as a character.
TEST_F(locale_test, AsciiArrowKeysMoveInAList) {
    tmux_opts o;
    o.env = {"LC_ALL=C"};
    run = tmux_start("exec \"$ZOK\" 1 2 2>err", o);
    ASSERT_TRUE(tmux_wait_text(run, "lqqqqqqqqq"));
    tmux_keys(run, {"Enter"});
    const std::string refusal = "???? ?????? ?? ????????";
    const std::string import_note = "x1 y1 x2 y2";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(tmux_row(run, 22).find(import_note), std::string::npos) << tmux_row(run, 22);
    tmux_keys(run, {"Down"});
    EXPECT_TRUE(tmux_wait_text(run, import_note)) << tmux_row(run, 22);
    tmux_keys(run, {"Up"});
    EXPECT_TRUE(tmux_wait_gone(run, import_note)) << tmux_row(run, 22);
    EXPECT_EQ(tmux_row(run, 22).find(refusal), std::string::npos) << tmux_row(run, 22);
}
