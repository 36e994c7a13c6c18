// The save menu in the whole program: what it offers before and after a calculation, and
// an export that fails leaves the menu open and the program running.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "tests/support/inputkit.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<uchar>(cp866::from_utf8(utf8)[0]); }
const keys enter_defaults = {k_enter, k_enter, k_esc, k_enter};
}  // namespace

TEST(SaveScenario, BeforeTheCalculationOnlyTheInputCanBeSaved) {
    std::string dir;
    // Esc leaves the calculation menu that opened by itself; on "Запись" the results
    // items refuse their hot keys, "Аргументы" exports the form.
    keys k = enter_defaults + keys{k_esc, hot("З"), hot("Р"), hot("В"), hot("А"), k_enter, k_esc,
                                   k_esc, k_enter};
    scenario s = run_scenario(2, k, &dir);
    EXPECT_EQ(s.code, 0);
    bool ok = false;
    std::vector<std::string> got = export_lines(get_file(dir + "/forprn.res"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, typical_form());
    std::filesystem::remove_all(dir);
}

TEST(SaveScenario, FailedExportKeepsTheMenuOpen) {
    std::string dir = temp_dir();
    mkdir((dir + "/forprn.res").c_str(), 0755);
    keys k = enter_defaults + keys{k_esc, hot("З"), hot("А"), k_enter};
    scenario s = run_scenario(2, k, &dir);
    ASSERT_EQ(s.code, script_end);
    EXPECT_NE(s.text(11).find("Проблема : не могу создать файл с именем forprn.res"),
              std::string::npos);
    scenario after = run_scenario(2, k + keys{k_enter}, &dir);
    ASSERT_EQ(after.code, script_end);
    EXPECT_EQ(after.text(2, 10, 19), "Библиотека") << "the save menu is shown again";
    std::filesystem::remove_all(dir);
}

// A typed character the system cannot hold (the locale could not decode it, or code page
// 866 has no form for it) is answered with a note, also with the sound off, and the name
// typed around it is kept as it was.
TEST(SaveScenario, CharacterThatCannotBeTypedIsRefusedWithANote) {
    std::string dir = temp_dir();
    keys name = enter_defaults + keys{k_esc, hot("З"), hot("А"), ' ', 'a', key_refused, 'b'};
    scenario in = run_scenario(2, name, &dir);
    ASSERT_EQ(in.code, script_end);
    EXPECT_NE(in.text(22).find("Этот символ не вводится: его нет в кодировке терминала"), std::string::npos)
        << in.text(22);
    // The refusal is heard as well as read (with the sound on: one argument, the tune's key
    // first): one bell more than the same keys without it, and the note is the refused
    // key's own, not there without it.
    const keys loud = keys{'x'} + enter_defaults + keys{k_esc, hot("З"), hot("А"), ' ', 'a'};
    scenario with = run_scenario(1, loud + keys{key_refused, 'b'});
    scenario without = run_scenario(1, loud + keys{'b'});
    ASSERT_EQ(with.code, script_end);
    ASSERT_EQ(without.code, script_end);
    EXPECT_EQ(with.bells, without.bells + 1);
    EXPECT_NE(with.text(22).find("Этот символ не вводится"), std::string::npos) << with.text(22);
    EXPECT_EQ(without.text(22).find("Этот символ не вводится"), std::string::npos);
    scenario done = run_scenario(2, name + keys{k_enter}, &dir);
    ASSERT_EQ(done.code, script_end);
    bool ok = false;
    std::vector<std::string> got = export_lines(get_file(dir + "/ab.res"), &ok);
    EXPECT_TRUE(ok) << "the export goes to ab.res";
    EXPECT_EQ(got, typical_form());
    std::filesystem::remove_all(dir);
}
