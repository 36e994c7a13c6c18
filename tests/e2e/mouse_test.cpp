// The mouse on a real terminal: tmux with its mouse on, the program's reports sent into
// the pane as xterm sends them (SGR form, press and release). Every place that takes the
// mouse, the wheel at both ends of the lists, and ZOK_MOUSE: the mouse modes the program
// asks the terminal for, and gives back at the end, also after a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/inputkit.h"
#include "tests/support/scenario.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using mouse_test = tmux_test;

const char* const note1 = "Ввод исходных данных задачи ";
const char* const bar_hint = " Enter,Down,Hot-key - выбор";
const char* const menu_hint_on = " Enter,Hot-key - выбор     Esc - отменa";
const char* const menu_hint_off = " Hot-key - выбор     Esc - отменa";

// A click (press and release of the left button) and wheel steps at row x, column y.
void click(const tmux_run& r, int x, int y) {
    std::string at = std::to_string(y + 1) + ";" + std::to_string(x + 1);
    tmux_text(r, "\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
}
void wheel(const tmux_run& r, bool up, int x = 12, int y = 40) {
    tmux_text(r, "\x1b[<" + std::string(up ? "64;" : "65;") + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "M");
}

tmux_opts with_mouse(std::vector<std::string> env = {}) {
    tmux_opts o;
    o.mouse = true;
    o.env = std::move(env);
    return o;
}

bool start_at_bar(tmux_run& run, const tmux_opts& o = with_mouse()) {
    run = tmux_start(wrapped_zok("1 2"), o);
    return tmux_wait_text(run, note1);
}

// The cursor as "row,column".
std::string cursor(const tmux_run& r) { return tmux_format(r, "#{cursor_y},#{cursor_x}"); }
bool wait_cursor(const tmux_run& r, const std::string& at, int ms = 3000) {
    for (int t = 0; t < ms; t += 20) {
        if (cursor(r) == at) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cursor(r) == at;
}

// The row below the bar whose column y shows the green of the current item (attribute
// 32); -1: none.
int lit_row(const tmux_run& r, int y) {
    auto cells = tmux_cells(r);
    for (std::size_t x = 1; x < cells.size(); ++x)
        if (cells[x].size() > static_cast<std::size_t>(y) && cells[x][static_cast<std::size_t>(y)].bg == 2)
            return static_cast<int>(x);
    return -1;
}
bool wait_lit(const tmux_run& r, int y, int row, int ms = 3000) {
    for (int t = 0; t < ms; t += 20) {
        if (lit_row(r, y) == row) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lit_row(r, y) == row;
}
}  // namespace

TEST_F(mouse_test, BarOpensEnabledEntriesOnly) {
    ASSERT_TRUE(start_at_bar(run));
    EXPECT_EQ(tmux_format(run, "#{mouse_standard_flag}#{mouse_sgr_flag}"), "11") << "the mouse is asked for";
    // "Запись" is disabled: the click leaves the cursor on "входные Данные", so Right
    // goes on to "Вычисления" and its note.
    click(run, 0, 10);
    tmux_keys(run, {"Right"});
    EXPECT_TRUE(tmux_wait_text(run, "Перед вычислениями необходимо ввести данные"));
    EXPECT_FALSE(tmux_wait_text(run, "Пока еще нечего записывать", 0));
    click(run, 0, 63);
    EXPECT_TRUE(tmux_wait_text(run, "Производство")) << "\"Описания\" opened";
}

// Terminal types whose description names only the X10 form: the SGR form is asked for
// besides, and it is what comes.
TEST_F(mouse_test, OtherTerminalTypes) {
    for (const char* term : {"screen", "tmux-256color"}) {
        tmux_opts o = with_mouse();
        o.term = term;
        ASSERT_TRUE(start_at_bar(run, o)) << term;
        EXPECT_EQ(tmux_format(run, "#{mouse_standard_flag}#{mouse_sgr_flag}"), "11") << term;
        click(run, 0, 63);
        EXPECT_TRUE(tmux_wait_text(run, "Производство")) << term;
        tmux_stop(run);
    }
}

TEST_F(mouse_test, PullDownMenuAndHelpPage) {
    ASSERT_TRUE(start_at_bar(run));
    click(run, 0, 60);
    ASSERT_TRUE(tmux_wait_text(run, "Производство"));
    click(run, 3, 62);   // "Оболочка"
    ASSERT_TRUE(tmux_wait_text(run, "Интерфейс программы в основном соответствует стилю IDE."));
    click(run, 20, 70);   // a click closes the page, as a key does
    EXPECT_TRUE(tmux_wait_gone(run, "стилю IDE"));
    EXPECT_TRUE(tmux_wait_text(run, "Производство")) << "the topics again";
    click(run, 15, 10);   // outside the box: as Esc
    EXPECT_TRUE(tmux_wait_gone(run, "Производство"));
    EXPECT_TRUE(tmux_wait_text(run, bar_hint));
}

// The calculation menu: "Текст программы" is disabled, and "Схема" before a calculation;
// the wheel stops at both ends.
TEST_F(mouse_test, DisabledItemAndTheWheelAtBothEnds) {
    ASSERT_TRUE(start_at_bar(run));
    ASSERT_TRUE(tmux_enter_defaults(run));
    click(run, 3, 45);   // the disabled items: nothing
    click(run, 4, 45);
    wheel(run, false);   // onto the first of them
    EXPECT_TRUE(tmux_wait_text(run, menu_hint_off));
    wheel(run, false);   // onto the last item
    EXPECT_TRUE(tmux_wait_text(run, "Граф, трапеции и найденные точки на экране"));
    wheel(run, false);   // past the last item: stays there, where Enter does nothing
    tmux_keys(run, {"Enter"});
    EXPECT_FALSE(tmux_wait_text(run, "Необходимо ввести число", 300));
    EXPECT_FALSE(tmux_wait_text(run, "  Схема  ", 0));
    EXPECT_TRUE(tmux_wait_text(run, menu_hint_off, 0));
    wheel(run, true);
    EXPECT_TRUE(tmux_wait_text(run, "Реализация алгоритма вычислительной части"));
    wheel(run, true);
    EXPECT_TRUE(tmux_wait_text(run, menu_hint_on));
    wheel(run, true);    // before the first item: stays there, where Enter chooses
    tmux_keys(run, {"Enter"});
    EXPECT_TRUE(tmux_wait_text(run, "Необходимо ввести число")) << "\"Вычисления\" was chosen";
}

// A library of 13 sets: the list scrolls; set k has one edge from (k, 0) to (k, 9).
TEST_F(mouse_test, ListMenuOfTheLibrary) {
    std::string lib = temp_dir();
    std::string index = "13\n";
    for (int k = 1; k <= 13; ++k) {
        index += std::to_string(k) + " set " + std::to_string(k) + "\n";
        put_file(lib + "/d_s_2.d" + std::to_string(k), vals("1/" + std::to_string(k) + "/0/" + std::to_string(k) + "/9/\n"));
    }
    put_file(lib + "/d_s_2.fls", index);
    run = tmux_start("cp " + lib + "/d_s_2.* . && " + wrapped_zok("1 2"), with_mouse());
    bool started = tmux_wait_text(run, note1);
    std::filesystem::remove_all(lib);
    ASSERT_TRUE(started);
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Выберите источник входных данных"));
    EXPECT_TRUE(wait_lit(run, 23, 2)) << "Клавиатура";
    wheel(run, true);   // at the top: stays
    wheel(run, false);
    wheel(run, false);
    EXPECT_TRUE(wait_lit(run, 23, 4)) << "set 2";
    for (int i = 0; i < 15; ++i) wheel(run, false);
    EXPECT_TRUE(wait_lit(run, 23, 12)) << "the import entry, the last, on the bottom row";
    EXPECT_TRUE(tmux_wait_text(run, "Из текстового файла ..."));
    EXPECT_EQ(tmux_row(run, 11, 23, 28), "set 13");
    EXPECT_EQ(tmux_row(run, 2, 23, 27), "set 4") << "the window shows items 4..14";
    wheel(run, false);   // at the bottom: stays
    EXPECT_FALSE(tmux_wait_gone(run, "set 13", 200));
    click(run, 5, 26);   // the fourth row: set 7
    EXPECT_TRUE(tmux_wait_text(run, "Необходимо ввести размерность"));
    EXPECT_EQ(tmux_row(run, 3, 1, 78), edge_line("...7", "...0", "...7", "...9"));
    // Esc, "Нет"; the list again, left by a click outside it.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить новые данные ?"));
    click(run, 17, 44);   // "Нет" of the box near the results (rows 13..19)
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_keys(run, {"Escape", "Left"});
    ASSERT_TRUE(tmux_wait_text(run, note1));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Выберите источник входных данных"));
    click(run, 18, 5);
    EXPECT_TRUE(tmux_wait_gone(run, "Выберите источник входных данных"));
    EXPECT_TRUE(tmux_wait_text(run, bar_hint));
}

TEST_F(mouse_test, DialogButtons) {
    ASSERT_TRUE(start_at_bar(run));
    // The message of a field left empty: its " Ok " (row 17, columns 37..42).
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "В библиотеке входных данных нет файлов"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести размерность"));
    tmux_keys(run, {"Tab", "Space", "Tab"});
    ASSERT_TRUE(tmux_wait_text(run, "Это поле обязательно для ввода !"));
    click(run, 17, 36);   // beside the button: nothing
    click(run, 17, 40);
    EXPECT_TRUE(tmux_wait_gone(run, "Это поле обязательно для ввода !"));
    tmux_text(run, "7");
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить новые данные ?"));
    click(run, 17, 36);   // "Да"
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_keys(run, {"Escape", "Escape"});
    // The exit question: "Нет" keeps the program, "Да" ends it.
    ASSERT_TRUE(tmux_wait_text(run, "Закончить работу ?"));
    click(run, 13, 44);
    EXPECT_TRUE(tmux_wait_gone(run, "Закончить работу ?"));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Закончить работу ?"));
    click(run, 13, 35);
    EXPECT_TRUE(tmux_wait_text(run, "RC=0"));
    EXPECT_TRUE(tmux_wait_text(run, "TTY=same", 0));
    EXPECT_EQ(tmux_format(run, "#{mouse_any_flag}#{mouse_sgr_flag}"), "00") << "the mouse given back";
}

TEST_F(mouse_test, FormFieldsAndTheWheel) {
    ASSERT_TRUE(start_at_bar(run));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "В библиотеке входных данных нет файлов"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести размерность"));
    click(run, 5, 69);   // end Y of the third edge
    EXPECT_TRUE(wait_cursor(run, "5,71"));
    wheel(run, true, 4, 30);
    EXPECT_TRUE(wait_cursor(run, "4,71")) << "the line above";
    wheel(run, false, 4, 30);
    EXPECT_TRUE(wait_cursor(run, "5,25")) << "the line below, its first field";
    click(run, 2, 50);
    EXPECT_TRUE(wait_cursor(run, "2,51")) << "back on the count";
}

TEST_F(mouse_test, ResultsViewScrollsAndTakesClicks) {
    ASSERT_TRUE(start_at_bar(run));
    ASSERT_TRUE(tmux_enter_defaults(run));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести число"));
    tmux_text(run, "20");
    tmux_keys(run, {"Enter"});
    tmux_text(run, "5");
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Подтверждение ввода"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Просмотр результатов работы алгоритма"));
    std::vector<std::string> results = typical_results();
    ASSERT_TRUE(wait_cursor(run, "19,1"));
    wheel(run, true);
    EXPECT_TRUE(tmux_wait_text(run, results[11].substr(0, 30))) << "three lines up";
    EXPECT_EQ(tmux_row(run, 12, 1, 78), results[11]);
    EXPECT_TRUE(wait_cursor(run, "19,1")) << "the cursor keeps its row";
    click(run, 15, 40);
    EXPECT_TRUE(wait_cursor(run, "15,1"));
    wheel(run, false);
    EXPECT_TRUE(wait_cursor(run, "15,1"));
    EXPECT_EQ(tmux_row(run, 12, 1, 78), results[14]) << "back at the end";
    wheel(run, false);   // at the end the cursor moves instead
    EXPECT_TRUE(wait_cursor(run, "18,1"));
}

TEST_F(mouse_test, MouseOffAsksForNothing) {
    struct {
        const char* setting;
        const char* modes;
    } cases[] = {{"ZOK_MOUSE=off", "000"}, {"ZOK_MOUSE=on", "111"}, {"ZOK_MOUSE=", "111"}};
    for (auto& c : cases) {
        ASSERT_TRUE(start_at_bar(run, with_mouse({c.setting}))) << c.setting;
        EXPECT_EQ(tmux_format(run, "#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}"), c.modes) << c.setting;
        tmux_stop(run);
    }
    // With the mouse left to the terminal, a report that comes all the same does nothing:
    // Right after it goes from "входные Данные" to "Вычисления".
    ASSERT_TRUE(start_at_bar(run, with_mouse({"ZOK_MOUSE=off"})));
    click(run, 0, 63);
    tmux_keys(run, {"Right"});
    EXPECT_TRUE(tmux_wait_text(run, "Перед вычислениями необходимо ввести данные"));
    EXPECT_FALSE(tmux_wait_text(run, "Производство", 0));
    tmux_stop(run);
    // A value that is neither: one line, exit 1, before the screen is taken.
    run = tmux_start("\"$ZOK\" 1 2; echo RC=$?; exec sleep 60", with_mouse({"ZOK_MOUSE=yes"}));
    EXPECT_TRUE(tmux_wait_text(run, "RC=1"));
    EXPECT_TRUE(tmux_wait_text(run, "zok: ZOK_MOUSE должна быть on или off, а не 'yes'", 0));
}

TEST_F(mouse_test, MouseGivenBackAfterACrash) {
    tmux_opts o = with_mouse({"ASAN_OPTIONS=handle_segv=0"});
    ASSERT_TRUE(start_at_bar(run, o));
    ASSERT_EQ(tmux_format(run, "#{mouse_any_flag}"), "1");
    int pid = child_pid(tmux_pane_pid(run), "zok");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGSEGV), 0);
    EXPECT_TRUE(tmux_wait_text(run, "RC=139"));
    EXPECT_EQ(tmux_format(run, "#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}"), "000");
}
