// A graph made elsewhere, brought in on a real terminal: a plain edge file with a comment,
// commas and CR LF through the source list's last entry, stored as a set, laid out in the
// form; then, in a second run, loaded from the list like any other set and calculated,
// with the word on its crossing edges; its edges written back out by "Граф".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/inputkit.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using import_test = tmux_test;
}  // namespace

TEST_F(import_test, EdgeFileThroughTheMenuThenLoadedAsASet) {
    std::string lib = temp_dir();
    put_file(lib + "/cross.txt", "# two edges\r\n2\r\n0, 0, 10, 10\r\n0 10 10 0 # back\r\n");
    run = tmux_start("cp " + lib + "/cross.txt . && " + wrapped_zok("1 2"));
    bool started = tmux_wait_text(run, "Ввод исходных данных задачи ");
    std::filesystem::remove_all(lib);
    ASSERT_TRUE(started);
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Из текстового файла ..."));
    tmux_keys(run, {"Down"});
    ASSERT_TRUE(tmux_wait_text(run, "Рёбра из текстового файла: x1 y1 x2 y2 в строке"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла :"));
    EXPECT_TRUE(tmux_wait_text(run, "forprn.txt")) << "the preset name";
    tmux_text(run, "cross.txt");
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Введите описание для набора данных :"));
    tmux_keys(run, {"Enter"});   // the file's name as the description
    ASSERT_TRUE(tmux_wait_text(run, "Набор записан в библиотеку, файл d_s_2.d1"));
    EXPECT_EQ(tmux_row(run, 2, 1, 78), count_line("..2"));
    EXPECT_EQ(tmux_row(run, 3, 1, 78), edge_line("...0", "...0", "..10", "..10"));
    EXPECT_EQ(tmux_row(run, 4, 1, 78), edge_line("...0", "..10", "..10", "...0"));
    EXPECT_EQ(get_file(run.dir + "/d_s_2.d1"), vals("2/0/0/10/10/0/10/10/0/") + "\n");
    std::string dir = run.dir;

    // Again: the stored set is the list's second entry; its calculation warns first.
    std::string keep = temp_dir();
    for (const char* f : {"d_s_2.fls", "d_s_2.d1"}) std::filesystem::copy_file(dir + "/" + f, keep + "/" + f);
    tmux_stop(run);
    run = tmux_start("cp " + keep + "/d_s_2.* . && " + wrapped_zok("1 2"));
    started = tmux_wait_text(run, "Ввод исходных данных задачи ");
    std::filesystem::remove_all(keep);
    ASSERT_TRUE(started);
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "cross.txt"));
    tmux_keys(run, {"Down", "Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести размерность"));
    EXPECT_EQ(tmux_row(run, 4, 1, 78), edge_line("...0", "..10", "..10", "...0"));
    tmux_keys(run, {"Escape", "Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_keys(run, {"Enter"});
    EXPECT_TRUE(tmux_wait_text(run, "Рёбра 1 и 2 пересекаются в точке (5,5): ответы могут быть неверны"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести число")) << "then the point, as always";

    // Out again by "Граф": the same edges with the count line.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_gone(run, "Необходимо ввести число"));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработка данных"));
    tmux_text(run, "З");
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить входные данные во внутреннем формате"));
    tmux_text(run, "Г");
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла .txt :"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Записано в файл forprn.txt"));
    EXPECT_EQ(get_file(run.dir + "/forprn.txt"), "2\n0 0 10 10\n0 10 10 0\n");
}
