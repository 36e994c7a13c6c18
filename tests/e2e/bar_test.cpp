// The real program at its menu bar: the bar in the layout, the ways out (Alt+X in both
// layouts, Esc and the question), Alt + a hot letter, the Esc delay, and a signal at the
// bar's key wait.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "tests/support/tmux.h"

namespace {
const char* const mainhead = "        Запись       входные Данные       Вычисления       Описания           ";
const char* const note1 = "Ввод исходных данных задачи ";
const char* const question = "Закончить работу ?";

using bar_test = tmux_test;

// The program without sound, waiting on the menu bar, under the wrapping shell.
bool start_at_bar(tmux_run& run, const tmux_opts& o = {}) {
    run = tmux_start(wrapped_zok("1 2"), o);
    return tmux_wait_text(run, note1);
}

void expect_ended(const tmux_run& run, const char* rc, const std::string& what) {
    EXPECT_TRUE(tmux_wait_text(run, "TTY=")) << what;
    EXPECT_TRUE(tmux_wait_text(run, rc, 0)) << what;
    EXPECT_TRUE(tmux_wait_text(run, "TTY=same", 0)) << what;
    EXPECT_TRUE(tmux_wait_text(run, "MARKER", 0)) << what;
    EXPECT_FALSE(tmux_wait_text(run, "Данные", 0)) << what;
}
}  // namespace

TEST_F(bar_test, BarOnTopOfTheLayout) {
    run = tmux_start_zok(2);
    ASSERT_TRUE(tmux_wait_text(run, note1));
    EXPECT_EQ(tmux_row(run, 0), std::string(" ") + mainhead + " ");
    EXPECT_EQ(tmux_row(run, 1, 10, 19), "  Данные  ");
    EXPECT_NE(tmux_row(run, 24).find(" Enter,Down,Hot-key - выбор    Navi,Space - курсор "), std::string::npos);
    auto cells = tmux_cells(run);
    ASSERT_GE(cells.size(), 1u);
    struct {
        int y, fg, bg;
        const char* what;
    } cases[] = {
        {21, 0, 2, "current entry: black on green (32)"},
        {30, 0, 2, "hot letter inside the current entry (32)"},
        {60, 1, 7, "hot letter of an enabled entry: red on grey (116)"},
        {9, 0, 7, "disabled entry: plain (112)"},
        {0, -2, 7, "bar edge, a blank: only its background shows (112)"},
    };
    for (auto& c : cases) {
        if (c.fg != -2) {
            EXPECT_EQ(cells[0][static_cast<std::size_t>(c.y)].fg, c.fg) << c.what;
        }
        EXPECT_EQ(cells[0][static_cast<std::size_t>(c.y)].bg, c.bg) << c.what;
    }
}

TEST_F(bar_test, KeyEndsTheTuneAndTheBarTakesOver) {
    run = tmux_start_zok(1);
    ASSERT_TRUE(tmux_wait_text(run, "Любая (белая) клавиша ждет Вашего прикосновения"));
    EXPECT_FALSE(tmux_wait_text(run, note1, 200));   // the tune waits
    tmux_text(run, "a");
    EXPECT_TRUE(tmux_wait_text(run, note1));
    EXPECT_TRUE(tmux_wait_gone(run, "Любая (белая) клавиша"));
}

TEST_F(bar_test, AltXInEitherLayoutEndsAtOnce) {
    struct {
        const char* what;
        std::vector<int> bytes;
    } cases[] = {
        {"Esc x", {0x1b, 'x'}}, {"Esc X", {0x1b, 'X'}},
        {"Esc ч", {0x1b, 0xD1, 0x87}}, {"Esc Ч", {0x1b, 0xD0, 0xA7}},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(start_at_bar(run)) << c.what;
        tmux_hex(run, c.bytes);
        expect_ended(run, "RC=0", c.what);
        tmux_stop(run);
    }
    ASSERT_TRUE(start_at_bar(run));
    tmux_keys(run, {"M-x"});
    expect_ended(run, "RC=0", "M-x");
}

// Alt + a hot letter as the terminal sends it (Esc and the letter, in either layout) opens
// that entry from the bar, and from an open menu the other entry's.
TEST_F(bar_test, AltAndAHotLetterOpensTheEntry) {
    struct {
        const char* what;
        std::vector<std::vector<int>> bytes;   // sent one after another
        const char* shows;                     // the open menu's item
        const char* gone;                      // the other menu's item, not shown
    } cases[] = {
        {"Esc j on the bar", {{0x1b, 'j'}}, "Производство", "Клавиатура"},
        {"Esc о on the bar", {{0x1b, 0xD0, 0xBE}}, "Производство", "Клавиатура"},
        {"Esc Д from the open topic menu", {{'j'}, {0x1b, 0xD0, 0x94}}, "Клавиатура", "Производство"},
        {"Esc l from the open topic menu", {{0xD0, 0xBE}, {0x1b, 'l'}}, "Клавиатура", "Производство"},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(start_at_bar(run)) << c.what;
        for (auto& b : c.bytes) {
            tmux_hex(run, b);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        EXPECT_TRUE(tmux_wait_text(run, c.shows)) << c.what;
        EXPECT_FALSE(tmux_wait_text(run, c.gone, 0)) << c.what;
        tmux_stop(run);
    }
    ASSERT_TRUE(start_at_bar(run));
    tmux_keys(run, {"M-j"});
    EXPECT_TRUE(tmux_wait_text(run, "Производство")) << "M-j";
}

TEST_F(bar_test, EscYesRingsThreeBellsAndEnds) {
    run = tmux_start(wrapped_zok("1"));   // sound on: the bells ring
    ASSERT_TRUE(tmux_wait_text(run, "Любая (белая) клавиша"));
    tmux_text(run, "a");
    ASSERT_TRUE(tmux_wait_text(run, note1));
    tmux_record(run);
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, question));
    EXPECT_TRUE(tmux_wait_text(run, "Нажат Esc из главного меню"));
    EXPECT_TRUE(tmux_wait_bells(run, 2));
    int before = tmux_bells(run);
    tmux_keys(run, {"Enter"});   // "Да" is preselected
    expect_ended(run, "RC=0", "Да");
    EXPECT_TRUE(tmux_wait_bells(run, before + 3));
    usleep(100000);
    EXPECT_EQ(tmux_bells(run), before + 3);
}

TEST_F(bar_test, NoOrEscBackToTheBarOnTheLastEntry) {
    struct {
        const char* what;
        std::vector<std::string> keys;
    } cases[] = {{"Нет", {"Right", "Enter"}}, {"Esc", {"Escape"}}};
    for (auto& c : cases) {
        ASSERT_TRUE(start_at_bar(run)) << c.what;
        tmux_keys(run, {"Escape"});
        ASSERT_TRUE(tmux_wait_text(run, question)) << c.what;
        for (const std::string& k : c.keys) {
            tmux_keys(run, {k});
            usleep(60000);   // keys apart: an Esc is not taken with the next key as Alt
        }
        ASSERT_TRUE(tmux_wait_gone(run, question)) << c.what;
        EXPECT_TRUE(tmux_wait_text(run, "Описания вычислений, интерфейса и т.д.")) << c.what;
        auto cells = tmux_cells(run);
        for (int y = 59; y <= 68; ++y) EXPECT_EQ(cells[0][static_cast<std::size_t>(y)].bg, 2) << c.what << " " << y;
        EXPECT_EQ(cells[0][21].bg, 7) << c.what;
        EXPECT_FALSE(tmux_wait_text(run, "RC=", 0)) << c.what;
        tmux_stop(run);
    }
}

TEST_F(bar_test, EscThenLateXIsTwoKeys) {
    // With the default delay Esc and an x 150 ms later are two keys: Esc asks the
    // question, x does nothing there. A user's longer ESCDELAY makes them Alt+X.
    ASSERT_TRUE(start_at_bar(run));
    tmux_keys(run, {"Escape"});
    usleep(150000);
    tmux_text(run, "x");
    EXPECT_TRUE(tmux_wait_text(run, question));
    EXPECT_FALSE(tmux_wait_text(run, "RC=", 300));
    tmux_stop(run);

    tmux_opts o;
    o.env.push_back("ESCDELAY=600");
    ASSERT_TRUE(start_at_bar(run, o));
    tmux_keys(run, {"Escape"});
    usleep(150000);
    tmux_text(run, "x");
    expect_ended(run, "RC=0", "ESCDELAY=600");
}

TEST_F(bar_test, BurstOfCursorKeysInEitherForm) {
    // Right, Right, Left in one write: from "входные Данные" to "Вычисления", which is
    // disabled at the start and says so. The CSI form is not in vt100's description,
    // so there the keys are decoded past curses.
    struct {
        const char* term;
        std::vector<int> bytes;
    } cases[] = {
        {"xterm-256color", {0x1b, '[', 'C', 0x1b, '[', 'C', 0x1b, '[', 'D'}},
        {"xterm-256color", {0x1b, 'O', 'C', 0x1b, 'O', 'C', 0x1b, 'O', 'D'}},
        {"vt100", {0x1b, '[', 'C', 0x1b, '[', 'C', 0x1b, '[', 'D'}},
    };
    for (auto& c : cases) {
        tmux_opts o;
        o.term = c.term;
        ASSERT_TRUE(start_at_bar(run, o)) << c.term;
        tmux_hex(run, c.bytes);
        EXPECT_TRUE(tmux_wait_text(run, "Перед вычислениями необходимо ввести данные")) << c.term;
        EXPECT_FALSE(tmux_wait_text(run, question, 100)) << c.term;   // no Esc was read
        tmux_stop(run);
    }
}

TEST_F(bar_test, SignalAtTheBar) {
    ASSERT_TRUE(start_at_bar(run));
    int pid = child_pid(tmux_pane_pid(run), "zok");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    expect_ended(run, "RC=143", "SIGTERM");
}
