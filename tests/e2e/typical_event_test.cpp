// The typical event on a real terminal: the program in a tmux pane from a clean
// directory, data entry, calculation, one query, the export of everything, and the exit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/inputkit.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using typical_event_test = tmux_test;

// Waits until a file has reached its size (the export is one write, but the test sees
// the directory from another process).
bool wait_size(const std::string& path, std::uintmax_t size, int ms = 5000) {
    for (int t = 0; t < ms; t += 20) {
        std::error_code ec;
        if (std::filesystem::file_size(path, ec) == size && !ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
}  // namespace

TEST_F(typical_event_test, FromTheKeyboardToTheExportAndOut) {
    run = tmux_start_zok(2);
    ASSERT_TRUE(tmux_wait_text(run, "Ввод исходных данных задачи "));

    // "входные Данные" (the bar starts there), "Клавиатура", the default form, Esc, "Да".
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "В библиотеке входных данных нет файлов"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести размерность"));
    std::vector<std::string> form = typical_form();
    for (int r = 0; r < 5; ++r) EXPECT_EQ(tmux_row(run, 2 + r, 1, 78), form[r]) << "form row " << r;
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить новые данные ?"));
    tmux_keys(run, {"Enter"});

    // The calculation menu opens by itself; "Вычисления"; the point 20, 5.
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести число"));
    tmux_text(run, "20");
    tmux_keys(run, {"Enter"});
    tmux_text(run, "5");
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Подтверждение ввода"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Локализация точки"));
    std::vector<std::string> results = typical_results();
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(tmux_row(run, 12 + r, 1, 78), results[14 + r]) << "results row " << r;

    // Esc; "Запись", "Все данные ", the preset name.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработка данных"));
    tmux_text(run, "З");
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить входные данные во внутреннем формате"));
    tmux_text(run, "В");
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла .res :"));
    tmux_keys(run, {"Enter"});
    std::string file = run.dir + "/forprn.res";
    ASSERT_TRUE(wait_size(file, 27 * 80));
    ASSERT_TRUE(tmux_wait_gone(run, "Введите имя файла .res :"));

    // Esc, Esc, "Да": exit 0.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Запись информации на диск"));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Закончить работу ?"));
    tmux_keys(run, {"Enter"});
    int status = -1;
    ASSERT_TRUE(tmux_wait_dead(run, &status));
    EXPECT_EQ(status, 0);

    std::string want;
    for (auto& l : form) want += cp866::from_utf8(l.c_str()) + "\r\n";
    for (auto& l : results) want += cp866::from_utf8(l.c_str()) + "\r\n";
    EXPECT_EQ(get_file(file), want) << "the windows' lines in CP866, 78 characters and CR LF";
}
