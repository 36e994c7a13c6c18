// Terminals on a busy screen: the same page, menus, dialogs and results under 256, 8 and
// no colours (NO_COLOR included); and a window shrunk to 60 x 20 and given back at every
// kind of key wait shows the notice, then exactly the page it showed before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tmux.h"

namespace {
using robust_terminal_test = tmux_test;

struct step {
    std::vector<std::string> keys;   // tmux key names; a name starting with '=' is text
    const char* shows;               // text on the screen once the program waits again
};

// An Esc is followed by a pause longer than the Esc delay: a letter right after it would
// make an Alt combination.
void send(const tmux_run& r, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
        if (!k.empty() && k[0] == '=')
            tmux_text(r, k.substr(1));
        else
            tmux_keys(r, {k});
        if (k == "Escape") std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
}

// From the start to the results of the point 20, 5, then the save menu over them.
const std::vector<step> to_busy = {
    {{}, "Ввод исходных данных задачи "},
    {{"Enter"}, "В библиотеке входных данных нет файлов"},
    {{"Enter"}, "Необходимо ввести размерность"},
    {{"Escape"}, "Запомнить новые данные ?"},
    {{"Enter"}, "Обработать текущие входные данные"},
    {{"Enter"}, "Необходимо ввести число"},
    {{"=20", "Enter", "=5", "Enter"}, "Подтверждение ввода"},
    {{"Enter"}, "Локализация точки"},
    {{"Escape"}, "Обработка данных"},
    {{"=З"}, "Запомнить входные данные во внутреннем формате"},
};

bool walk(const tmux_run& r, const std::vector<step>& steps, std::string* where) {
    for (const step& s : steps) {
        send(r, s.keys);
        if (!tmux_wait_text(r, s.shows)) {
            *where = s.shows;
            return false;
        }
    }
    return true;
}

// The screen once it has stopped changing.
std::vector<std::string> settled(const tmux_run& r) {
    std::vector<std::string> a = tmux_screen(r), b;
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        b = tmux_screen(r);
        if (a == b) return a;
        a = b;
    }
    return a;
}
}  // namespace

TEST_F(robust_terminal_test, BusyScreenTheSameUnderEveryTerminal) {
    struct {
        const char* term;
        const char* env;
        int colours;   // 256, 8, or 0 for none
    } cases[] = {
        {"xterm-256color", "", 256},
        {"xterm", "", 8},
        {"screen-256color", "", 256},
        {"vt100", "", 0},
        {"xterm-256color", "NO_COLOR=1", 0},
    };
    std::vector<std::string> reference;
    for (auto& c : cases) {
        std::string what = std::string(c.term) + " " + c.env;
        tmux_opts o;
        o.term = c.term;
        if (*c.env) o.env.push_back(c.env);
        run = tmux_start_zok(2, o);
        std::string where;
        ASSERT_TRUE(walk(run, to_busy, &where)) << what << ": waiting for " << where;
        std::vector<std::string> screen = settled(run);
        if (reference.empty()) reference = screen;
        EXPECT_EQ(screen, reference) << what;
        auto cells = tmux_cells(run);
        ASSERT_EQ(cells.size(), 25u) << what;
        int beyond8 = 0, coloured = 0;
        for (auto& row : cells)
            for (auto& cell : row) {
                coloured += cell.fg >= 0 || cell.bg >= 0;
                beyond8 += cell.fg > 7 || cell.bg > 7;
            }
        if (c.colours == 0) {
            EXPECT_EQ(coloured, 0) << what << ": no cell may carry a colour";
            // The menu box is light: reverse video; its selected item stays readable.
            EXPECT_TRUE(cells[3][12].reverse) << what;
        } else {
            EXPECT_GT(coloured, 1500) << what;
            if (c.colours == 8) {
                EXPECT_EQ(beyond8, 0) << what << ": eight colours only, bright as bold";
            }
            // The selected item (32: black on green), a hot letter (116: red on grey), an
            // entered value (30: yellow on blue; bright: colour 11, or bold 3 with 8).
            EXPECT_EQ(cells[2][9].bg, 2) << what;
            EXPECT_EQ(cells[2][9].fg, 0) << what;
            EXPECT_EQ(cells[3][10].fg, 1) << what;
            EXPECT_EQ(cells[3][10].bg, 7) << what;
            const tmux_cell& value = cells[2][51];
            EXPECT_EQ(value.bg, 4) << what;
            if (c.colours == 8) {
                EXPECT_TRUE(value.fg == 3 && value.bold) << what << " fg " << value.fg;
            } else {
                EXPECT_EQ(value.fg, 11) << what;
            }
        }
        tmux_stop(run);
    }
}

TEST_F(robust_terminal_test, ShrunkAndGivenBackAtEveryKeyWait) {
    // One run through every kind of key wait; at each the window goes to 60 x 20 and
    // back, and the page must come back cell for cell before the next keys are sent.
    const std::vector<step> waits = {
        {{}, "Ввод исходных данных задачи "},                                  // the bar
        {{"Enter"}, "В библиотеке входных данных нет файлов"},                // a pull-down menu
        {{"Enter"}, "Необходимо ввести размерность"},                         // the form
        {{"Tab", "=1234", "Escape"}, "Запомнить новые данные ?"},             // a yes/no box
        {{"Enter"}, "Обработать текущие входные данные"},                     // the calculation menu
        {{"Enter"}, "Необходимо ввести число"},                               // the point dialog
        {{"=20", "Enter", "=5", "Enter", "Enter"}, "Локализация точки"},      // the results view
        {{"Up", "Up", "PageUp"}, "Просмотр результатов работы алгоритма"},    // scrolled
        {{"Escape", "=З"}, "Запомнить входные данные во внутреннем формате"},  // the save menu
        {{"=А"}, "Введите имя файла .res :"},                                  // a text-entry box
        {{"=ab/cd", "Enter"}, "Проблема : не могу создать файл с именем"},    // a message box
        {{"Enter", "Escape", "Right", "Right", "Right", "Enter"}, "Описание решаемой задачи"},
        {{"Enter"}, "Нажмите любую клавишу"},                                  // a help window
        {{"Enter", "Escape", "Escape"}, "Закончить работу ?"},                 // the exit question
    };
    run = tmux_start_zok(2);
    for (const step& s : waits) {
        send(run, s.keys);
        ASSERT_TRUE(tmux_wait_text(run, s.shows)) << s.shows;
        std::vector<std::string> before = settled(run);
        tmux_resize(run, 60, 20);
        EXPECT_TRUE(tmux_wait_text(run, "нужно не меньше 80 x 25")) << s.shows;
        EXPECT_TRUE(tmux_wait_text(run, "сейчас 60 x 20", 0)) << s.shows;
        tmux_resize(run, 80, 25);
        std::vector<std::string> after;
        for (int i = 0; i < 100 && after != before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            after = tmux_screen(run);
        }
        EXPECT_EQ(after, before) << "at \"" << s.shows << "\"";
    }
    // The question still answers: "Да" ends the program.
    tmux_keys(run, {"Enter"});
    int status = -1;
    ASSERT_TRUE(tmux_wait_dead(run, &status));
    EXPECT_EQ(status, 0);
}

TEST_F(robust_terminal_test, StartedTooSmallKeysAreDiscarded) {
    // Started in 60 x 20: the notice only. Keys typed meanwhile are discarded: they once
    // acted on the hidden page, which a user cannot see and would not expect, so this
    // test, which expected the form to be open afterwards, now expects the bar untouched.
    tmux_opts o;
    o.width = 60;
    o.height = 20;
    run = tmux_start_zok(2, o);
    ASSERT_TRUE(tmux_wait_text(run, "нужно не меньше 80 x 25"));
    tmux_keys(run, {"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    tmux_keys(run, {"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(tmux_wait_text(run, "Данные", 200));
    tmux_resize(run, 80, 25);
    EXPECT_TRUE(tmux_wait_text(run, "Ввод исходных данных задачи ")) << "the bar, as it was";
    EXPECT_FALSE(tmux_wait_text(run, "Необходимо ввести размерность", 300)) << "no form opened unseen";
    // Keys after the window is large enough act as always.
    tmux_keys(run, {"Enter"});
    EXPECT_TRUE(tmux_wait_text(run, "В библиотеке входных данных нет файлов"));
}

TEST_F(robust_terminal_test, KeysWhileTheNoticeIsUpActOnNothing) {
    // In the form, with the cursor on the count field: a digit typed while the window is
    // too small changes nothing; Alt+X and a signal still end the program in order.
    struct {
        const char* name;
        std::vector<std::string> keys;   // sent while the notice is up
        int signal;                      // then this signal, or 0
        int status;                      // -1: still running, else the exit status
    } cases[] = {
        {"a digit and Enter", {"7", "Enter", "BSpace"}, 0, -1},
        {"Alt+X", {"7", "M-x"}, 0, 0},
        {"SIGTERM", {"7"}, SIGTERM, 128 + SIGTERM},
    };
    for (auto& c : cases) {
        run = tmux_start_zok(2);
        ASSERT_TRUE(tmux_wait_text(run, "Ввод исходных данных задачи ")) << c.name;
        tmux_keys(run, {"Enter"});
        ASSERT_TRUE(tmux_wait_text(run, "В библиотеке входных данных нет файлов")) << c.name;
        tmux_keys(run, {"Enter"});
        ASSERT_TRUE(tmux_wait_text(run, "Количество ребер  > ..4")) << c.name;
        std::vector<std::string> before = settled(run);
        tmux_resize(run, 60, 20);
        ASSERT_TRUE(tmux_wait_text(run, "нужно не меньше 80 x 25")) << c.name;
        send(run, c.keys);
        if (c.signal) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(kill(tmux_pane_pid(run), c.signal), 0) << c.name;
        }
        if (c.status >= 0) {
            int status = -1;
            ASSERT_TRUE(tmux_wait_dead(run, &status)) << c.name;
            EXPECT_EQ(status, c.status) << c.name;
            tmux_stop(run);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tmux_resize(run, 80, 25);
        std::vector<std::string> after;
        for (int i = 0; i < 100 && after != before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            after = tmux_screen(run);
        }
        EXPECT_EQ(after, before) << c.name << ": the page as it was";
        tmux_stop(run);
    }
}

TEST_F(robust_terminal_test, RandomBytesFromTheTerminal) {
    // Bursts of random bytes (broken UTF-8, stray and cut escape sequences, control
    // bytes) at whatever the program shows; it must take them all and still end in order
    // on Alt+X (an Alt+X inside a burst ends it in order too). No '/', so that a name
    // typed into the export dialog stays inside the run's directory.
    std::mt19937 g(2024);
    int runs = 0;
    for (int round = 0; round < 6; ++round) {
        run = tmux_start_zok(2);
        ASSERT_TRUE(tmux_wait_text(run, "Ввод исходных данных задачи "));
        ++runs;
        int status = -1;
        bool ended = false;
        for (int burst = 0; burst < 8 && !ended; ++burst) {
            std::vector<int> bytes;
            for (int i = 0; i < 200; ++i) {
                int b = static_cast<int>(g() % 256);
                if (g() % 4 == 0) b = "\x1b[O0123;~ABCDx\r\t"[g() % 16];
                bytes.push_back(b == '/' ? '.' : b);
            }
            tmux_hex(run, bytes);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            ended = tmux_wait_dead(run, &status, 0);
        }
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));   // a held sequence ends
            tmux_hex(run, {0x1b, 'x'});
            ASSERT_TRUE(tmux_wait_dead(run, &status, 10000)) << "round " << round << ": Alt+X";
        }
        EXPECT_EQ(status, 0) << "round " << round;
        tmux_stop(run);
    }
    EXPECT_EQ(runs, 6);
}
