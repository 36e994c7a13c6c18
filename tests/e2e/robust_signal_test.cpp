// A terminal closed (the pane killed: SIGHUP) or SIGTERM right as a library store or an
// export finishes: the program ends, and the library and the export are whole (the new
// files complete, or, when the signal came first, not there at all), never half written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp866.h"
#include "tests/support/robust_files.h"
#include "tests/support/tmux.h"

namespace {
using robust_signal_test = tmux_test;

const std::string values = "4\x01" "10\x01" "20\x01" "30\x01" "20\x01" "10\x01" "0\x01" "10\x01" "20\x01"
                           "30\x01" "0\x01" "30\x01" "20\x01" "10\x01" "0\x01" "30\x01" "20\x01";

// The default data accepted, the save menu open, then the store's description dialog or
// the export's name dialog.
bool at_dialog(tmux_run& run, bool store) {
    run = tmux_start_zok(2);
    const std::pair<const char*, const char*> steps[] = {
        {"", "Ввод исходных данных задачи "},
        {"Enter", "В библиотеке входных данных нет файлов"},
        {"Enter", "Необходимо ввести размерность"},
        {"Escape", "Запомнить новые данные ?"},
        {"Enter", "Обработать текущие входные данные"},
        {"Escape", "Обработка данных"},
    };
    for (auto& s : steps) {
        if (*s.first) tmux_keys(run, {s.first});
        if (!tmux_wait_text(run, s.second)) return false;
    }
    tmux_text(run, "З");
    if (!tmux_wait_text(run, "Запомнить входные данные во внутреннем формате")) return false;
    tmux_text(run, store ? "Б" : "А");
    return tmux_wait_text(run, store ? "Введите описание для набора данных :" : "Введите имя файла .res :");
}

bool wait_exists(const std::string& path, int ms = 5000) {
    for (int t = 0; t < ms; t += 2) {
        if (robust::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
}  // namespace

TEST_F(robust_signal_test, StoreOrExportThenTheTerminalGoesOrSigterm) {
    struct {
        bool store;
        bool hangup;     // the pane killed; else SIGTERM to the program
        bool at_once;    // the signal right after Enter; else once the file is there
    } cases[] = {
        {true, false, true}, {true, false, false}, {true, true, true}, {true, true, false},
        {false, false, true}, {false, false, false}, {false, true, true}, {false, true, false},
    };
    int completed = 0;
    for (auto& c : cases) {
        std::string what = std::string(c.store ? "store" : "export") + (c.hangup ? ", hang-up" : ", SIGTERM") +
                           (c.at_once ? ", at once" : ", after the file");
        ASSERT_TRUE(at_dialog(run, c.store)) << what;
        int pid = tmux_pane_pid(run);   // the pane's process is the program itself
        ASSERT_GT(pid, 0) << what;
        std::string dir = run.dir;
        std::string file = dir + (c.store ? "/d_s_2.fls" : "/forprn.res");
        if (c.store) tmux_text(run, "abc");
        tmux_keys(run, {"Enter"});
        if (!c.at_once) {
            ASSERT_TRUE(wait_exists(file)) << what;
        }
        if (c.hangup) {
            tmux_kill_pane(run);
        } else {
            ASSERT_EQ(kill(pid, SIGTERM), 0) << what;
        }
        EXPECT_TRUE(pid_ended(pid, 5000)) << what << ": the program ends";

        auto files = robust::snapshot(dir);
        files.erase("tmux.sock");
        files.erase(".asoundrc");   // the harness's, like the socket
        if (c.store) {
            if (files.count("d_s_2.fls")) {
                ++completed;
                EXPECT_EQ(files["d_s_2.fls"], "1\n1 " + robust::pad30("abc") + "\n") << what;
                EXPECT_EQ(files["d_s_2.d1"], values + "\n") << what;
            } else {
                EXPECT_TRUE(!files.count("d_s_2.d1") || files["d_s_2.d1"] == values + "\n") << what;
            }
            EXPECT_FALSE(files.count("d_s_2.fls.new")) << what << ": no index left half made";
        } else if (files.count("forprn.res")) {
            ++completed;
            EXPECT_EQ(files["forprn.res"].size(), 5u * 80) << what;
            EXPECT_EQ(robust::check_res(files["forprn.res"]), "") << what;
        }
        for (auto& [name, body] : files)
            EXPECT_TRUE(name == "d_s_2.fls" || name == "d_s_2.d1" || name == "forprn.res") << what << ": " << name;
        tmux_stop(run);
    }
    EXPECT_GE(completed, 4) << "every case that waited for its file saw it complete";
}
