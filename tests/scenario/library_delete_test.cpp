// Deleting a set from the library's list: the first, a middle or the last set, the only
// one, a change of mind, and an index that cannot be written; the files checked byte for
// byte and the remaining sets loaded again.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/script.h"
#include "tests/support/inputkit.h"
#include "tests/support/needs.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
using keys = std::vector<int>;

std::string desc30(const char* utf8) {
    std::string s = cp866::from_utf8(utf8);
    s.resize(30, ' ');
    return s;
}

const char* const names[] = {"первый", "второй", "третий"};
// Set k (1..3): k edges, each (k, 0) to (k, 9).
std::string data(int k) {
    std::string v = std::to_string(k) + "/";
    for (int i = 0; i < k; ++i) v += std::to_string(k) + "/0/" + std::to_string(k) + "/9/";
    return vals(v) + "\n";
}
std::string entry(int k) { return std::to_string(k) + " " + desc30(names[k - 1]) + "\n"; }

struct LibraryDelete : ::testing::Test {
    std::string dir = temp_dir();
    void SetUp() override {
        put_file(dir + "/d_s_2.fls", "3\n" + entry(1) + entry(2) + entry(3));
        for (int k = 1; k <= 3; ++k) put_file(dir + "/d_s_2.d" + std::to_string(k), data(k));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The bar opens the list; `down` steps to the set, Del, then the answer's keys.
    scenario del(int down, const keys& answer) {
        keys k = {k_enter};
        for (int i = 0; i < down; ++i) k.push_back(k_down);
        return run_scenario(2, k + keys{k_del} + answer, &dir);
    }
    // The list shown at the start of a run: the texts of its rows after "Клавиатура", up
    // to the import entry, which closes every list.
    std::vector<std::string> listed() {
        scenario s = run_scenario(2, {k_enter}, &dir);
        std::vector<std::string> out;
        for (int r = 3; r < 13; ++r) {
            std::string t = s.text(r, 23, 28);
            if (s.text(r, 21, 21) != "│") break;   // the bottom frame line: the list ends
            if (s.text(r, 23, 45) == "Из текстового файла ...") {
                EXPECT_EQ(s.text(r + 1, 21, 21), "└") << "the import entry comes last";
                break;
            }
            out.push_back(t);
        }
        return out;
    }
    // The count on the form after loading list entry n.
    std::string loads(int n) {
        keys k = {k_enter};
        for (int i = 0; i < n; ++i) k.push_back(k_down);
        scenario s = run_scenario(2, k + keys{k_enter}, &dir);
        return s.text(2, 1, 78);
    }
};
}  // namespace

TEST_F(LibraryDelete, FirstMiddleLast) {
    struct {
        int set;
        std::vector<int> left;
    } cases[] = {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}};
    for (auto& c : cases) {
        SetUp();
        scenario s = del(c.set, {k_left, k_enter});   // "Нет" stands first: Left to "Да"
        ASSERT_EQ(s.code, script_end) << c.set;
        std::string index = std::to_string(c.left.size()) + "\n";
        for (int k : c.left) index += entry(k);
        EXPECT_EQ(get_file(dir + "/d_s_2.fls"), index) << "set " << c.set;
        EXPECT_FALSE(has_file(dir + "/d_s_2.d" + std::to_string(c.set))) << "set " << c.set;
        EXPECT_FALSE(has_file(dir + "/d_s_2.fls.new"));
        for (int k : c.left) EXPECT_EQ(get_file(dir + "/d_s_2.d" + std::to_string(k)), data(k)) << c.set << " " << k;
        // The list is shown again without it; the others keep their files and load.
        EXPECT_EQ(s.text(2, 23, 32), "Клавиатура") << c.set;
        EXPECT_EQ(s.text(3, 23, 28), names[c.left[0] - 1]) << c.set;
        EXPECT_EQ(s.text(4, 23, 28), names[c.left[1] - 1]) << c.set;
        EXPECT_EQ(s.text(5, 23, 45), "Из текстового файла ...") << "after the two sets";
        EXPECT_EQ(s.text(6, 22, 31), "──────────") << "the frame closes after the import entry";
        EXPECT_EQ(listed(), (std::vector<std::string>{names[c.left[0] - 1], names[c.left[1] - 1]})) << c.set;
        for (int n = 1; n <= 2; ++n)
            EXPECT_EQ(loads(n), count_line(".." + std::to_string(c.left[static_cast<std::size_t>(n - 1)]))) << c.set;
        TearDown();
        dir = temp_dir();
    }
}

TEST_F(LibraryDelete, QuestionNamesTheSet) {
    scenario s = del(2, {});
    EXPECT_EQ(between_bars(s.text(11)), "Удалить набор \"второй\" ?");
    EXPECT_EQ(s.attr(13, 42), 32) << "\"Нет\" stands first";
}

TEST_F(LibraryDelete, NoEscAndKeyboardChangeNothing) {
    const std::string index = get_file(dir + "/d_s_2.fls");
    struct {
        const char* what;
        int down;
        keys answer;
    } cases[] = {
        {"Нет", 2, {k_enter}},
        {"Esc", 2, {k_esc}},
        {"Del on Клавиатура", 0, {k_enter}},
    };
    for (auto& c : cases) {
        scenario s = del(c.down, c.answer);
        ASSERT_EQ(s.code, script_end) << c.what;
        EXPECT_EQ(get_file(dir + "/d_s_2.fls"), index) << c.what;
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(get_file(dir + "/d_s_2.d" + std::to_string(k)), data(k)) << c.what;
        EXPECT_EQ(listed().size(), 3u) << c.what;
    }
}

TEST_F(LibraryDelete, TheLastOneLeavesTheKeyboardAlone) {
    for (int k = 3; k >= 1; --k) ASSERT_EQ(del(k, {k_left, k_enter}).code, script_end) << k;
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), "0\n");
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(has_file(dir + "/d_s_2.d" + std::to_string(k)));
    scenario s = run_scenario(2, {k_enter}, &dir);
    EXPECT_EQ(s.text(2, 23, 32), "Клавиатура");
    EXPECT_EQ(s.text(3, 23, 45), "Из текстового файла ...");
    EXPECT_EQ(s.text(4, 22, 33), "────────────") << "two items";
    EXPECT_NE(s.text(22).find("В библиотеке входных данных нет файлов"), std::string::npos);
    // Deleting the last of them in one run goes straight on to the keyboard's menu; after
    // each deletion the cursor stands on the set that took the deleted one's place.
    SetUp();
    scenario one = run_scenario(2, {k_enter, k_down, k_del, k_left, k_enter, k_del, k_left, k_enter,
                                    k_del, k_left, k_enter},
                                &dir);
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), "0\n");
    EXPECT_NE(one.text(22).find("В библиотеке входных данных нет файлов"), std::string::npos);
}

// The new index cannot be written (the disk is full): the message, and the library, its
// files and its list as they were, with no temporary file left behind.
TEST_F(LibraryDelete, IndexThatCannotBeWrittenChangesNothing) {
    small_fs fs(dir + "/fs", 64 * 1024);
    NEEDS_OR_SKIP(fs.mounted, "mounting a tmpfs is not allowed here");
    const std::string outer = dir;
    dir = fs.at;
    const std::string index = get_file(outer + "/d_s_2.fls");
    put_file(dir + "/d_s_2.fls", index);
    for (int k = 1; k <= 3; ++k) put_file(dir + "/d_s_2.d" + std::to_string(k), data(k));
    fill_up(dir + "/filler", 0);
    scenario s = del(2, {k_left, k_enter});
    EXPECT_EQ(page_message(s.page.data(), 11),
              "Проблема : индекс библиотеки d_s_2.fls не записан: недостаточно места на диске");
    scenario after = del(2, {k_left, k_enter, k_enter});
    ASSERT_EQ(after.code, script_end);
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), index);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(get_file(dir + "/d_s_2.d" + std::to_string(k)), data(k)) << k;
    EXPECT_EQ(after.text(5, 23, 28), names[2]) << "the list still holds all three";
    EXPECT_EQ(listed().size(), 3u);
    auto here = std::filesystem::directory_iterator(dir);
    EXPECT_EQ(std::distance(begin(here), end(here)), 5) << "index, three sets and the filler; no temporary";
    dir = outer;
}

// An index edited by hand may list one data file under two entries: deleting one of them
// keeps the file for the other, and deleting that one too removes it.
TEST_F(LibraryDelete, FileSharedByTwoEntriesStaysWithTheOther) {
    const std::string twice = std::string("1 ") + desc30("третий") + "\n";
    put_file(dir + "/d_s_2.fls", "3\n" + entry(1) + entry(2) + twice);
    ASSERT_EQ(del(1, {k_left, k_enter}).code, script_end);
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), "2\n" + entry(2) + twice);
    EXPECT_EQ(get_file(dir + "/d_s_2.d1"), data(1)) << "the other entry still names it";
    EXPECT_EQ(listed(), (std::vector<std::string>{names[1], names[2]}));
    EXPECT_EQ(loads(2), count_line("..1"));
    ASSERT_EQ(del(2, {k_left, k_enter}).code, script_end);
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), "1\n" + entry(2));
    EXPECT_FALSE(has_file(dir + "/d_s_2.d1")) << "no entry names it any more";
}

// The same without root: a file-size limit makes the new index's write fail on any file
// system.
TEST_F(LibraryDelete, IndexWriteRefusedChangesNothing) {
    const std::string index = get_file(dir + "/d_s_2.fls");
    scenario s, after;
    {
        fsize_limit some(16);
        s = del(2, {k_left, k_enter});
        after = del(2, {k_left, k_enter, k_enter});
    }
    EXPECT_EQ(page_message(s.page.data(), 11),
              "Проблема : индекс библиотеки d_s_2.fls не записан: файл больше допустимого размера");
    ASSERT_EQ(after.code, script_end);
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), index);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(get_file(dir + "/d_s_2.d" + std::to_string(k)), data(k)) << k;
    EXPECT_EQ(after.text(5, 23, 28), names[2]) << "the list still holds all three";
    auto here = std::filesystem::directory_iterator(dir);
    EXPECT_EQ(std::distance(begin(here), end(here)), 4) << "index and three sets; no temporary";
}
