// Plain edge files through the whole program: the save item "Граф" writes one, the source
// list's last entry reads it back as a new set with the same value string, a file that
// does not fit is refused with its line and reason, and a library whose index cannot be
// read stores nothing. Beside them the notes that say what was written, the edge number
// in the form's prompt and an empty password setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/script.h"
#include "tests/support/inputkit.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<uchar>(cp866::from_utf8(utf8)[0]); }
const keys enter_defaults = {k_enter, k_enter, k_esc, k_enter};
// The source list of an empty library, its import entry, the preset file name.
const keys import_preset = {k_enter, k_down, k_enter, k_enter};

std::string desc30(const std::string& cp) {
    std::string s = cp;
    s.resize(30, ' ');
    return s;
}

std::string page_text(const scenario& s) {
    std::string t;
    for (int x = 0; x < 25; ++x) t += s.text(x) + "\n";
    return t;
}
}  // namespace

TEST(EdgeFileIO, GraphWrittenThenImportedGivesTheSameValues) {
    std::string dir;
    // The default data, out of the calculation menu, "Запись", "Граф", the preset name.
    scenario out = run_scenario(2, enter_defaults + keys{k_esc, hot("З"), hot("Г"), k_enter}, &dir);
    ASSERT_EQ(out.code, script_end);
    EXPECT_EQ(get_file(dir + "/forprn.txt"), "4\n10 20 30 20\n10 0 10 20\n30 0 30 20\n10 0 30 20\n");
    EXPECT_EQ(between_bars(out.text(22)), "Записано в файл forprn.txt")
        << "said in words with the sound off";

    // Read back: the description preset to the file's name; the form laid out from it.
    scenario in = run_scenario(2, import_preset + keys{k_enter}, &dir);
    ASSERT_EQ(in.code, script_end);
    EXPECT_EQ(get_file(dir + "/d_s_2.d1"), vals(default_values) + "\n") << "the same value string";
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), "1\n1 " + desc30("forprn.txt") + "\n");
    EXPECT_EQ(in.text(2, 1, 78), count_line("..4"));
    EXPECT_EQ(in.text(3, 1, 78), edge_line("..10", "..20", "..30", "..20"));
    EXPECT_EQ(between_bars(in.text(22)), "Набор записан в библиотеку, файл d_s_2.d1");

    // The stored set loads like any other: the list's second entry.
    scenario again = run_scenario(2, {k_enter, k_down, k_enter}, &dir);
    EXPECT_EQ(again.text(2, 1, 78), count_line("..4"));
    EXPECT_EQ(again.text(6, 1, 78), edge_line("..10", "...0", "..30", "..20"));
    std::filesystem::remove_all(dir);
}

TEST(EdgeFileIO, GraphOfAnotherNameAndTheImportOfIt) {
    std::string dir;
    // A name with blanks around it: they are no part of it.
    keys k = enter_defaults + keys{k_esc, hot("З"), hot("Г"), ' ', ' '} + typed("grid  ") + keys{k_enter};
    ASSERT_EQ(run_scenario(2, k, &dir).code, script_end);
    EXPECT_TRUE(has_file(dir + "/grid.txt"));
    keys in = keys{k_enter, k_down, k_enter} + typed("  grid.txt ") + keys{k_enter} + typed("сетка") +
              keys{k_enter};
    ASSERT_EQ(run_scenario(2, in, &dir).code, script_end);
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), "1\n1 " + desc30(cp866::from_utf8("сетка")) + "\n");
    std::filesystem::remove_all(dir);
}

TEST(EdgeFileIO, RefusedFilesSayWhyAndChangeNothing) {
    struct {
        const char* name;
        std::string bytes;   // null bytes: no file
        const char* message;
    } cases[] = {
        {"no file", "", "forprn.txt: файл не найден"},
        {"three numbers", "1 2 3 4\n1 2 3\n", "forprn.txt, строка 2: в строке нужно 4 числа (x1 y1 x2 y2), а их 3"},
        {"past the range", "# grid\n1 2 3 99999\n", "forprn.txt, строка 2: значение 4 \"99999\": нужно целое число 0..9999"},
        {"negative", "1 -5 3 4\n", "forprn.txt, строка 1: значение 2 \"-5\": нужно целое число 0..9999"},
        {"letters", "1 2 3 4\nx y z w\n", "forprn.txt, строка 2: значение 1 \"x\": нужно целое число 0..9999"},
        {"count zero", "0\n", "forprn.txt, строка 1: число рёбер \"0\": нужно 1..999"},
        {"count past the form", "1000\n1 2 3 4\n", "forprn.txt, строка 1: число рёбер \"1000\": нужно 1..999"},
        {"count and edges disagree", "5\n1 2 3 4\n5 6 7 8\n", "forprn.txt, строка 1: рёбер объявлено 5, а в файле 2"},
        {"only comments", "# nothing yet\n", "forprn.txt: в файле нет рёбер"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = temp_dir();
        if (!c.bytes.empty()) put_file(dir + "/forprn.txt", c.bytes);
        scenario s = run_scenario(2, import_preset, &dir);
        ASSERT_EQ(s.code, script_end);
        EXPECT_EQ(between_bars(s.text(11)), c.message);
        // Enter on the message: back in the source list, nothing stored.
        scenario after = run_scenario(2, import_preset + keys{k_enter}, &dir);
        EXPECT_NE(page_text(after).find("Из текстового файла ..."), std::string::npos);
        EXPECT_FALSE(has_file(dir + "/d_s_2.fls"));
        EXPECT_FALSE(has_file(dir + "/d_s_2.d1"));
        std::filesystem::remove_all(dir);
    }
}

// An index that is there but cannot be read: the message at the start, then no store
// writes anything; an import says so too, and its edges are the form's data all the same.
TEST(EdgeFileIO, UnreadableIndexStoresNothingTheImportStillLoads) {
    std::string dir = temp_dir();
    std::filesystem::create_directory(dir + "/d_s_2.fls");
    put_file(dir + "/forprn.txt", "1 2 3 4\n");
    scenario start = run_scenario(2, {}, &dir);
    EXPECT_EQ(between_bars(start.text(11)), "Индекс библиотеки d_s_2.fls не читается: это не обычный файл");
    const std::string refused = "Индекс библиотеки не прочитан: запись в библиотеку отключена";
    const keys import = {k_enter, k_enter, k_down, k_enter, k_enter};
    scenario imp = run_scenario(2, import, &dir);
    EXPECT_EQ(between_bars(imp.text(11)), refused);
    scenario loaded = run_scenario(2, import + keys{k_enter}, &dir);
    ASSERT_EQ(loaded.code, script_end);
    EXPECT_EQ(loaded.text(2, 1, 78), count_line("..1"));
    EXPECT_EQ(loaded.text(3, 1, 78), edge_line("...1", "...2", "...3", "...4"));
    scenario store = run_scenario(2, keys{k_enter} + enter_defaults + keys{k_esc, hot("З"), hot("Б")}, &dir);
    EXPECT_EQ(between_bars(store.text(11)), refused);
    EXPECT_FALSE(has_file(dir + "/d_s_2.d1"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/d_s_2.fls"));
    std::filesystem::remove_all(dir);
}

TEST(EdgeFileIO, NotesSayWhatWasWritten) {
    struct {
        const char* what;
        keys k;
        const char* note;
    } cases[] = {
        {"the form's text", {hot("З"), hot("А"), k_enter}, "Записано в файл forprn.res"},
        {"the library", {hot("З"), hot("Б"), k_enter}, "Набор записан в библиотеку, файл d_s_2.d1"},
    };
    for (auto& c : cases) {
        std::string dir;
        scenario s = run_scenario(2, enter_defaults + keys{k_esc} + c.k, &dir);
        ASSERT_EQ(s.code, script_end) << c.what;
        EXPECT_EQ(between_bars(s.text(22)), c.note) << c.what;
        // The next key ends the note: Down shows the next item's own.
        scenario next = run_scenario(2, enter_defaults + keys{k_esc} + c.k + keys{k_down}, &dir);
        EXPECT_NE(between_bars(next.text(22)), c.note) << c.what;
        std::filesystem::remove_all(dir);
    }
}

TEST(EdgeFileIO, ThePromptNamesTheEdge) {
    // Клавиатура: the count field first, then Tab through the first edge into the second.
    scenario count = run_scenario(2, {k_enter, k_enter});
    EXPECT_EQ(between_bars(count.text(22)), "Необходимо ввести размерность");
    scenario first = run_scenario(2, {k_enter, k_enter, k_tab});
    EXPECT_EQ(between_bars(first.text(22)), "Необходимо ввести целое число, ребро 1 из 4");
    scenario second = run_scenario(2, {k_enter, k_enter, k_tab, k_tab, k_tab, k_tab, k_tab});
    EXPECT_EQ(between_bars(second.text(22)), "Необходимо ввести целое число, ребро 2 из 4");
}

TEST(EdgeFileIO, EmptyPasswordSettingMeansTheDefault) {
    setenv("ZOK_PASSWORD", "", 1);
    scenario bare = run_scenario(0, {k_enter});
    scenario mib = run_scenario(0, typed("mib") + keys{k_enter});
    unsetenv("ZOK_PASSWORD");
    EXPECT_NE(page_text(bare).find("...bad user."), std::string::npos) << "a bare Enter does not get in";
    EXPECT_EQ(mib.text(1, 10, 19), "  Данные  ") << "mib does";
}
