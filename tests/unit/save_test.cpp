// The save menu and the text export with real files: 80-byte lines, the order of the two
// texts, the file name from the dialog, replacing, and the failures to create or write.
#include <gtest/gtest.h>

#include "tests/support/page.h"

#include <sys/stat.h>

#include <clocale>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/video.h"
#include "platform/script.h"
#include "save/save.h"
#include "textmem/stream.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "task/results.h"
#include "tests/support/calctext.h"
#include "tests/support/inputkit.h"
#include "tests/support/keymix.h"
#include "tests/support/picture.h"
#include "tests/support/workdir.h"
#include "tests/support/needs.h"

namespace {
using keys = std::vector<int>;

// A chain of lines made by the test: line k holds `text` + k (CP866), blanks after it,
// in alternating attributes that the export must drop.
struct chain {
    std::vector<list> lines;
    std::vector<std::string> texts;   // the 78 characters of each line, CP866
    chain(int n, const char* utf8) : lines(static_cast<std::size_t>(n)) {
        for (int k = 0; k < n; ++k) {
            std::string t = k % 5 == 4 ? "" : cp866::from_utf8(utf8) + std::to_string(k);
            t.resize(78, ' ');
            texts.push_back(t);
            for (int j = 0; j < 78; ++j)
                lines[k].dat[j] = {static_cast<uchar>(t[j]), static_cast<uchar>(j % 2 ? 30 : 18)};
            lines[k].next = k + 1 < n ? &lines[k + 1] : nullptr;
        }
    }
    list* first() { return lines.empty() ? nullptr : &lines[0]; }
    std::string exported() const {
        std::string s;
        for (auto& t : texts) s += t + "\r\n";
        return s;
    }
};

class SaveExport : public ::testing::Test {
protected:
    void SetUp() override {
        task_ready();
        saveinit();
        inpinit();
        numlib = 0;
    }
    void TearDown() override {
        darea0 = nullptr;   // the test's own chains are gone by now
        dmrow = 0;
        varea0 = oldv0;
        vmrow = oldvm;
    }
    input_state keep;
    list* oldv0 = varea0;
    int oldvm = vmrow;
    workdir wd;
};

const keys preset = {k_enter};
}  // namespace

TEST_F(SaveExport, ExportWritesTheLinesAsTheyAre) {
    chain data(7, "Данные строка "), results(12, "Результат ");
    struct {
        const char* name;
        int mode;
        chain* a;
        chain* b;
        std::string want;
    } cases[] = {
        {"the input text", 0, &data, nullptr, data.exported()},
        {"the results text", 0, &results, nullptr, results.exported()},
        {"both, the input first", 1, &data, &results, data.exported() + results.exported()},
    };
    for (auto& c : cases) {
        int bells = plat_bells();
        EXPECT_FALSE(stops(preset, [&c] {
            svarea(c.mode, c.a->first(), static_cast<int>(c.a->lines.size()),
                   c.b ? c.b->first() : nullptr, c.b ? static_cast<int>(c.b->lines.size()) : 0);
        })) << c.name;
        EXPECT_EQ(plat_bells() - bells, 2) << c.name << ": two beeps tell the export is done";
        std::string got = get_file("forprn.res");
        EXPECT_EQ(got.size() % 80, 0u) << c.name;
        EXPECT_EQ(got, c.want) << c.name;
    }
    EXPECT_EQ(get_file("forprn.res").size(), 19u * 80) << "7 data lines and 12 result lines";
    // A second export under the same name replaces the file.
    chain small(3, "x");
    stops(preset, [&small] { svarea(0, small.first(), 3, nullptr, 0); });
    EXPECT_EQ(get_file("forprn.res"), small.exported());
}

TEST_F(SaveExport, FileNameFromTheDialog) {
    struct {
        keys typed;
        const char* file;   // null: nothing written
    } cases[] = {
        {preset, "forprn.res"},
        {typed("ab") + keys{k_enter}, "ab.res"},
        {typed("ab   ") + keys{k_enter}, "ab.res"},
        {typed("a b") + keys{k_enter}, "a b.res"},
        {keys{k_left, 'x', k_enter}, "forprx.res"},
        {keys{' ', k_enter}, "forprn.res"},   // nothing left: the default
        {typed("d/x") + keys{k_enter}, "d/x.res"},
        {keys{k_esc}, nullptr},
    };
    chain text(2, "t");
    for (auto& c : cases) {
        workdir d;
        mkdir("d", 0755);
        EXPECT_FALSE(stops(c.typed, [&text] { svarea(0, text.first(), 2, nullptr, 0); }));
        if (!c.file) {
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                                    std::filesystem::directory_iterator()),
                      1) << "nothing beside the directory d";
            continue;
        }
        EXPECT_EQ(get_file(c.file), text.exported()) << c.file;
    }
}

TEST_F(SaveExport, FileThatCannotBeCreated) {
    chain text(2, "t");
    mkdir("forprn.res", 0755);
    mkfifo("pipe.res", 0644);
    struct {
        keys typed;
        const char* name;
        const char* why;
    } cases[] = {
        {preset, "forprn.res", "под этим именем не обычный файл"},
        {typed("pipe") + keys{k_enter}, "pipe.res", "под этим именем не обычный файл"},
        {typed("no/x") + keys{k_enter}, "no/x.res", "нет такой папки"},   // a directory that does not exist
    };
    for (auto& c : cases) {
        task_ready();   // no box left over from the case before
        ASSERT_TRUE(stops(c.typed, [&text] { svarea(0, text.first(), 2, nullptr, 0); }))
            << c.name << ": never blocks on a pipe";
        EXPECT_EQ(box_message(11), std::string("Проблема : не могу создать файл с именем ") + c.name + ": " + c.why);
        keys k = c.typed;
        k.push_back(k_enter);
        EXPECT_FALSE(stops(k, [&text] { svarea(0, text.first(), 2, nullptr, 0); }));
    }
    EXPECT_TRUE(std::filesystem::is_directory("forprn.res"));
}

// A write that fails half way (no file may grow past 1000 bytes here, as on a full disk)
// leaves the file the export would have replaced exactly as it was, and nothing beside.
TEST_F(SaveExport, FailedExportKeepsTheOldFile) {
    chain old(3, "старое "), text(60, "строка ");
    ASSERT_FALSE(stops(preset, [&old] { svarea(0, old.first(), 3, nullptr, 0); }));
    ASSERT_EQ(get_file("forprn.res"), old.exported());
    chmod("forprn.res", 0640);
    int bells = plat_bells();
    {
        fsize_limit some(1000);
        ASSERT_TRUE(stops(preset, [&text] { svarea(0, text.first(), 60, nullptr, 0); }));
        EXPECT_EQ(box_message(11), "Проблема : не могу создать файл с именем forprn.res: файл больше допустимого размера");
        EXPECT_FALSE(stops({k_enter, k_enter}, [&text] { svarea(0, text.first(), 60, nullptr, 0); }));
    }
    EXPECT_EQ(get_file("forprn.res"), old.exported()) << "the old export, byte for byte";
    EXPECT_EQ(plat_bells() - bells, 2) << "each message's bell, never the two of success";
    auto here = std::filesystem::directory_iterator(".");
    EXPECT_EQ(std::distance(begin(here), end(here)), 1) << "no new file left behind";
    // A replacement that succeeds keeps the old file's permissions.
    ASSERT_FALSE(stops(preset, [&text] { svarea(0, text.first(), 60, nullptr, 0); }));
    EXPECT_EQ(get_file("forprn.res"), text.exported());
    struct stat st;
    ASSERT_EQ(stat("forprn.res", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A name that is a symbolic link: the file the link leads to is replaced, and the link
// stays, through chains of links and links relative to their own directory.
TEST_F(SaveExport, ExportThroughSymbolicLinks) {
    struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;   // link, what it holds
        const char* target;   // the file that gets the export
    } cases[] = {
        {"a link to a file", {{"forprn.res", "out/real.txt"}}, "out/real.txt"},
        {"a link to a link", {{"forprn.res", "out/hop"}, {"out/hop", "real.txt"}}, "out/real.txt"},
        {"a link that leads nowhere yet", {{"forprn.res", "out/new.txt"}}, "out/new.txt"},
    };
    chain text(4, "t");
    for (auto& c : cases) {
        workdir d;
        std::filesystem::create_directory("out");
        put_file("out/real.txt", "old");
        for (auto& l : c.links) ASSERT_EQ(symlink(l.second, l.first), 0) << c.name;
        ASSERT_FALSE(stops(preset, [&text] { svarea(0, text.first(), 4, nullptr, 0); })) << c.name;
        EXPECT_EQ(get_file(c.target), text.exported()) << c.name;
        for (auto& l : c.links)
            EXPECT_TRUE(std::filesystem::is_symlink(l.first)) << c.name << ": " << l.first;
        auto out = std::filesystem::directory_iterator("out");
        EXPECT_EQ(std::distance(begin(out), end(out)), static_cast<long>(c.links.size()) + (c.target == std::string("out/new.txt") ? 1 : 0))
            << c.name << ": no temporary file left";
    }
}

// The name goes to the file system in the locale's encoding: typed in Cyrillic it is the
// name the user's shell shows; a locale that cannot spell it refuses it with the message,
// which shows the name as typed.
TEST_F(SaveExport, NameInTheLocaleEncoding) {
    struct {
        const char* locale;
        const char* typed;
        const char* file;   // as the file system holds it; null: refused
    } cases[] = {
        {"C.UTF-8", "файл", "файл.res"},
        {"C.UTF-8", "ab", "ab.res"},
        {"C", "ab", "ab.res"},
        {"C", "файл", nullptr},
    };
    chain text(2, "t");
    for (auto& c : cases) {
        workdir d;
        task_ready();
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << c.locale;
        keys k = typed(c.typed) + keys{k_enter};
        bool waited = stops(k, [&text] { svarea(0, text.first(), 2, nullptr, 0); });
        std::setlocale(LC_ALL, "C");
        if (c.file) {
            EXPECT_FALSE(waited) << c.locale << " " << c.typed;
            EXPECT_EQ(get_file(c.file), text.exported()) << c.locale << " " << c.typed;
            continue;
        }
        EXPECT_TRUE(waited) << c.locale << " " << c.typed;
        EXPECT_EQ(box_message(11), std::string("Проблема : не могу создать файл с именем ") + c.typed +
                                       ".res: имя не пишется в кодировке системы");
        auto here = std::filesystem::directory_iterator(".");
        EXPECT_EQ(std::distance(begin(here), end(here)), 0) << c.locale << " " << c.typed;
    }
}

TEST_F(SaveExport, FullDiskIsNotReportedAsDone) {
    small_fs fs("fs", 64 * 1024);
    NEEDS_OR_SKIP(fs.mounted, "mounting a tmpfs is not allowed here");
    std::filesystem::current_path("fs");
    fill_up("filler", 0);
    chain text(60, "строка ");
    ASSERT_TRUE(stops(preset, [&text] { svarea(0, text.first(), 60, nullptr, 0); }));
    EXPECT_EQ(box_message(11), "Проблема : не могу создать файл с именем forprn.res: недостаточно места на диске");
    int bells = plat_bells();
    EXPECT_FALSE(stops({k_enter, k_enter}, [&text] { svarea(0, text.first(), 60, nullptr, 0); }));
    EXPECT_FALSE(has_file("forprn.res")) << "no partial export left behind";
    auto here = std::filesystem::directory_iterator(".");
    EXPECT_EQ(std::distance(begin(here), end(here)), 1) << "the filler alone, no temporary file";
    EXPECT_EQ(plat_bells() - bells, 1) << "the message's bell, not the two of success";
    std::filesystem::current_path(wd.path);
}

TEST_F(SaveExport, MenuResultsAndFlags) {
    struct {
        keys k;
        int result;
    } cases[] = {{{k_esc}, 0}, {{k_right}, 1}, {{k_left}, -1}};
    save_flags = tracked("1100");
    for (auto& c : cases) {
        int r = 99;
        status("x");
        EXPECT_FALSE(stops(c.k, [&r] { r = save(); }));
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(row_text(22, 3, 10), std::string(8, ' ')) << "comment cleared";
    }
    chain data(5, "d"), results(22, "r");
    darea0 = data.first();
    dmrow = 5;
    varea0 = results.first();
    vmrow = 22;
    const int hot_r = static_cast<uchar>("Р"_cp[0]), hot_v = static_cast<uchar>("В"_cp[0]);
    const int hot_a = static_cast<uchar>("А"_cp[0]), hot_b = static_cast<uchar>("Б"_cp[0]);
    // With "1100" the results cannot be exported: the hot keys do nothing.
    EXPECT_TRUE(stops({hot_r, hot_v}, [] { save(); }));
    EXPECT_FALSE(has_file("forprn.res"));
    EXPECT_TRUE(stops({hot_a, k_enter}, [] { save(); }));
    EXPECT_EQ(get_file("forprn.res"), data.exported());
    save_flags = tracked("1111");
    EXPECT_TRUE(stops({hot_v, k_enter}, [] { save(); }));
    EXPECT_EQ(get_file("forprn.res"), data.exported() + results.exported());
    EXPECT_TRUE(stops({hot_r, k_enter}, [] { save(); }));
    EXPECT_EQ(get_file("forprn.res"), results.exported());
    // Библиотека stores the current values.
    use_values(default_values, false);
    darea0 = data.first();
    dmrow = 5;
    EXPECT_TRUE(stops({hot_b, k_enter}, [] { save(); }));
    EXPECT_EQ(get_file("d_s_2.d1"), vals(default_values) + "\n");
}

namespace {
// The state after a calculation on the default data and the query (20, 5): the graph,
// the tree and the results text, as the save menu finds them.
struct calculated {
    calctext text;
    calculated() {
        parkdata();
        text.preprocess();
        text.locate(20, 5);
        varea0 = text.first;
        vmrow = text.rows;
    }
    ~calculated() {
        text.clear();
        parkdata();
    }
};

// The picture file holds the calculation: three edges, the dropped top edge, one point.
void expect_picture(const std::string& file, const std::string& what) {
    xml_doc d = xml_parse(get_file(file));
    ASSERT_EQ(d.error, "") << what;
    EXPECT_EQ(elements(*d.root, "line", "edge").size(), 3u) << what;
    EXPECT_EQ(elements(*d.root, "line", "dropped").size(), 1u) << what;
    auto q = elements(*d.root, "circle", "query");
    ASSERT_EQ(q.size(), 1u) << what;
    EXPECT_EQ(attr_num(*q[0], "cx"), 20);
    EXPECT_EQ(attr_num(*q[0], "cy"), 5);
}
}  // namespace

TEST_F(SaveExport, PictureItemInTheMenu) {
    calculated calc;
    const int hot_s = static_cast<uchar>("С"_cp[0]);
    save_flags = tracked("11111");
    EXPECT_TRUE(stops({k_end, k_up, k_up}, [] { save(); }));
    EXPECT_EQ(row_text(6, 8, 22), "│ Схема       │") << "the fifth item, the box as wide as before";
    EXPECT_EQ(row_text(7, 8, 22), "│ Дерево      │");
    EXPECT_EQ(row_text(8, 8, 22), "│ Граф        │");
    EXPECT_EQ(row_text(9, 8, 22), "└─────────────┘");
    EXPECT_EQ(row_attr(6, 10), 32) << "the cursor on it";
    EXPECT_EQ(row_text(22, 4, 55), "Записать рисунок графа, трапеций и точек в файл .svg");
    EXPECT_TRUE(stops({}, [] { save(); }));
    EXPECT_EQ(row_attr(6, 10), 116) << "its red hot letter";
    EXPECT_EQ(row_attr(6, 11), 112);

    // Disabled until a calculation: no red letter, the hot key does nothing.
    save_flags = tracked("11110");
    EXPECT_TRUE(stops({hot_s, k_end, k_up, k_up}, [] { save(); }));
    EXPECT_FALSE(has_file("forprn.svg"));
    EXPECT_EQ(row_attr(6, 10), 0) << "a disabled item under the cursor is black";
    EXPECT_EQ(row_text(24, 3, 50).find("Enter"), std::string::npos);
    EXPECT_TRUE(stops({}, [] { save(); }));
    EXPECT_EQ(row_attr(6, 10), 112);
    EXPECT_TRUE(stops({k_end, k_up, k_up, k_enter}, [] { save(); })) << "Enter on it does nothing";
    EXPECT_FALSE(has_file("forprn.svg"));
}

TEST_F(SaveExport, PictureWrittenUnderTheName) {
    calculated calc;
    save_flags = tracked("11111");
    struct {
        keys typed;
        const char* file;   // null: nothing written
    } cases[] = {
        {{keymix_cp("С"), k_enter}, "forprn.svg"},
        {{keymix_cp("с"), k_enter}, "forprn.svg"},
        {{'C', k_enter}, "forprn.svg"},
        {{'c', k_enter}, "forprn.svg"},
        {{k_end, k_up, k_up, k_enter, k_enter}, "forprn.svg"},
        {typed("Сab   ") + keys{k_enter}, "ab.svg"},
        {keys{keymix_cp("С"), ' ', k_enter}, "forprn.svg"},   // nothing left: the default
        {keys{keymix_cp("С"), k_left, 'x', k_enter}, "forprx.svg"},
        {keys{keymix_cp("С"), k_esc}, nullptr},
    };
    for (auto& c : cases) {
        workdir d;
        int bells = plat_bells();
        EXPECT_TRUE(stops(c.typed, [] { save(); })) << "back in the menu";
        if (!c.file) {
            EXPECT_TRUE(std::filesystem::is_empty(".")) << "nothing written";
            EXPECT_EQ(plat_bells(), bells);
            continue;
        }
        expect_picture(c.file, c.file);
        EXPECT_EQ(plat_bells() - bells, 2) << c.file;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                                std::filesystem::directory_iterator()), 1) << "only " << c.file;
    }
    // Written again under the same name: replaced.
    put_file("forprn.svg", std::string(100000, 'x'));
    EXPECT_TRUE(stops({keymix_cp("С"), k_enter}, [] { save(); }));
    expect_picture("forprn.svg", "replaced");
}

// "Дерево" writes the picture of the tree under the name asked for, by its hot key in either
// layout or from its place under "Схема"; like the picture, only after a calculation.
TEST_F(SaveExport, TreeItemWritesTheTreePicture) {
    calculated calc;
    save_flags = tracked("11111");
    struct {
        keys typed;
        const char* file;
    } cases[] = {
        {{keymix_cp("Д"), k_enter}, "forprn.svg"},
        {{keymix_cp("д"), k_enter}, "forprn.svg"},
        {{'L', k_enter}, "forprn.svg"},   // the same key in the Latin layout
        {{k_end, k_up, k_enter, k_enter}, "forprn.svg"},
        {typed("Дtree") + keys{k_enter}, "tree.svg"},
    };
    for (auto& c : cases) {
        workdir d;
        EXPECT_TRUE(stops(c.typed, [] { save(); })) << c.file;
        xml_doc doc = xml_parse(get_file(c.file));
        ASSERT_EQ(doc.error, "") << c.file;
        // The example's tree: (10,0)-(30,20), edge 4 of the form, over its two neighbours.
        auto nodes = elements(*doc.root, "g", "node");
        ASSERT_EQ(nodes.size(), 3u);
        EXPECT_EQ(nodes[0]->attrs.at("id"), "n1");
        EXPECT_NE(title_of(*nodes[0]).find("ребро 4 (10,0)–(30,20)"), std::string::npos) << title_of(*nodes[0]);
        EXPECT_EQ(elements(*doc.root, "line", "branch").size(), 2u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
    }
    workdir d;
    save_flags = tracked("11110");
    EXPECT_TRUE(stops({keymix_cp("Д"), k_enter}, [] { save(); }));
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "no tree before a calculation";
}

TEST_F(SaveExport, PictureThatCannotBeWritten) {
    calculated calc;
    save_flags = tracked("11111");
    mkdir("forprn.svg", 0755);
    int bells = plat_bells();
    ASSERT_TRUE(stops({keymix_cp("С"), k_enter}, [] { save(); }));
    EXPECT_EQ(box_message(11), "Проблема : не могу создать файл с именем forprn.svg: под этим именем не обычный файл");
    EXPECT_EQ(plat_bells() - bells, 1) << "the message's bell only";
    EXPECT_TRUE(stops({keymix_cp("С"), k_enter, k_enter}, [] { save(); })) << "the menu stays open";
    EXPECT_TRUE(std::filesystem::is_directory("forprn.svg"));
}

// The picture is written as the text export is: a failed write leaves the old file byte
// for byte and nothing beside it; a Cyrillic name reaches the file system in the locale's
// encoding.
TEST_F(SaveExport, PictureReplacedOnlyWhenWholeAndNamedInTheLocale) {
    calculated calc;
    save_flags = tracked("11111");
    put_file("forprn.svg", "old picture");
    {
        fsize_limit some(100);
        ASSERT_TRUE(stops({keymix_cp("С"), k_enter}, [] { save(); }));
        EXPECT_EQ(box_message(11), "Проблема : не могу создать файл с именем forprn.svg: файл больше допустимого размера");
    }
    EXPECT_EQ(get_file("forprn.svg"), "old picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()), 1) << "no new file left behind";

    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    keys k = keys{keymix_cp("С")} + typed("рис") + keys{k_enter};
    bool back = stops(k, [] { save(); });
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(back);
    expect_picture("рис.svg", "a Cyrillic name");
}
