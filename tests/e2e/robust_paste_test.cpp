// Keys at the limits on a real terminal: a pasted burst of 10,000 keys into the export-name
// dialog and into the form ends up exactly as the same keys typed one by one; an Esc and a
// key later than the Esc delay are two keys, within it one Alt combination.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/keys.h"
#include "platform/cp866.h"
#include "tests/support/askmodel.h"
#include "tests/support/robust_files.h"
#include "tests/support/tmux.h"

namespace {
using robust_paste_test = tmux_test;
using keys = std::vector<int>;

// What the terminal sends for a key: a character in UTF-8, the xterm sequences of the
// editing keys.
std::string bytes_of(int k) {
    switch (k) {
    case k_left: return "\x1b[D";
    case k_right: return "\x1b[C";
    case k_del: return "\x1b[3~";
    case k_bs: return "\x7f";
    case k_tab: return "\t";
    case k_shtab: return "\x1b[Z";
    default: break;
    }
    char32_t u = cp866::to_unicode[k & 0xFF];
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

// Pastes the bytes into the pane in one go, as a terminal's paste does: through a tmux
// buffer (a command line could not carry 10,000 keys).
void paste(const tmux_run& r, const std::string& bytes) {
    std::string file = r.dir + "/paste.bin";
    robust::writefile(file, bytes);
    std::string cmd = "env -u TMUX tmux -S '" + r.sock + "' -f /dev/null load-buffer -b burst '" + file +
                      "' \\; paste-buffer -d -r -b burst -t " + r.target + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::remove(file.c_str());
}

bool wait_file(const std::string& path, std::size_t size, int ms = 10000) {
    for (int t = 0; t < ms; t += 20) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) == size) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The program started, the default data accepted, the calculation menu left: the bar
// waits on "Вычисления".
bool data_entered(tmux_run& run) {
    run = tmux_start_zok(2);
    if (!tmux_wait_text(run, "Ввод исходных данных задачи ")) return false;
    if (!tmux_enter_defaults(run)) return false;
    tmux_keys(run, {"Escape"});
    return tmux_wait_text(run, "Обработка данных");
}

// "Запись", "Аргументы": the export-name dialog is open.
bool name_dialog(tmux_run& run) {
    if (!data_entered(run)) return false;
    tmux_text(run, "З");
    if (!tmux_wait_text(run, "Запомнить входные данные во внутреннем формате")) return false;
    tmux_text(run, "А");
    return tmux_wait_text(run, "Введите имя файла .res :");
}

keys name_burst(unsigned seed, std::size_t n) {
    std::mt19937 g(seed);
    const std::string chars = "abcxyz0123456789_-." + cp866::from_utf8("жЯфё");
    keys k;
    while (k.size() < n) {
        unsigned r = static_cast<unsigned>(g() % 10);
        if (r < 6)
            k.push_back(static_cast<unsigned char>(chars[g() % chars.size()]));
        else
            k.push_back(r == 6 ? k_left : r == 7 ? k_right : r == 8 ? k_bs : k_del);
    }
    return k;
}

// The export's name after the keys and Enter: the one .res file in the directory.
std::string exported_name(tmux_run& run) {
    tmux_keys(run, {"Enter"});
    if (!tmux_wait_gone(run, "Введите имя файла .res :")) return "(dialog still open)";
    for (int t = 0; t < 250; ++t) {
        for (const auto& [f, body] : robust::snapshot(run.dir))
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".res") == 0 && body.size() == 5 * 80) return f;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "(no export)";
}
}  // namespace

TEST_F(robust_paste_test, BurstIntoTheExportNameAsTypedOneByOne) {
    // 400 keys typed one at a time and the same 400 pasted give the same name.
    keys k = name_burst(3, 400);
    // The name as the user's shell shows it: in the locale's encoding (UTF-8 in these
    // runs). Names were once written in CP866 bytes, and this test expected those.
    std::string want = cp866::to_utf8(name_model(k, "forprn")) + ".res";
    ASSERT_TRUE(name_dialog(run));
    for (int key : k) tmux_text(run, bytes_of(key));
    std::string slow = exported_name(run);
    tmux_stop(run);
    ASSERT_TRUE(name_dialog(run));
    std::string all;
    for (int key : k) all += bytes_of(key);
    paste(run, all);
    std::string fast = exported_name(run);
    EXPECT_EQ(slow, want) << "typed one by one";
    EXPECT_EQ(fast, slow) << "pasted";
}

TEST_F(robust_paste_test, TenThousandKeysPastedIntoTheExportName) {
    keys k = name_burst(11, 10000);
    std::string all;
    for (int key : k) all += bytes_of(key);
    ASSERT_TRUE(name_dialog(run));
    paste(run, all);
    EXPECT_EQ(exported_name(run), cp866::to_utf8(name_model(k, "forprn")) + ".res")
        << "the name in the locale's encoding";
}

TEST_F(robust_paste_test, TenThousandKeysPastedIntoTheForm) {
    // Rounds over the 16 edge fields: a few digits each (past four the field is full),
    // Tab to the next; Shift+Tab back to the count.
    std::mt19937 g(5);
    std::string all;
    std::vector<std::string> last(16);
    int nkeys = 0;
    while (nkeys < 10000 - 60) {
        all += bytes_of(k_tab), ++nkeys;
        for (int f = 0; f < 16; ++f) {
            int nd = 1 + static_cast<int>(g() % 6);
            std::string typed;
            for (int d = 0; d < nd; ++d) {
                char c = static_cast<char>('0' + g() % 10);
                all += c, ++nkeys;
                if (typed.size() < 4) typed += c;
            }
            last[f] = typed;
            if (f < 15) all += bytes_of(k_tab), ++nkeys;
        }
        for (int f = 0; f < 16; ++f) all += bytes_of(k_shtab), ++nkeys;
    }
    run = tmux_start_zok(2);
    ASSERT_TRUE(tmux_wait_text(run, "Ввод исходных данных задачи "));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "В библиотеке входных данных нет файлов"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести размерность"));
    paste(run, all);
    // The burst ends on the count field: its prompt is back once every key is taken.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить новые данные ?", 20000));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработка данных"));
    tmux_text(run, "З");
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить входные данные во внутреннем формате"));
    tmux_text(run, "А");
    ASSERT_TRUE(tmux_wait_text(run, "Введите имя файла .res :"));
    tmux_keys(run, {"Enter"});
    std::string file = run.dir + "/forprn.res";
    ASSERT_TRUE(wait_file(file, 5 * 80));
    std::string bytes = robust::readfile(file);
    auto cell = [](const std::string& v) { return std::string(4 - v.size(), '.') + v; };
    for (int e = 0; e < 4; ++e) {
        std::string row = cp866::to_utf8(bytes.substr(80 * (1 + e), 78));
        std::string want = "       начало :  X > " + cell(last[4 * e]) + "   Y > " + cell(last[4 * e + 1]) +
                           "       конец :  X > " + cell(last[4 * e + 2]) + "   Y > " + cell(last[4 * e + 3]);
        EXPECT_EQ(row.substr(0, want.size()), want) << "edge " << e;
    }
}

TEST_F(robust_paste_test, EscThenAKeyLateIsTwoKeysAtOnceIsAlt) {
    // In the form: Esc asks whether to keep the data, a late x is nothing there; Esc and
    // x at once are Alt+X, which ends the program.
    ASSERT_TRUE(data_entered(run));
    tmux_keys(run, {"Left", "Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "В библиотеке входных данных нет файлов"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести размерность"));
    tmux_keys(run, {"Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    tmux_text(run, "x");
    EXPECT_TRUE(tmux_wait_text(run, "Запомнить новые данные ?"));
    int status = -1;
    EXPECT_FALSE(tmux_wait_dead(run, &status, 300)) << "x alone does nothing in the question";
    // "Нет": back to the bar; into the point dialog.
    tmux_keys(run, {"Right", "Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести число"));
    // Esc + d at once is Alt+D, no key of the dialog: it stays as it was. (Alt goes with
    // the letter keys only: Esc and a digit are two keys however close.)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::string> before = tmux_screen(run);
    tmux_hex(run, {0x1b, 'd'});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(tmux_screen(run), before);
    // Esc, then d late: the dialog is cancelled, the d goes to the results view.
    tmux_keys(run, {"Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    tmux_text(run, "d");
    EXPECT_TRUE(tmux_wait_text(run, "Просмотр результатов работы алгоритма"));
    EXPECT_TRUE(tmux_wait_gone(run, "Необходимо ввести число"));
    tmux_hex(run, {0x1b, 'x'});
    ASSERT_TRUE(tmux_wait_dead(run, &status));
    EXPECT_EQ(status, 0);
}
