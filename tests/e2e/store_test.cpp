// Stores that cannot be made, on a real terminal: an edge file imported in a folder the
// user may not write (run as such a user) and on a full disk (a tmpfs of 64 KiB filled
// up, mounted in a mount namespace of the run's own): the graph is loaded all the same,
// and the message names the system's reason. Then names longer than a message line or a
// note: the whole name and the reason in the box, the note shortened in the middle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>

#include "tests/support/inputkit.h"
#include "tests/support/needs.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using store_test = tmux_test;

// The program as a user without rights of their own: nobody when the tests run as root.
std::string unprivileged() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

// From the greeting to the loaded form through the source list's import of `name`, the
// description taken as it is.
bool import_file(const tmux_run& run, const std::string& name) {
    if (!tmux_wait_text(run, "Ввод исходных данных задачи ")) return false;
    tmux_keys(run, {"Enter"});
    if (!tmux_wait_text(run, "Из текстового файла ...")) return false;
    tmux_keys(run, {"Down", "Enter"});
    if (!tmux_wait_text(run, "Введите имя файла :")) return false;
    tmux_text(run, name);
    tmux_keys(run, {"Enter"});
    if (!tmux_wait_text(run, "Введите описание для набора данных :")) return false;
    tmux_keys(run, {"Enter"});
    return true;
}

// The text of the message box, its lines joined by blanks (rows 11 on, to the Ok button).
std::string box(const tmux_run& run) {
    std::string all;
    for (int x = 11; x < 16; ++x) {
        std::string row = between_bars(tmux_row(run, x));
        if (row.empty() || row == "Ok") break;
        all += (all.empty() ? "" : " ") + row;
    }
    return all;
}

bool namespaces_work() { return std::system("unshare -rm true >/dev/null 2>&1") == 0; }
}  // namespace

TEST_F(store_test, ReadOnlyFolderImportLoadsAndSaysWhy) {
    run = tmux_start("printf '2\\n1 2 3 4\\n5 6 7 8\\n' > e.txt && chmod 555 . && exec " + unprivileged() +
                     "\"$ZOK\" 1 2");
    ASSERT_TRUE(import_file(run, "e.txt"));
    ASSERT_TRUE(tmux_wait_text(run, "Проблема"));
    EXPECT_EQ(box(run), "Проблема : набор не записан в библиотеку (d_s_2.d1): нет доступа (запись запрещена)");
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Количество ребер"));
    EXPECT_EQ(tmux_row(run, 2, 1, 78), count_line("..2"));
    EXPECT_EQ(tmux_row(run, 3, 1, 78), edge_line("...1", "...2", "...3", "...4"));
    EXPECT_EQ(tmux_row(run, 4, 1, 78), edge_line("...5", "...6", "...7", "...8"));
    EXPECT_TRUE(tmux_wait_text(run, "Рёбра загружены в форму, но в библиотеку не записаны"));
    chmod(run.dir.c_str(), 0700);
}

TEST_F(store_test, FullDiskImportLoadsAndSaysWhy) {
    NEEDS_OR_SKIP(namespaces_work(), "a mount namespace of one's own (unshare -rm) is needed for the small disk");
    run = tmux_start("exec unshare -rm sh -c 'mkdir -p disk && mount -t tmpfs -o size=64k tmpfs disk && cd disk && "
                     "printf \"1 2 3 4\\n\" > e.txt && (dd if=/dev/zero of=fill bs=4k 2>/dev/null; true) && "
                     "exec \"$ZOK\" 1 2'");
    ASSERT_TRUE(import_file(run, "e.txt"));
    ASSERT_TRUE(tmux_wait_text(run, "Проблема"));
    EXPECT_EQ(box(run), "Проблема : набор не записан в библиотеку (d_s_2.d1): недостаточно места на диске");
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Количество ребер"));
    EXPECT_EQ(tmux_row(run, 3, 1, 78), edge_line("...1", "...2", "...3", "...4"));
}

// A name of 60 characters: the refusal of its long line names it (the message goes on
// over two lines); where it cannot be written, the whole name and the reason; written,
// the note keeps its start and its ".txt".
TEST_F(store_test, LongNamesKeepTheNameAndTheReason) {
    const std::string name = std::string(27, 'a') + "_middle_" + std::string(21, 'z') + ".txt";
    ASSERT_EQ(name.size(), 60u);
    run = tmux_start("printf '1 2 3 4 %0300d\\n' 0 > " + name + " && exec \"$ZOK\" 1 2");
    ASSERT_TRUE(tmux_wait_text(run, "Ввод исходных данных задачи "));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Из текстового файла ..."));
    tmux_keys(run, {"Down", "Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла :"));
    tmux_text(run, name);
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "строка 1"));
    std::string refusal = box(run);
    EXPECT_EQ(refusal.rfind(name + ", строка 1: ", 0), 0u) << refusal;

    // The default data, the form left, "Запись", "Граф" under the long name.
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_gone(run, "строка 1"));
    tmux_keys(run, {"Enter"});   // "Клавиатура"
    ASSERT_TRUE(tmux_wait_text(run, "Количество ребер"));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Все данные введены"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Вычисления"));
    // Apart by more than the Esc delay, so that Esc and the letter after it are two keys.
    auto apart = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
    apart();
    tmux_keys(run, {"Escape"});
    apart();
    tmux_text(run, "p");
    apart();
    tmux_text(run, "u");
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла .txt :"));
    const std::string base = name.substr(0, name.size() - 4);
    tmux_text(run, base);
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Записано в файл "));
    std::string note = between_bars(tmux_row(run, 22));
    EXPECT_EQ(note.rfind("Записано в файл " + name.substr(0, 20), 0), 0u) << note;
    EXPECT_NE(note.find("..."), std::string::npos) << note;
    EXPECT_EQ(note.substr(note.size() - 12), name.substr(name.size() - 12)) << note;

    // Again into a folder that is not there: the whole name and the reason, over two lines.
    const std::string missing = "no_such_folder/" + base.substr(0, 45);
    apart();
    tmux_text(run, "u");
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла .txt :"));
    tmux_text(run, missing);
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Проблема"));
    EXPECT_EQ(box(run), "Проблема : не могу создать файл с именем " + missing + ".txt: нет такой папки");
}
