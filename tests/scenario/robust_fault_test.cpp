// Faults under the whole program: memory that runs out at any allocation of a typical
// session (data entry, calculation, query, export, store) ends the program in order with
// exit code 1; library files that are no regular files (a directory, a FIFO, a symlink
// loop) are taken as absent or unreadable, never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/main.h"
#include "tests/support/robust_files.h"
#include "tests/support/scenario.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<unsigned char>(cp866::from_utf8(utf8)[0]); }

struct outcome {
    int code;
    int tracked;
};

// The whole program in a child with tracked memory limited to limit bytes.
outcome limited_run(const keys& k, long limit, const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return {-1000, 0};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(60);
        if (chdir(dir.c_str()) != 0) _exit(120);
        char name[] = "zok", a1[] = "1", a2[] = "2";
        char* argv[] = {name, a1, a2, nullptr};
        plat_script(k);
        alloc_limit(limit);
        outcome o{-1, 0};
        try {
            zok_main(3, argv);
        } catch (const plat_exited& e) {
            o.code = e.code;
        }
        o.tracked = alloc_count();
        if (write(fds[1], &o, sizeof o) != sizeof o) _exit(121);
        _exit(0);
    }
    close(fds[1]);
    outcome o{-1000, 0};
    ssize_t got = read(fds[0], &o, sizeof o);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (got != sizeof o) o.code = WIFSIGNALED(st) ? -WTERMSIG(st) : -1000 - WEXITSTATUS(st);
    return o;
}

// Data entry, calculation with the point 20, 5, export of everything, a store, the exit;
// then Enters for the message about the memory, wherever it comes.
keys session() {
    keys k = {k_enter, k_enter, k_esc, k_enter, k_enter, '2', '0', k_enter, '5', k_enter, k_enter, k_esc,
              hot("З"), hot("В"), k_enter, hot("Б"), 'a', k_enter, k_esc, k_esc, k_enter};
    for (int i = 0; i < 40; ++i) k.push_back(k_enter);
    return k;
}
}  // namespace

TEST(Faults, MemoryRunningOutAnywhereEndsInOrder) {
    const keys k = session();
    std::string dir = temp_dir();
    // Enough memory: the session completes and parks.
    long enough = 1 << 14;
    outcome full{};
    for (; enough < (1L << 26); enough *= 2) {
        robust::clear_dir(dir);
        full = limited_run(k, enough, dir);
        if (full.code == 0) break;
    }
    ASSERT_EQ(full.code, 0) << "the session never completed";
    EXPECT_EQ(full.tracked, 0);
    // Limits from nothing up: every 16 bytes through start-up, then 400 steps to there.
    std::vector<long> limits;
    for (long l = 0; l < 4096; l += 16) limits.push_back(l);
    for (int i = 0; i < 400; ++i) limits.push_back(4096 + (enough - 4096) * i / 400);
    int ran_out = 0, completed = 0;
    for (long l : limits) {
        robust::clear_dir(dir);
        outcome o = limited_run(k, l, dir);
        ASSERT_TRUE(o.code == 0 || o.code == 1) << "limit " << l << ": exit " << o.code;
        (o.code == 1 ? ran_out : completed)++;
        // Whatever was written before the memory ran out is whole.
        EXPECT_EQ(robust::check_written(dir, {}, true), "") << "limit " << l;
    }
    EXPECT_GT(ran_out, 300);
    RecordProperty("limit_completing", static_cast<int>(enough));
    RecordProperty("ran_out", ran_out);
    RecordProperty("completed", completed);
    std::filesystem::remove_all(dir);
}

TEST(Faults, LibraryFilesThatAreNoRegularFiles) {
    struct {
        const char* what;
        const char* index;    // "dir", "fifo", "loop", or the index's text
        const char* data1;    // the same for d_s_2.d1 ("" none)
        const char* listed;   // on the page once the source menu is open
        const char* load;     // the message after choosing set 1; none: not listed
    } cases[] = {
        // An index that is there but cannot be read is no empty library: a message at the
        // start says so; Enter on it, and the source menu has nothing to list.
        {"index is a directory", "dir", "", "Индекс библиотеки d_s_2.fls не читается: это не обычный файл", nullptr},
        {"index is a FIFO", "fifo", "", "Индекс библиотеки d_s_2.fls не читается: это не обычный файл", nullptr},
        {"index is a symlink loop", "loop", "", "Индекс библиотеки d_s_2.fls не читается: ссылки ведут по кругу", nullptr},
        {"data file is a FIFO", "1\n1 набор\n", "fifo", "набор", "Ошибка чтения файла входных данных  d_s_2.d1"},
        {"data file is a symlink loop", "1\n1 набор\n", "loop", "В библиотеке входных данных нет файлов", nullptr},
        {"data file is a directory", "1\n1 набор\n", "dir", "набор", "Ошибка чтения файла входных данных  d_s_2.d1"},
    };
    auto make = [](const std::string& path, const std::string& kind) {
        if (kind == "dir")
            mkdir(path.c_str(), 0755);
        else if (kind == "fifo")
            mkfifo(path.c_str(), 0644);
        else if (kind == "loop")
            symlink(path.c_str(), path.c_str());
        else
            robust::writefile(path, kind);
    };
    for (auto& c : cases) {
        std::string dir = temp_dir();
        make(dir + "/d_s_2.fls", cp866::from_utf8(c.index));
        if (*c.data1) make(dir + "/d_s_2.d1", c.data1);
        // The source menu; then its second entry, if any, and Enter for a message.
        bool index_bad = std::string(c.index).size() < 5;
        scenario menu = run_scenario(2, index_bad ? std::vector<int>{} : std::vector<int>{k_enter}, &dir);
        ASSERT_EQ(menu.code, script_end) << c.what;
        std::string shown;
        for (int x = 0; x < 25; ++x) shown += menu.text(x);
        EXPECT_NE(shown.find(c.listed), std::string::npos) << c.what << ": " << shown;
        if (index_bad) {
            scenario empty = run_scenario(2, {k_enter, k_enter}, &dir);
            shown.clear();
            for (int x = 0; x < 25; ++x) shown += empty.text(x);
            EXPECT_NE(shown.find("В библиотеке входных данных нет файлов"), std::string::npos) << c.what;
        }
        if (c.load) {
            scenario load = run_scenario(2, {k_enter, k_down, k_enter}, &dir);
            ASSERT_EQ(load.code, script_end) << c.what;
            std::string page;
            for (int x = 9; x <= 15; ++x) page += load.text(x);
            EXPECT_NE(page.find(c.load), std::string::npos) << c.what;
            scenario after = run_scenario(2, {k_enter, k_down, k_enter, k_enter, k_esc, k_esc, k_enter}, &dir);
            EXPECT_EQ(after.code, 0) << c.what << ": the message answered, the program goes on";
        }
        std::filesystem::remove_all(dir);
    }
}
