// zok-locate as a command: its options as getopt_long reads them, its refusals in the
// locale's language (a table of them in Russian and under LC_ALL=C in English, never a
// question mark), "-" and files that cannot be replaced for the picture, and the printout
// and the picture without points.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/locaterun.h"
#include "tests/support/scenario.h"

namespace {
const char* const graph = "10 0 10 20\n30 0 30 20\n10 0 30 20\n";

struct cli_test : ::testing::Test {
    std::string dir = temp_dir();
    void SetUp() override {
        put_file(dir + "/g.txt", graph);
        put_file(dir + "/p.txt", "20 5\n");
        put_file(dir + "/none.txt", "# no points\n");
        put_file(dir + "/bad.d1", "1\x01" "0\x01" "0\x01" "1\x01" "x\x01" "\n");
        std::filesystem::create_directory(dir + "/adir");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

bool ascii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
}  // namespace

// Each refusal once in Russian and once under LC_ALL=C in English: the exit code, the
// line naming what is wrong, nothing on standard output.
TEST_F(cli_test, RefusalsInTheLocalesLanguage) {
    struct {
        const char* args;
        int code;
        const char* ru;
        const char* en;
    } cases[] = {
        {"--bogus g.txt", 2, "zok-locate: неизвестный параметр --bogus", "zok-locate: unknown option --bogus"},
        {"-x g.txt", 2, "zok-locate: неизвестный параметр -x", "zok-locate: unknown option -x"},
        {"--t g.txt", 2, "zok-locate: неоднозначный параметр --t (--tree, --tsv)",
         "zok-locate: ambiguous option --t (--tree, --tsv)"},
        {"g.txt --svg", 2, "zok-locate: после --svg нужно имя файла", "zok-locate: --svg needs a file name"},
        {"--svg= g.txt", 2, "zok-locate: после --svg нужно имя файла", "zok-locate: --svg needs a file name"},
        {"--tree=yes g.txt", 2, "zok-locate: у параметра нет значения: --tree=yes",
         "zok-locate: the option takes no value: --tree=yes"},
        {"g.txt p.txt p.txt", 2, "zok-locate: лишний файл p.txt", "zok-locate: extra operand p.txt"},
        {"--tsv", 2, "zok-locate: не указан файл рёбер", "zok-locate: no edge file given"},
        {"--tree --tsv g.txt", 2, "zok-locate: --tree и --tsv вместе не бывают",
         "zok-locate: --tree and --tsv cannot go together"},
        {"nofile.txt p.txt", 1, "nofile.txt: файл не найден", "nofile.txt: no such file"},
        {"adir p.txt", 1, "adir: это не обычный файл", "adir: not a regular file"},
        {"g.txt none.txt", 1, "none.txt: в файле нет точек", "none.txt: no points in the file"},
        {"bad.d1 p.txt", 1, "bad.d1:1: ребро 1, значение \"x\": нужно целое число 0..9999",
         "bad.d1:1: edge 1, value \"x\": expected a whole number 0..9999"},
        {"--svg /dev/full g.txt p.txt", 1, "/dev/full: не удалось записать рисунок: на диске нет места",
         "/dev/full: cannot write the picture: no space left on the device"},
        {"--svg adir/../nodir/x.svg g.txt p.txt", 1, "adir/../nodir/x.svg: не удалось записать рисунок: нет такого файла или каталога",
         "adir/../nodir/x.svg: cannot write the picture: no such file or directory"},
    };
    for (auto& c : cases) {
        locaterun r = run_locate(dir, c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_EQ(r.err.rfind(c.ru, 0), 0u) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        r = run_locate(dir, c.args, "", "C");
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_EQ(r.err.rfind(c.en, 0), 0u) << c.args << ": " << r.err;
        EXPECT_TRUE(ascii(r.err) && r.err.find('?') == std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

// The help, the warning about crossing edges and the reports' words in English where the
// locale has no Cyrillic; the reports keep their layout.
TEST_F(cli_test, EnglishWhereTheLocaleHasNoCyrillic) {
    locaterun r = run_locate(dir, "--help", "", "C");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("Usage: zok-locate [OPTION]... EDGES [POINTS]\n", 0), 0u) << r.out;
    EXPECT_TRUE(ascii(r.out) && r.out.find('?') == std::string::npos);
    put_file(dir + "/x.txt", "0 0 10 10\n0 10 10 0\n");
    put_file(dir + "/q.txt", "5 8\n20 5\n");
    r = run_locate(dir, "x.txt q.txt", "", "C");
    EXPECT_EQ(r.err, "x.txt: edges 1 and 2 cross at (5,5): the answers may be wrong\n");
    const std::string en = run_locate(dir, "--tree g.txt p.txt", "", "C").out;
    const std::string ru = run_locate(dir, "--tree g.txt p.txt").out;
    EXPECT_TRUE(ascii(en) && en.find('?') == std::string::npos) << en;
    EXPECT_NE(en.find("\n  Location of point 20  5\n"
                      "  Left  boundary ->   a:  x>10  y> 0    b:  x>30  y>20\n"
                      "  Right boundary ->   a:  x>30  y> 0    b:  x>30  y>20\n"),
              std::string::npos)
        << en;
    EXPECT_NE(en.find("  Preprocessing : the search tree is built\n"), std::string::npos);
    EXPECT_NE(ru.find("  Локализация точки 20  5\n"), std::string::npos) << ru;
    EXPECT_EQ(std::count(en.begin(), en.end(), '\n'), std::count(ru.begin(), ru.end(), '\n'));
}

// Long options as getopt_long takes them: abbreviated, with "=", after the operands, and
// "--" ending them before a file that looks like one.
TEST_F(cli_test, OptionsAsGetoptLongReadsThem) {
    const std::string tsv = "20\t5\t10\t0\t30\t20\t30\t0\t30\t20\n";
    for (const char* args : {"--tsv g.txt p.txt", "--ts g.txt p.txt", "g.txt p.txt --tsv", "--tsv --input-o g.txt p.txt"}) {
        locaterun r = run_locate(dir, args);
        EXPECT_EQ(r.code, 0) << args << r.err;
        EXPECT_EQ(r.out, tsv) << args;
    }
    put_file(dir + "/--tree", graph);
    locaterun r = run_locate(dir, "--tsv -- --tree p.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, tsv);
    r = run_locate(dir, "--svg=pic.svg --tsv g.txt p.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, tsv);
    EXPECT_EQ(get_file(dir + "/pic.svg").rfind("<?xml", 0), 0u);
}

// "-" is standard output, which then holds the picture alone; /dev/stdout is written in
// place, before the reports; the printout and the picture need no point.
TEST_F(cli_test, PictureToStandardOutputAndNoPoints) {
    put_file(dir + "/empty.txt", "");
    locaterun r = run_locate(dir, "--svg - g.txt p.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u) << r.out.substr(0, 80);
    const std::string tail = "</svg>\n";
    EXPECT_EQ(r.out.rfind(tail), r.out.size() - tail.size()) << "nothing after the picture";
    EXPECT_FALSE(std::filesystem::exists(dir + "/-"));
    r = run_locate(dir, "--svg - --tree g.txt", "empty.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    EXPECT_EQ(r.out.find("Предобработка"), std::string::npos) << "the printout does not go with the picture";

    r = run_locate(dir, "--svg /dev/stdout g.txt p.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    std::size_t end = r.out.find("</svg>");
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(r.out.find("  Локализация точки 20  5\n", end), std::string::npos);

    r = run_locate(dir, "--tree g.txt", "empty.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("  Предобработка : Дерево поиска построено\n", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("Локализация"), std::string::npos);
    r = run_locate(dir, "--svg graph.svg g.txt none.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(get_file(dir + "/graph.svg").find("</svg>"), std::string::npos);
    r = run_locate(dir, "g.txt", "empty.txt");
    EXPECT_EQ(r.code, 1) << "the reports without points tell nothing";
    EXPECT_EQ(r.err, "-: в файле нет точек\n");
}
