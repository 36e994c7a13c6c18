// The picture on a real terminal: a calculation with two queries, the save menu's fifth
// item, the name dialog, and the file read back and rendered.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/inputkit.h"
#include "tests/support/picture.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using picture_test = tmux_test;

// The file once it is complete (another process writes it): well-formed XML.
xml_doc wait_doc(const std::string& path, int ms = 5000) {
    xml_doc d;
    for (int t = 0; t < ms; t += 20) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            d = xml_parse(get_file(path));
            if (d.error.empty()) return d;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return d;
}

void query(const tmux_run& run, const char* x, const char* y) {
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести число"));
    tmux_keys(run, {"Space"});
    tmux_text(run, x);
    tmux_keys(run, {"Enter", "Space"});
    tmux_text(run, y);
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Подтверждение ввода"));
    tmux_keys(run, {"Enter"});
}
}  // namespace

TEST_F(picture_test, CalculationThenThePictureThroughTheSaveMenu) {
    run = tmux_start_zok(2);
    ASSERT_TRUE(tmux_wait_text(run, "Ввод исходных данных задачи "));
    // "входные Данные", "Клавиатура", the default form accepted.
    ASSERT_TRUE(tmux_enter_defaults(run));

    // Before the calculation the save menu's picture item is there but disabled.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_gone(run, "Обработать текущие входные данные"));
    tmux_text(run, "З");
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить входные данные во внутреннем формате"));
    EXPECT_EQ(tmux_row(run, 6, 8, 22), "│ Схема       │");
    tmux_text(run, "С");
    EXPECT_FALSE(tmux_wait_text(run, "Введите имя файла .svg :", 300)) << "disabled before a calculation";

    // "Вычисления", "Вычисления", the points (20, 5) and (5, 5).
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_gone(run, "Запомнить входные данные во внутреннем формате"));
    tmux_text(run, "В");
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_keys(run, {"Enter"});
    query(run, "20", "5");
    ASSERT_TRUE(tmux_wait_text(run, "Локализация точки 20  5"));
    tmux_keys(run, {"Enter"});
    query(run, "5", "5");
    ASSERT_TRUE(tmux_wait_text(run, "Локализация точки 5  5"));

    // Esc; "Запись", "Схема" by its Latin key, the note, the preset name.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработка данных"));
    tmux_text(run, "З");
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить входные данные во внутреннем формате"));
    tmux_keys(run, {"End", "Up", "Up"});   // "Схема", the item before "Дерево" and "Граф"
    ASSERT_TRUE(tmux_wait_text(run, "Записать рисунок графа, трапеций и точек в файл .svg"));
    tmux_text(run, "c");
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла .svg :"));
    tmux_keys(run, {"Enter"});
    std::string file = run.dir + "/forprn.svg";
    xml_doc d = wait_doc(file);
    ASSERT_EQ(d.error, "");
    ASSERT_TRUE(tmux_wait_gone(run, "Введите имя файла .svg :"));

    EXPECT_EQ(elements(*d.root, "line", "edge").size(), 3u);
    EXPECT_EQ(elements(*d.root, "line", "dropped").size(), 1u);
    EXPECT_EQ(elements(*d.root, "polygon", "trapezoid").size(), 4u);
    auto q = elements(*d.root, "circle", "query");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(attr_num(*q[0], "cx"), 20);
    EXPECT_EQ(attr_num(*q[1], "cx"), 5);
    EXPECT_EQ(elements(*d.root, "line", "left").size(), 1u) << "(5, 5) has no left boundary";
    EXPECT_EQ(elements(*d.root, "line", "right").size(), 2u);
    std::string cmd = "rsvg-convert -o '" + run.dir + "/forprn.png' '" + file + "' 2>/dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "renders";

    // A name typed with trailing blanks.
    tmux_text(run, "С");
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла .svg :"));
    tmux_text(run, "graph  ");
    tmux_keys(run, {"Enter"});
    EXPECT_EQ(wait_doc(run.dir + "/graph.svg").error, "");

    // Esc, Esc, "Да": exit 0.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Запись информации на диск"));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Закончить работу ?"));
    tmux_keys(run, {"Enter"});
    int status = -1;
    ASSERT_TRUE(tmux_wait_dead(run, &status));
    EXPECT_EQ(status, 0);
}
