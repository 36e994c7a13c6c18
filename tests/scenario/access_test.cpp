// The library and the exports where the user lacks a right, run as such a user (nobody,
// when the tests run as root, who may read and write anything): an index the user may not
// read, a folder the user may not write. Each says the system's reason and loses nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/cp866.h"
#include "platform/script.h"
#include "tests/support/inputkit.h"
#include "tests/support/needs.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<uchar>(cp866::from_utf8(utf8)[0]); }
const keys enter_defaults = {k_enter, k_enter, k_esc, k_enter};

struct Access : ::testing::Test {
    std::string dir;
    bool can = false;
    void SetUp() override {
        dir = temp_dir();
        can = scenario_unprivileged(true);
    }
    void TearDown() override {
        scenario_unprivileged(false);
        chmod(dir.c_str(), 0700);
        std::filesystem::remove_all(dir);
    }
    std::string note(const scenario& s) const { return between_bars(s.text(22)); }
};
}  // namespace

// An index the user may not read: said at the start with its reason; the list is empty
// and no store writes (a store would otherwise put a new index of one set over the sets
// the user cannot see). The folder itself is writable.
TEST_F(Access, UnreadableIndexIsNotTakenForAnEmptyOne) {
    NEEDS_OR_SKIP(can, "the user nobody cannot be taken");
    const std::string index = "2\n1 one\n2 two\n";
    put_file(dir + "/d_s_2.fls", index);
    put_file(dir + "/d_s_2.d1", vals("1/0/0/5/5/") + "\n");
    put_file(dir + "/d_s_2.d2", vals("1/1/1/6/6/") + "\n");
    chmod((dir + "/d_s_2.fls").c_str(), 0);
    chmod(dir.c_str(), 0777);
    scenario start = run_scenario(2, {}, &dir);
    ASSERT_EQ(start.code, script_end);
    EXPECT_EQ(page_message(start.page.data(), 11), "Индекс библиотеки d_s_2.fls не читается: нет доступа к файлу");
    const keys store = keys{k_enter} + enter_defaults + keys{k_esc, hot("З"), hot("Б")};
    scenario refused = run_scenario(2, store, &dir);
    ASSERT_EQ(refused.code, script_end);
    EXPECT_EQ(page_message(refused.page.data(), 11), "Индекс библиотеки не прочитан: запись в библиотеку отключена");
    // Enter on it, and Enter once more where a description would be asked for.
    ASSERT_EQ(run_scenario(2, store + keys{k_enter, k_enter}, &dir).code, script_end);
    chmod((dir + "/d_s_2.fls").c_str(), 0644);
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), index);
    EXPECT_FALSE(has_file(dir + "/d_s_2.d3"));
    auto here = std::filesystem::directory_iterator(dir);
    EXPECT_EQ(std::distance(begin(here), end(here)), 3) << "nothing written beside the library";
}

// A folder the user may read but not write (a course folder): the import reads the edge
// file, the store fails for want of the right and says so, and the edges are the form's
// data all the same; Esc at the description still leaves the whole import.
TEST_F(Access, ReadOnlyFolderImportLoadsAndSaysWhy) {
    NEEDS_OR_SKIP(can, "the user nobody cannot be taken");
    put_file(dir + "/forprn.txt", "2\n1 2 3 4\n5 6 7 8\n");
    chmod(dir.c_str(), 0555);
    const keys import = {k_enter, k_down, k_enter, k_enter};   // the list, its import, the name
    scenario s = run_scenario(2, import + keys{k_enter}, &dir);
    ASSERT_EQ(s.code, script_end);
    EXPECT_EQ(page_message(s.page.data(), 11),
              "Проблема : набор не записан в библиотеку (d_s_2.d1): нет доступа (запись запрещена)");
    scenario loaded = run_scenario(2, import + keys{k_enter, k_enter}, &dir);
    ASSERT_EQ(loaded.code, script_end);
    EXPECT_EQ(loaded.text(2, 1, 78), count_line("..2"));
    EXPECT_EQ(loaded.text(3, 1, 78), edge_line("...1", "...2", "...3", "...4"));
    EXPECT_EQ(loaded.text(4, 1, 78), edge_line("...5", "...6", "...7", "...8"));
    EXPECT_EQ(note(loaded), "Рёбра загружены в форму, но в библиотеку не записаны");
    // Esc at the description: nothing loaded, back in the source list.
    scenario left = run_scenario(2, import + keys{k_esc}, &dir);
    ASSERT_EQ(left.code, script_end);
    EXPECT_EQ(left.text(2, 1, 78).find("Количество ребер"), std::string::npos);
    EXPECT_NE(left.text(2).find("Клавиатура"), std::string::npos) << left.text(2);
    auto here = std::filesystem::directory_iterator(dir);
    EXPECT_EQ(std::distance(begin(here), end(here)), 1) << "nothing written";
}

// The export in such a folder: the name and the reason, and the menu stays.
TEST_F(Access, ReadOnlyFolderExportSaysWhy) {
    NEEDS_OR_SKIP(can, "the user nobody cannot be taken");
    chmod(dir.c_str(), 0555);
    scenario s = run_scenario(2, enter_defaults + keys{k_esc, hot("З"), hot("А"), k_enter}, &dir);
    ASSERT_EQ(s.code, script_end);
    EXPECT_EQ(page_message(s.page.data(), 11),
              "Проблема : не могу создать файл с именем forprn.res: нет доступа (запись запрещена)");
}
