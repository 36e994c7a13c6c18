// The input-data library with real files in a private directory: reading and verifying
// the index, loading a set (and refusing one that does not fit the form), storing a new
// set, and every failure of the files, a full disk included.
#include <gtest/gtest.h>

#include "tests/support/page.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/keys.h"
#include "input/library.h"
#include "platform/script.h"
#include "tests/support/inputkit.h"
#include "tests/support/workdir.h"
#include "tests/support/needs.h"

namespace {
// A distinct valid set per file number n: one edge whose start X is n.
std::string set_of(int n) { return vals("1/" + std::to_string(n) + "/0/9/9/") + "\n"; }

std::string desc30(const std::string& utf8) {
    std::string s = cp866::from_utf8(utf8.c_str());
    s.resize(30, ' ');
    return s;
}

std::string message_text() { return box_message(11); }

class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        task_ready();
        inpinit();
        numlib = 0;
        use_values(default_values, false);
        change_flag = 0;
    }
    input_state keep;
    workdir wd;
};
}  // namespace

TEST_F(LibraryFiles, IndexIsVerifiedAgainstTheDataFiles) {
    struct {
        const char* name;
        const char* index;      // null: no index file
        std::vector<int> data;  // data files present
        std::vector<std::string> descs;
        std::vector<int> files;  // the file each entry loads
        bool integrity;         // "Нарушена целостность библиотеки"
    } cases[] = {
        {"no index", nullptr, {1}, {}, {}, false},
        {"empty index", "", {1}, {}, {}, false},
        {"three sets, the second missing", "3\n1 a\n2 b\n3 c\n", {1, 3}, {"a", "c"}, {1, 3}, true},
        {"two sets, the last missing", "2\n1 a\n2 b\n", {1}, {"a"}, {1}, false},
        {"first missing", "2\n1 a\n2 b\n", {2}, {"b"}, {2}, true},
        {"own numbers kept in a gap", "2\n1 a\n3 c\n", {1, 3}, {"a", "c"}, {1, 3}, false},
        {"entry without a description", "2\n1\n2 b\n", {1, 2}, {"", "b"}, {1, 2}, false},
        {"no final line end", "1\n1 a", {1}, {"a"}, {1}, false},
        {"count above the entries", "5\n1 a\n", {1}, {"a"}, {1}, false},
        {"count below the entries", "1\n1 a\n2 b\n", {1, 2}, {"a"}, {1}, false},
        {"count not a number", "x\n1 a\n", {1}, {}, {}, false},
        {"description with blanks kept", "1\n1 один два  \n", {1}, {"один два  "}, {1}, false},
        // Edited on another system: a CR before each LF belongs to the line end.
        {"CR LF line ends", "2\r\n1 a\r\n2 b\r\n", {1, 2}, {"a", "b"}, {1, 2}, false},
        {"CR LF after a bare number", "2\r\n1\r\n2 b\r\n", {1, 2}, {"", "b"}, {1, 2}, false},
        {"a CR inside a description stays", "1\n1 a\rb\n", {1}, {"a♪b"}, {1}, false},   // ♪: byte 13
    };
    for (auto& c : cases) {
        workdir d;
        task_ready();
        if (c.index) put_file("d_s_2.fls", cp866::from_utf8(c.index));
        for (int n : c.data) put_file("d_s_2.d" + std::to_string(n), set_of(n));

        bool waited = stops({}, readlib);
        EXPECT_EQ(waited, c.integrity) << c.name;
        if (waited) {
            EXPECT_EQ(message_text(), "Нарушена целостность библиотеки") << c.name;
            EXPECT_FALSE(stops({k_enter}, readlib)) << c.name;
        }
        ASSERT_EQ(numlib, static_cast<int>(c.descs.size())) << c.name;
        if (numlib) {
            EXPECT_EQ(cp866::to_utf8(datlib[0]), "Клавиатура");
        }
        for (int k = 1; k <= numlib; ++k) {
            EXPECT_EQ(cp866::to_utf8(datlib[k]), c.descs[k - 1]) << c.name << " entry " << k;
            ASSERT_EQ(inpload(k), 1) << c.name << " entry " << k;
            EXPECT_EQ(std::string(dsyms), vals("1/" + std::to_string(c.files[k - 1]) + "/0/9/9/"))
                << c.name << ": entry " << k << " reads the file of its own number";
        }
    }
}

TEST_F(LibraryFiles, SourceMenuListsTheSets) {
    put_file("d_s_2.fls", cp866::from_utf8("2\n1 первый\n2 второй\n"));
    put_file("d_s_2.d1", set_of(1));
    put_file("d_s_2.d2", set_of(2));
    readlib();
    ASSERT_EQ(numlib, 2);
    ASSERT_TRUE(stops({}, [] { inpmenu(); }));
    EXPECT_EQ(row_text(2, 23, 32), "Клавиатура");
    EXPECT_EQ(row_text(3, 23, 28), "первый");
    EXPECT_EQ(row_text(4, 23, 28), "второй");
    EXPECT_NE(row_text(22).find("Выберите источник входных данных"), std::string::npos);
    int r = -9;
    stops({k_down, k_down, k_enter}, [&r] { r = inpmenu(); });
    EXPECT_EQ(r, 2);
}

TEST_F(LibraryFiles, EmptyLibraryOffersTheKeyboardAlone) {
    readlib();
    EXPECT_EQ(numlib, 0);
    ASSERT_TRUE(stops({}, [] { inpmenu(); }));
    EXPECT_EQ(row_text(2, 23, 32), "Клавиатура");
    EXPECT_NE(row_text(22).find("В библиотеке входных данных нет файлов"), std::string::npos);
    struct {
        int key;
        int result;
    } keys[] = {{k_enter, 0}, {k_esc, -1}, {k_right, -2}, {k_left, -3}};
    for (auto& k : keys) {
        int r = -9;
        EXPECT_FALSE(stops({k.key}, [&r] { r = inpmenu(); }));
        EXPECT_EQ(r, k.result) << k.key;
    }
}

// Loading checks the whole file against the form before anything changes: a refused
// file leaves the values, the laid-out form and the flags exactly as they were.
TEST_F(LibraryFiles, LoadTakesOnlyFilesThatFitTheForm) {
    const std::string d = vals(default_values);
    std::string edges16 = vals("10/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/");
    const char* const sep = "нет разделителя после последнего значения";
    struct {
        const char* name;
        std::string bytes;
        int values;        // 0: refused
        const char* why;   // the message after the file's name
    } cases[] = {
        {"the default data", d + "\n", 17, nullptr},
        {"no line end", d, 17, nullptr},
        {"one edge", vals("1/1/2/3/4/\n"), 5, nullptr},
        {"an empty coordinate (the confirmation refuses it later)", vals("1//2/3/4/\n"), 5, nullptr},
        {"a count with leading zeros", vals("004/") + edges16 + "\n", 17, nullptr},
        {"digits and a line end only", "4101020\n", 0, sep},
        {"an empty file", "", 0, "файл пуст"},
        {"a line end only", "\n", 0, "файл пуст"},
        {"a count above the edges", vals("5/") + edges16 + "\n", 0, "рёбер 5, а координат 16 (нужно 20)"},
        {"a count below the edges", vals("3/") + edges16 + "\n", 0, "рёбер 3, а координат 16 (нужно 12)"},
        {"an empty count with edges", vals("/") + edges16 + "\n", 0, "число рёбер \"\": нужно 1..999"},
        {"a count of edges without edges", vals("2/\n"), 0, "рёбер 2, а координат 0 (нужно 8)"},
        {"a count of zero", vals("0/\n"), 0, "число рёбер \"0\": нужно 1..999"},
        {"values beyond whole edges", d + vals("7/\n"), 0, "рёбер 4, а координат 17 (нужно 16)"},
        {"a coordinate longer than its field", vals("1/12345/0/9/9/\n"), 0,
         "ребро 1, значение \"12345\": нужно целое число 0..9999"},
        {"a count longer than its field", vals("0004/") + edges16 + "\n", 0,
         "число рёбер \"0004\": нужно 1..999"},
        {"a count past the form", vals("1000/") + edges16 + "\n", 0, "число рёбер \"1000\": нужно 1..999"},
        {"a letter", vals("1/1a/0/9/9/\n"), 0, "ребро 1, значение \"1a\": нужно целое число 0..9999"},
        {"a minus sign", vals("1/-5/0/9/9/\n"), 0, "ребро 1, значение \"-5\": нужно целое число 0..9999"},
        {"a letter in the third edge", vals("3/1/1/1/1/2/2/2/2/3/3/x/3/\n"), 0,
         "ребро 3, значение \"x\": нужно целое число 0..9999"},
        {"a blank inside a number", vals("1/1 5/0/9/9/\n"), 0,
         "ребро 1, значение \"1 5\": нужно целое число 0..9999"},
        {"a line end inside", vals("1/\n1/0/9/9/\n"), 0, "ребро 1, значение: нужно целое число 0..9999"},
        {"a NUL inside", std::string("1\x01" "1\0" "1\x01" "0\x01" "9\x01" "9\x01\n", 13), 0,
         "ребро 1, значение: нужно целое число 0..9999"},
        // A file edited on another system: a CR before the LF is part of the line end.
        // (Such files were refused once; they are the same set.)
        {"CR LF at the end", d + "\r\n", 17, nullptr},
        {"a CR alone at the end", d + "\r", 0, sep},
        {"CR LF twice", d + "\r\n\r\n", 0, sep},
        {"bytes after the line end", d + "\nxyz", 0, sep},
        {"two line ends", d + "\n\n", 0, sep},
        {"the last value unterminated", d + "20\n", 0, sep},
        {"a huge file", std::string(200000, '\x01'), 0, "файл слишком велик"},
    };
    put_file("d_s_2.fls", "1\n1 x\n");
    for (auto& c : cases) {
        put_file("d_s_2.d1", c.bytes);
        readlib();
        ASSERT_EQ(numlib, 1);
        use_values(default_values);
        change_flag = 0;
        char* before = dsyms;
        list* form = darea0;
        std::string line1 = line_text(chain_line(1));
        bool waited = stops({}, [] { inpload(1); });
        if (c.values) {
            EXPECT_FALSE(waited) << c.name << ": loaded without a message";
            EXPECT_EQ(dsymnum, c.values) << c.name;
            std::string want = c.bytes;
            if (!want.empty() && want.back() == '\n') want.pop_back();
            if (!want.empty() && want.back() == '\r') want.pop_back();
            EXPECT_EQ(std::string(dsyms), want) << c.name;
            EXPECT_EQ(change_flag, 1) << c.name;
            EXPECT_EQ(dmrow, 0) << c.name << ": the old form is released";
            continue;
        }
        EXPECT_TRUE(waited) << c.name;
        EXPECT_EQ(message_text(), std::string("d_s_2.d1: ") + c.why) << c.name;
        clear_page();
        int r = -1;
        stops({k_enter}, [&r] { r = inpload(1); });
        EXPECT_EQ(r, 0) << c.name;
        EXPECT_EQ(dsyms, before) << c.name;
        EXPECT_EQ(std::string(dsyms), d) << c.name;
        EXPECT_EQ(dsymnum, 17) << c.name;
        EXPECT_EQ(change_flag, 0) << c.name;
        EXPECT_EQ(darea0, form) << c.name;
        EXPECT_EQ(dmrow, 5) << c.name;
        EXPECT_EQ(line_text(chain_line(1)), line1) << c.name;
    }
}

// Blanks around the digits of a number are read as the computation reads them: the set
// loads with the blanks gone, where what is left fits the field.
TEST_F(LibraryFiles, ValuesPaddedByBlanksLoad) {
    struct {
        const char* name;
        std::string bytes, want;
    } cases[] = {
        {"a blank before", vals("1/ 5/0/9/9/\n"), vals("1/5/0/9/9/")},
        {"blanks on both sides", vals("  2 /1/ 2 /3  /   4/5/6/7/8/\n"), vals("2/1/2/3/4/5/6/7/8/")},
        {"a field's width of digits among blanks", vals("1/ 9999 /0/0/1/\n"), vals("1/9999/0/0/1/")},
        {"all blanks: empty", vals("1/    /0/0/1/\n"), vals("1//0/0/1/")},
    };
    put_file("d_s_2.fls", "1\n1 x\n");
    for (auto& c : cases) {
        put_file("d_s_2.d1", c.bytes);
        readlib();
        use_values(default_values);
        ASSERT_FALSE(stops({}, [] { inpload(1); })) << c.name << ": loaded without a message";
        EXPECT_EQ(std::string(dsyms), c.want) << c.name;
        EXPECT_EQ(dsymnum, count_values(c.want)) << c.name;
    }
}

TEST_F(LibraryFiles, UnreadableDataFileIsReported) {
    put_file("d_s_2.fls", "2\n1 x\n2 y\n");
    put_file("d_s_2.d1", set_of(1));
    put_file("d_s_2.d2", set_of(2));
    readlib();
    ASSERT_EQ(numlib, 2);
    std::remove("d_s_2.d1");                         // gone since the library was read
    std::remove("d_s_2.d2");
    mkdir("d_s_2.d2", 0755);                         // a directory cannot be read as a set
    for (int k : {1, 2}) {
        char* before = dsyms;
        ASSERT_TRUE(stops({}, [k] { inpload(k); })) << k;
        EXPECT_EQ(message_text(), "Ошибка чтения файла входных данных  d_s_2.d" + std::to_string(k));
        int r = -1;
        stops({k_enter}, [&r, k] { r = inpload(k); });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(dsyms, before);
    }
}

TEST_F(LibraryFiles, StoreIntoEmptyLibrary) {
    readlib();
    int bells = plat_bells();
    ASSERT_FALSE(stops({k_enter}, svdata)) << "the preset description, no message";
    EXPECT_EQ(plat_bells() - bells, 1) << "one beep tells the set is stored";
    EXPECT_EQ(get_file("d_s_2.d1"), vals(default_values) + "\n");
    std::string desc = desc30("d_s_2.d1");
    EXPECT_EQ(get_file("d_s_2.fls"), "1\n1 " + desc + "\n");
    ASSERT_EQ(numlib, 1);
    EXPECT_EQ(std::string(datlib[1]), desc);
    EXPECT_FALSE(has_file("d_s_2.fls.new"));
    auto here = std::filesystem::directory_iterator(".");
    EXPECT_EQ(std::distance(begin(here), end(here)), 2) << "the index and the set, no temporary file";

    // A second set with a typed description goes after the first.
    use_values("1/5/6/7/8/", false);
    ASSERT_FALSE(stops(typed("Пример") + std::vector<int>{k_enter}, svdata));
    EXPECT_EQ(get_file("d_s_2.d2"), vals("1/5/6/7/8/") + "\n");
    EXPECT_EQ(get_file("d_s_2.fls"),
              "2\n1 " + desc + "\n2 " + desc30("Пример") + "\n");
    EXPECT_EQ(get_file("d_s_2.d1"), vals(default_values) + "\n");
    ASSERT_EQ(numlib, 2);

    // Loading gives back what was stored.
    ASSERT_EQ(inpload(1), 1);
    EXPECT_EQ(std::string(dsyms), vals(default_values));
    EXPECT_EQ(dsymnum, 17);
    ASSERT_EQ(inpload(2), 1);
    EXPECT_EQ(std::string(dsyms), vals("1/5/6/7/8/"));
    EXPECT_EQ(dsymnum, 5);
}

TEST_F(LibraryFiles, EscapeInTheDescriptionWritesNothing) {
    put_file("d_s_2.fls", "1\n1 x\n");
    put_file("d_s_2.d1", set_of(1));
    readlib();
    int bells = plat_bells();
    ASSERT_FALSE(stops({k_esc}, svdata));
    EXPECT_EQ(plat_bells(), bells) << "nothing stored, no beep";
    EXPECT_EQ(get_file("d_s_2.fls"), "1\n1 x\n");
    EXPECT_FALSE(has_file("d_s_2.d2"));
    EXPECT_EQ(numlib, 1);
}

// After an entry was dropped, the new set takes a number above every listed one, the
// listed sets keep their files, and the rewritten index is whole again.
TEST_F(LibraryFiles, StoreAfterBrokenIntegrityKeepsEveryFile) {
    put_file("d_s_2.fls", "3\n1 a\n2 b\n3 c\n");
    put_file("d_s_2.d1", set_of(1));
    put_file("d_s_2.d3", set_of(3));
    EXPECT_FALSE(stops({k_enter}, readlib));
    ASSERT_EQ(numlib, 2);
    ASSERT_FALSE(stops(typed("new") + std::vector<int>{k_enter}, svdata))
        << "the rewritten index has no gap left to report";
    EXPECT_EQ(get_file("d_s_2.fls"), "3\n1 a\n3 c\n4 " + desc30("new") + "\n");
    EXPECT_EQ(get_file("d_s_2.d1"), set_of(1));
    EXPECT_EQ(get_file("d_s_2.d3"), set_of(3));
    EXPECT_EQ(get_file("d_s_2.d4"), vals(default_values) + "\n");
    EXPECT_FALSE(has_file("d_s_2.d2"));
    ASSERT_EQ(numlib, 3);
    struct {
        int entry;
        std::string values;
    } loads[] = {{1, set_of(1)}, {2, set_of(3)}, {3, vals(default_values) + "\n"}};
    for (auto& l : loads) {
        ASSERT_EQ(inpload(l.entry), 1);
        EXPECT_EQ(std::string(dsyms) + "\n", l.values) << l.entry;
    }
}

// Past the last number the index can hold, a new set takes the lowest free number.
TEST_F(LibraryFiles, NumbersPastTheLastTakeAFreeOne) {
    put_file("d_s_2.fls", "2\n1 a\n999 z\n");
    put_file("d_s_2.d1", set_of(1));
    put_file("d_s_2.d999", set_of(999));
    readlib();
    ASSERT_EQ(numlib, 2);
    ASSERT_FALSE(stops({k_enter}, svdata));
    EXPECT_EQ(get_file("d_s_2.fls"), "3\n1 a\n999 z\n2 " + desc30("d_s_2.d2") + "\n");
    EXPECT_EQ(get_file("d_s_2.d999"), set_of(999));
    EXPECT_EQ(get_file("d_s_2.d2"), vals(default_values) + "\n");
}

// A data file that cannot be written (here: no file may grow at all) stops the store
// before the index is touched, and leaves no empty data file behind.
TEST_F(LibraryFiles, DataFileThatCannotBeCreated) {
    put_file("d_s_2.fls", "1\n1 x\n");
    put_file("d_s_2.d1", set_of(1));
    readlib();
    {
        fsize_limit none(0);
        ASSERT_TRUE(stops({k_enter}, svdata));
        // The reason is the limit's, not a full disk.
        EXPECT_EQ(message_text(), "Проблема : набор не записан в библиотеку (d_s_2.d2): файл больше допустимого размера");
        EXPECT_FALSE(stops({k_enter, k_enter}, svdata));
    }
    EXPECT_EQ(get_file("d_s_2.fls"), "1\n1 x\n");
    EXPECT_FALSE(has_file("d_s_2.d2"));
    EXPECT_EQ(numlib, 1);
}

// The index cannot be written (longer than any file may grow, while the data file fits):
// the old index stays whole and the new data file, listed nowhere, is removed.
TEST_F(LibraryFiles, IndexThatCannotBeCreatedLeavesTheOldOne) {
    std::string index = "1\n1 " + std::string(100, 'x') + "\n";
    put_file("d_s_2.fls", index);
    put_file("d_s_2.d1", set_of(1));
    readlib();
    ASSERT_EQ(numlib, 1);
    {
        fsize_limit some(static_cast<long>(vals(default_values).size()) + 1);
        ASSERT_TRUE(stops({k_enter}, svdata));
        EXPECT_EQ(message_text(), "Проблема : индекс библиотеки d_s_2.fls не записан: файл больше допустимого размера");
        EXPECT_FALSE(stops({k_enter, k_enter}, svdata));
    }
    EXPECT_EQ(get_file("d_s_2.fls"), index);
    EXPECT_FALSE(has_file("d_s_2.d2"));
    auto here = std::filesystem::directory_iterator(".");
    EXPECT_EQ(std::distance(begin(here), end(here)), 2) << "nothing but the two files";
    EXPECT_EQ(numlib, 1);
    ASSERT_EQ(inpload(1), 1);
    EXPECT_EQ(std::string(dsyms) + "\n", set_of(1));
}

// A planted temporary name is no way in: the new index is written under a name of its
// own, so neither a directory nor a symbolic link of the old fixed name is touched.
TEST_F(LibraryFiles, PlantedTemporaryIndexIsLeftAlone) {
    struct {
        const char* name;
        bool link;   // a symbolic link to a victim file; else a directory
    } cases[] = {{"a directory", false}, {"a link to another file", true}};
    for (auto& c : cases) {
        workdir d;
        put_file("d_s_2.fls", "1\n1 x\n");
        put_file("d_s_2.d1", set_of(1));
        put_file("victim", "keep me");
        if (c.link)
            ASSERT_EQ(symlink("victim", "d_s_2.fls.new"), 0);
        else
            ASSERT_EQ(mkdir("d_s_2.fls.new", 0755), 0);
        readlib();
        ASSERT_FALSE(stops({k_enter}, svdata)) << c.name << ": stored without a message";
        EXPECT_EQ(get_file("d_s_2.fls"), "2\n1 x\n2 " + desc30("d_s_2.d2") + "\n") << c.name;
        EXPECT_EQ(get_file("victim"), "keep me") << c.name;
        EXPECT_EQ(numlib, 2) << c.name;
        auto here = std::filesystem::directory_iterator(".");
        EXPECT_EQ(std::distance(begin(here), end(here)), 5)
            << c.name << ": index, two sets, the planted name and the victim; no temporary left";
    }
}

// The index is replaced by a rename: one that is a symbolic link keeps leading to the
// library's index, which is what gets the new entry.
TEST_F(LibraryFiles, IndexBehindASymbolicLink) {
    std::filesystem::create_directory("lib");
    put_file("lib/index", "1\n1 x\n");
    put_file("d_s_2.d1", set_of(1));
    ASSERT_EQ(symlink("lib/index", "d_s_2.fls"), 0);
    readlib();
    ASSERT_FALSE(stops({k_enter}, svdata));
    EXPECT_TRUE(std::filesystem::is_symlink("d_s_2.fls"));
    EXPECT_EQ(get_file("lib/index"), "2\n1 x\n2 " + desc30("d_s_2.d2") + "\n");
    EXPECT_EQ(numlib, 2);
}

// A new set never writes over a file on disk, listed or not: it takes the first number
// from one above the highest listed whose data file does not exist.
TEST_F(LibraryFiles, NewSetOverwritesNoFile) {
    struct {
        const char* name;
        const char* index;          // null: no index
        std::vector<int> data;      // data files present (set_of(n) each)
        const char* planted;        // d_s_2.d2 as "dir", "link" (dangling) or "" none
        int number;                 // the new set's file number
        const char* new_index;
    } cases[] = {
        {"an unlisted file above the listed", "1\n1 A\n", {1, 2}, "", 3, "2\n1 A\n3 "},
        {"unlisted files in a row", "1\n1 A\n", {1, 2, 3, 4}, "", 5, "2\n1 A\n5 "},
        {"index lost", nullptr, {1}, "", 2, "1\n2 "},
        {"index empty", "", {1}, "", 2, "1\n2 "},
        {"a directory of the next name", "1\n1 A\n", {1}, "dir", 3, "2\n1 A\n3 "},
        {"a dangling link of the next name", "1\n1 A\n", {1}, "link", 3, "2\n1 A\n3 "},
    };
    for (auto& c : cases) {
        workdir d;
        if (c.index) put_file("d_s_2.fls", c.index);
        for (int n : c.data) put_file("d_s_2.d" + std::to_string(n), set_of(n));
        if (std::string(c.planted) == "dir") mkdir("d_s_2.d2", 0755);
        if (std::string(c.planted) == "link") symlink("nowhere", "d_s_2.d2");
        readlib();
        std::string file = "d_s_2.d" + std::to_string(c.number);
        ASSERT_FALSE(stops({k_enter}, svdata)) << c.name;
        EXPECT_EQ(get_file("d_s_2.fls"), c.new_index + desc30(file) + "\n") << c.name;
        EXPECT_EQ(get_file(file), vals(default_values) + "\n") << c.name;
        for (int n : c.data)
            EXPECT_EQ(get_file("d_s_2.d" + std::to_string(n)), set_of(n)) << c.name << " file " << n;
        if (std::string(c.planted) == "link") {
            EXPECT_TRUE(std::filesystem::is_symlink("d_s_2.d2")) << c.name;
            EXPECT_FALSE(has_file("nowhere")) << c.name << ": the link was not followed";
        }
    }
}

// Index and data files beyond the largest the formats provide for are damaged files,
// read no further than the cap, sparse files of more than 4 GiB included; a file at the
// cap is read whole.
TEST_F(LibraryFiles, FilesPastTheirSize) {
    // 999 entries of the longest form, each number of three digits and each line ended
    // by CR LF: the largest index there can be.
    std::string full = "999\r\n";
    for (int k = 1; k <= 999; ++k) {
        char num[4];
        std::snprintf(num, sizeof num, "%03d", k);
        full += std::string(num) + " " + desc30("набор " + std::to_string(k)) + "\r\n";
        put_file("d_s_2.d" + std::to_string(k), set_of(k));
    }
    put_file("d_s_2.fls", full);
    readlib();
    ASSERT_EQ(numlib, 999) << "an index of " << full.size() << " bytes is whole";
    EXPECT_EQ(std::string(datlib[999]), desc30("набор 999"));
    put_file("d_s_2.fls", full + "\n");
    ASSERT_TRUE(stops({}, [] { readlib(); })) << "a message says the index cannot be read";
    EXPECT_EQ(message_text(), "Индекс библиотеки d_s_2.fls не читается: файл слишком велик");
    clear_page();
    stops({k_enter}, [] { readlib(); });
    EXPECT_EQ(numlib, 0) << "one byte more is no index";

    struct {
        const char* name;
        long long index_size;   // the index: "1\n1 x\n" followed by zeros up to this size
    } indexes[] = {{"just past the cap", static_cast<long long>(full.size()) + 1},
                   {"4 GiB and a byte", (1LL << 32) + 1}};
    for (auto& c : indexes) {
        put_file("d_s_2.fls", "1\n1 x\n");
        std::filesystem::resize_file("d_s_2.fls", static_cast<std::uintmax_t>(c.index_size));
        EXPECT_FALSE(stops({k_enter}, [] { readlib(); })) << c.name;
        EXPECT_EQ(numlib, 0) << c.name;
    }

    put_file("d_s_2.fls", "2\n1 x\n2 y\n");
    readlib();
    ASSERT_EQ(numlib, 2);
    struct {
        const char* name;
        long long size;   // set_of(1), then zeros up to this size
    } data[] = {{"past the cap", 65536}, {"4 GiB and a byte", (1LL << 32) + 1}};
    for (auto& c : data) {
        put_file("d_s_2.d1", set_of(1));
        std::filesystem::resize_file("d_s_2.d1", static_cast<std::uintmax_t>(c.size));
        ASSERT_TRUE(stops({}, [] { inpload(1); })) << c.name;
        EXPECT_EQ(message_text(), "d_s_2.d1: файл слишком велик") << c.name;
        EXPECT_FALSE(stops({k_enter}, [] { inpload(1); })) << c.name;
    }
    ASSERT_EQ(inpload(2), 1) << "the other set still loads";
}

// A full disk: the data file, then the index, run out of space; neither store is
// reported as done, and the old index stays whole.
TEST_F(LibraryFiles, FullDisk) {
    struct {
        const char* name;
        long spare;   // bytes left free before the store
        const char* message;
    } cases[] = {
        {"no room for the data file", 0,
         "Проблема : набор не записан в библиотеку (d_s_2.d2): недостаточно места на диске"},
        {"room for the data file only", 4096,
         "Проблема : индекс библиотеки d_s_2.fls не записан: недостаточно места на диске"},
    };
    for (auto& c : cases) {
        small_fs fs("fs", 64 * 1024);
        NEEDS_OR_SKIP(fs.mounted, "mounting a tmpfs is not allowed here");
        std::filesystem::current_path("fs");
        std::string index = "1\n1 " + desc30("x") + "\n";
        put_file("d_s_2.fls", index);
        put_file("d_s_2.d1", set_of(1));
        readlib();
        ASSERT_EQ(numlib, 1);
        fill_up("filler", c.spare);
        ASSERT_TRUE(stops({k_enter}, svdata)) << c.name;
        EXPECT_EQ(message_text(), c.message) << c.name;
        EXPECT_FALSE(stops({k_enter, k_enter}, svdata)) << c.name;
        EXPECT_EQ(get_file("d_s_2.fls"), index) << c.name;
        EXPECT_FALSE(has_file("d_s_2.d2")) << c.name << ": a data file no index lists is removed";
        auto here = std::filesystem::directory_iterator(".");
        EXPECT_EQ(std::distance(begin(here), end(here)), 3) << c.name << ": index, set and filler; no temporary";
        EXPECT_EQ(get_file("d_s_2.d1"), set_of(1)) << c.name;
        EXPECT_EQ(numlib, 1) << c.name;
        std::filesystem::current_path(wd.path);
    }
}
