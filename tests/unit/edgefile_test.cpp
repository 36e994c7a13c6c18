// The reader of plain edge and point files: every accepted form gives the same numbers,
// every refusal names its line and its reason, in Russian for the shell and in English.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "input/edgefile.h"
#include "platform/cp866.h"
#include "tests/support/workdir.h"

namespace {
// Feeds texts held in memory to parse_edges and parse_points and compares what comes back in an
// edgeread: on success the flat list of numbers (four per edge, two per point), the count and
// whether a count line was seen; on refusal a fault, which edgewhy turns into a sentence. The
// limits passed in decide the accepted range, so edgewhy gets the same limits as the call that
// failed. Most cases sit in tables of accepted and refused texts, one test goes through real files
// with read_edges, and a random test compares two spellings of the same lines. The list below is
// the answer shared by the tables' two-edge texts.
const std::vector<int> two = {1, 2, 3, 4, 5, 6, 7, 8};

// One accepted text. The countline member says whether a lone number ahead of the edges must be
// reported as a count; that number never appears in want.
struct accepted {
    const char* name;
    std::string bytes;
    std::vector<int> want;
    bool countline;
};

TEST(EdgeFile, EveryAcceptedFormGivesTheSameEdges) {
    const accepted cases[] = {
        {"blanks", "1 2 3 4\n5 6 7 8\n", two, false},
        {"no last line end", "1 2 3 4\n5 6 7 8", two, false},
        {"tabs and runs of blanks", "\t1\t 2  3 4 \n  5 6\t\t7 8\t\n", two, false},
        {"commas", "1,2,3,4\n5, 6 ,7 ,  8\n", two, false},
        {"count line", "2\n1 2 3 4\n5 6 7 8\n", two, true},
        {"count line after comments", "# made by hand\n\n  2 # edges\n1 2 3 4\n5 6 7 8\n", two,
         true},
        {"comments and empty lines", "\n# x1 y1 x2 y2\n1 2 3 4 # first\n\n   \n5 6 7 8#\n#\n", two,
         false},
        {"CR LF", "2\r\n1 2 3 4\r\n5 6 7 8\r\n", two, true},
        {"CR LF, last line without", "1 2 3 4\r\n5 6 7 8\r", two, false},
        {"byte-order mark", "\xEF\xBB\xBF" "1 2 3 4\n5 6 7 8\n", two, false},
        {"byte-order mark before the count", "\xEF\xBB\xBF" "2\r\n1 2 3 4\r\n5 6 7 8\r\n", two,
         true},
        {"UTF-8 in a comment", "# рёбра\n1 2 3 4 # первое\n5 6 7 8\n", two, false},
        {"leading zeros and plus", "0001 +2 03 4\n5 6 7 0008\n", two, false},
        {"limits of the form", "0 9999 9999 0\n", {0, 9999, 9999, 0}, false},
    };
    for (const accepted& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh result for each case, so values left by the case before cannot make this one
        // pass.
        edgeread r;
        // An ASSERT leaves the whole test, so the first text refused here also ends the cases
        // after it; the name from SCOPED_TRACE tells which one it was.
        ASSERT_TRUE(parse_edges(c.bytes.data(), c.bytes.size(), form_limits, &r))
            << cp866::to_utf8(edgewhy(r.fault, form_limits, true)) << " at " << r.fault.line;
        EXPECT_EQ(r.v, c.want);
        // Four numbers make an edge: the 8 numbers of two give 2, the 4 of the last case give 1.
        EXPECT_EQ(r.count, static_cast<long>(c.want.size() / 4));
        EXPECT_EQ(r.countline, c.countline);
    }
}

// One refused text. Lines are numbered from 1, with comment and empty lines counted too; 0 means
// the fault belongs to the file as a whole, such as having no edges at all.
struct refused {
    const char* name;
    std::string bytes;
    long line;
    const char* ru;   // the shell's reason, as UTF-8 here
    const char* en;
};

TEST(EdgeFile, EveryRefusalNamesItsLineAndReason) {
    std::string thousand = "1000\n";
    std::string many;
    for (int k = 0; k < 1000; ++k) many += "1 2 3 4\n";
    const refused cases[] = {
        {"empty file", "", 0, "в файле нет рёбер", "no edges in the file"},
        {"comments only", "# nothing\n\n", 0, "в файле нет рёбер", "no edges in the file"},
        {"three numbers", "1 2 3 4\n1 2 3\n", 2, "в строке нужно 4 числа (x1 y1 x2 y2), а их 3",
         "expected 4 numbers (x1 y1 x2 y2), found 3"},
        {"five numbers", "1 2 3 4 5\n", 1, "в строке нужно 4 числа (x1 y1 x2 y2), а их 5",
         "expected 4 numbers (x1 y1 x2 y2), found 5"},
        {"a lone number past the first line", "1 2 3 4\n7\n", 2,
         "в строке нужно 4 числа (x1 y1 x2 y2), а их 1",
         "expected 4 numbers (x1 y1 x2 y2), found 1"},
        {"second count line", "1\n2\n", 2, "в строке нужно 4 числа (x1 y1 x2 y2), а их 1",
         "expected 4 numbers (x1 y1 x2 y2), found 1"},
        {"past the range", "1 2 3 4\n1 99999 3 4\n", 2,
         "значение 2 \"99999\": нужно целое число 0..9999",
         "value 2 \"99999\": expected a whole number 0..9999"},
        {"negative", "1 2 -5 4\n", 1, "значение 3 \"-5\": нужно целое число 0..9999",
         "value 3 \"-5\": expected a whole number 0..9999"},
        {"letters", "1 2 3 x4\n", 1, "значение 4 \"x4\": нужно целое число 0..9999",
         "value 4 \"x4\": expected a whole number 0..9999"},
        {"decimal point", "1.5 2 3 4\n", 1, "значение 1 \"1.5\": нужно целое число 0..9999",
         "value 1 \"1.5\": expected a whole number 0..9999"},
        {"missing separator", "1 2 3-4\n", 1, "значение 3 \"3-4\": нужно целое число 0..9999",
         "value 3 \"3-4\": expected a whole number 0..9999"},
        {"lone sign", "1 2 3 -\n", 1, "значение 4 \"-\": нужно целое число 0..9999",
         "value 4 \"-\": expected a whole number 0..9999"},
        {"Cyrillic value", "1 2 3 4\n5 6 7 в\n", 2, "значение 4: нужно целое число 0..9999",
         "value 4: expected a whole number 0..9999"},
        {"doubled comma", "1,2,,3,4\n", 1, "значение 3: пусто (лишняя запятая)",
         "value 3: empty (a stray comma)"},
        {"trailing comma", "1,2,3,4,\n", 1, "значение 5: пусто (лишняя запятая)",
         "value 5: empty (a stray comma)"},
        {"leading comma", ",1,2,3,4\n", 1, "значение 1: пусто (лишняя запятая)",
         "value 1: empty (a stray comma)"},
        {"NUL byte", std::string("1 2 3 4\n1 2\0 3 4\n", 17), 2, "недопустимый символ 0x00",
         "unexpected character 0x00"},
        {"lone CR", "1 2 3 4\r5 6 7 8\n", 1, "недопустимый символ 0x0D",
         "unexpected character 0x0D"},
        {"count zero", "0\n", 1, "число рёбер \"0\": нужно 1..999", "edge count \"0\": expected 1..999"},
        {"count over the form", thousand + "1 2 3 4\n", 1, "число рёбер \"1000\": нужно 1..999",
         "edge count \"1000\": expected 1..999"},
        {"negative count", "-3\n1 2 3 4\n", 1, "число рёбер \"-3\": нужно 1..999",
         "edge count \"-3\": expected 1..999"},
        {"fewer than the count", "5\n1 2 3 4\n5 6 7 8\n", 1, "рёбер объявлено 5, а в файле 2",
         "edges: 5 announced, 2 in the file"},
        {"more than the count", "# two\n1\n1 2 3 4\n5 6 7 8\n", 4,
         "рёбер больше объявленных 1 (строка 2)",
         "more edges than the 1 announced on line 2"},
        {"1000 edges without a count", many, 1000, "рёбер больше 999", "more than 999 edges"},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.name);
        edgeread r;
        ASSERT_FALSE(parse_edges(c.bytes.data(), c.bytes.size(), form_limits, &r));
        EXPECT_EQ(r.fault.line, c.line);
        // The third argument picks the language: the Russian text comes in code page 866 and is
        // converted before the comparison, the English one is compared as it is.
        EXPECT_EQ(cp866::to_utf8(edgewhy(r.fault, form_limits, true)), c.ru);
        EXPECT_EQ(edgewhy(r.fault, form_limits, false), c.en);
    }
}

TEST(EdgeFile, WideLimitsTakeNegativeCoordinatesAndAnyCount) {
    // Both ends of the wide range stand in the first edge. With the 1500 lines added below there
    // are 1501 edges, well past the 999 that form_limits allows.
    std::string bytes = "-32767 0 32767 -1\n";
    for (int k = 0; k < 1500; ++k) bytes += "1 2 3 4\n";
    edgeread r;
    ASSERT_TRUE(parse_edges(bytes.data(), bytes.size(), wide_limits, &r));
    EXPECT_EQ(r.count, 1501);
    EXPECT_EQ(std::vector<int>(r.v.begin(), r.v.begin() + 4), (std::vector<int>{-32767, 0, 32767, -1}));

    // -32768 is one below the lowest value taken, so this pins the exact edge of the range.
    std::string past = "1 2 3 4\n0 -32768 1 1\n";
    ASSERT_FALSE(parse_edges(past.data(), past.size(), wide_limits, &r));
    EXPECT_EQ(r.fault.line, 2);
    EXPECT_EQ(edgewhy(r.fault, wide_limits, false),
              "value 2 \"-32768\": expected a whole number -32767..32767");
    // The wide limits have no upper bound to name, so the reason says "at least 1" where the
    // form's says "1..999".
    std::string zero = "0\n";
    ASSERT_FALSE(parse_edges(zero.data(), zero.size(), wide_limits, &r));
    EXPECT_EQ(edgewhy(r.fault, wide_limits, false), "edge count \"0\": expected at least 1");
    // A count far past any int is named as a count, not wrapped round.
    std::string huge = "99999999999999999999\n";
    ASSERT_FALSE(parse_edges(huge.data(), huge.size(), wide_limits, &r));
    EXPECT_EQ(r.fault.what, ef_countrange);
}

TEST(EdgeFile, PointFilesHaveTwoNumbersALineAndNoCountLine) {
    const edgelimits lim = wide_limits;
    // One text mixes the forms: a byte-order mark, a comment line, a comma, a trailing comment, an
    // empty line, a tab, and a last line without its end. Only three of its lines carry points.
    std::string good = "\xEF\xBB\xBF# points\r\n5, 8\r\n-3 7 # left\r\n\r\n0\t0";
    edgeread r;
    ASSERT_TRUE(parse_points(good.data(), good.size(), lim, &r));
    EXPECT_EQ(r.v, (std::vector<int>{5, 8, -3, 7, 0, 0}));
    EXPECT_EQ(r.count, 3);

    // In a point file a lone number on the first line is no count: "3" is refused as a line with
    // one number instead of two.
    const refused cases[] = {
        {"a lone number", "3\n5 8\n", 1, "в строке нужно 2 числа (x y), а их 1",
         "expected 2 numbers (x y), found 1"},
        {"an edge", "5 8\n1 2 3 4\n", 2, "в строке нужно 2 числа (x y), а их 4",
         "expected 2 numbers (x y), found 4"},
        {"empty", "\n", 0, "в файле нет точек", "no points in the file"},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(parse_points(c.bytes.data(), c.bytes.size(), lim, &r));
        EXPECT_EQ(r.fault.line, c.line);
        // The fourth argument switches the wording to points; without it the reason would speak of
        // edges and four numbers.
        EXPECT_EQ(cp866::to_utf8(edgewhy(r.fault, lim, true, true)), c.ru);
        EXPECT_EQ(edgewhy(r.fault, lim, false, true), c.en);
    }
}

TEST(EdgeFile, ReadsThroughTheCappedFileRead) {
    workdir d;
    // These 18 bytes fit the cap of 1 << 20 but not the cap of 10 used further down, so the same
    // file is first read and then refused for its size alone.
    put_file("g.txt", "2\n1 2 3 4\n5 6 7 8\n");
    edgeread r;
    ASSERT_TRUE(read_edges("g.txt", 1 << 20, form_limits, &r));
    EXPECT_EQ(r.v, two);

    ASSERT_FALSE(read_edges("g.txt", 10, form_limits, &r));
    EXPECT_EQ(r.fault.what, ef_file);
    // The file was refused as a whole, so there is no line to name.
    EXPECT_EQ(r.fault.line, 0);
    EXPECT_EQ(cp866::to_utf8(edgewhy(r.fault, form_limits, true)), "файл слишком велик");
    ASSERT_FALSE(read_edges("none.txt", 1 << 20, form_limits, &r));
    EXPECT_EQ(cp866::to_utf8(edgewhy(r.fault, form_limits, true)), "файл не найден");
    EXPECT_EQ(edgewhy(r.fault, form_limits, false), "no such file");
    std::filesystem::create_directory("dir");
    ASSERT_FALSE(read_edges("dir", 1 << 20, form_limits, &r));
    EXPECT_EQ(cp866::to_utf8(edgewhy(r.fault, form_limits, true)), "это не обычный файл");
}
}  // namespace

// The usual line is taken at once, any other the general way: random lines read alike
// both ways, the second time with a blank in front of every line, which the quick reading
// never takes. The values, the count and any refusal (line, field, reason) must agree.
TEST(EdgeFile, QuickAndGeneralReadingsAgree) {
    // A fixed seed makes a run repeatable. The generator's numbers are set by the standard but
    // those of uniform_int_distribution are not, so another standard library may build other
    // texts.
    std::mt19937 g(3);
    // The order matters to the picks below: the first five are in range for wide_limits, the next
    // three are numbers out of range, and the rest are signs, separators and stray characters. A
    // new piece must keep these groups in place.
    const char* const pieces[] = {"12", "-7", "0", "007", "32767", "-32768", "99999", "1234567890",
                                  "+3", "-", "--4", "5x", " ", "  ", "\t", ",", ", ", "#c", "\r", "\x01"};
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1), len(0, 7);
    int refused = 0, read = 0;
    for (int set = 0; set < 3000; ++set) {
        std::string text;
        const int lines = 1 + set % 6;
        for (int l = 0; l < lines; ++l) {
            std::string line;
            // Mostly lines of in-range numbers and blanks, the usual shape; now and then a
            // field too many or too few, a number out of range or a stray piece; or anything.
            if (g() % 8) {
                // Odd sets are shaped as points and even ones as edges. Five times in six a line
                // has the right number of fields, otherwise one less, the same or one more: 3, 4
                // or 5 for an edge.
                const int per = set % 2 ? 2 : 4, n = g() % 6 ? per : per + int(g() % 3) - 1;
                for (int k = 0; k < n; ++k)
                    line += (k ? std::string(g() % 4 ? " " : "\t ") : "") + pieces[g() % 6 ? g() % 5 : g() % 8];
                // The piece is added without a separator, so it can stick to the last number: "12"
                // and "5x" become "125x".
                if (g() % 10 == 0) line += pieces[pick(g)];
            } else {
                for (int k = len(g); k > 0; --k) line += pieces[pick(g)];
            }
            const bool last = l + 1 == lines;
            // The || binds before the ?:, so each line but the last gets an end, and the last gets
            // one about half the time. One end in four is CR LF.
            text += line + (!last || g() % 2 ? (g() % 4 == 0 ? "\r\n" : "\n") : "");
        }
        // The same lines and ends with a blank in front of each.
        std::string blanked;
        // Each step takes a line with its line feed, and the loop stops at the end of the text, so
        // "1 2\n3 4" becomes " 1 2\n 3 4" and no line is added after a final line feed. The line
        // numbers of faults therefore stay comparable.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t nl = text.find('\n', at);
            std::size_t to = nl == std::string::npos ? text.size() : nl + 1;
            blanked += " " + text.substr(at, to - at);
            at = to;
        }
        // Both readers get every text, whatever its shape. Edge lines given to the point reader,
        // and the reverse, supply many of the refusals.
        for (bool points : {false, true}) {
            edgeread a, b;
            bool oka = points ? parse_points(text.data(), text.size(), wide_limits, &a)
                              : parse_edges(text.data(), text.size(), wide_limits, &a);
            bool okb = points ? parse_points(blanked.data(), blanked.size(), wide_limits, &b)
                              : parse_edges(blanked.data(), blanked.size(), wide_limits, &b);
            SCOPED_TRACE(::testing::PrintToString(text));
            ASSERT_EQ(oka, okb);
            // Compared after refusals too: whatever was gathered before the fault must be alike
            // both ways.
            EXPECT_EQ(a.v, b.v);
            EXPECT_EQ(a.count, b.count);
            EXPECT_EQ(a.fault.what, b.fault.what);
            EXPECT_EQ(a.fault.line, b.fault.line);
            EXPECT_EQ(a.fault.field, b.fault.field);
            // The EXPECTs do not stop the test, so this ends it at the first disagreement, with
            // one text printed instead of possibly thousands.
            if (::testing::Test::HasFailure()) return;
            (oka ? read : refused)++;
        }
    }
    // Two readings that refused everything would agree as well; these floors on the 6000
    // comparisons make sure both outcomes were really exercised.
    EXPECT_GT(read, 500);
    EXPECT_GT(refused, 1000);
}

// The count line at the form's limit and one off it: exactly 999 announced and present is
// taken whole; one more announced than present is refused on the count's line, whether
// the edges run short by one at the limit or in a small file.
TEST(EdgeFile, CountLineAtTheLimitAndOneOff) {
    // Line i is "i 0 i 9", so each edge carries its own number as start X and a lost or repeated
    // last edge can be told from the right one.
    auto edges = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::to_string(i) + " 0 " + std::to_string(i) + " 9\n";
        return s;
    };
    struct {
        const char* name;
        std::string bytes;
        bool taken;
        long count;
        const char* ru;
    } cases[] = {
        {"999 announced, 999 present", "999\n" + edges(999), true, 999, ""},
        {"999 announced, 998 present", "999\n" + edges(998), false, 0, "рёбер объявлено 999, а в файле 998"},
        {"3 announced, 2 present", "3\n" + edges(2), false, 0, "рёбер объявлено 3, а в файле 2"},
        {"2 announced, 2 present", "2\n" + edges(2), true, 2, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        edgeread r;
        bool ok = parse_edges(c.bytes.data(), c.bytes.size(), form_limits, &r);
        ASSERT_EQ(ok, c.taken) << cp866::to_utf8(edgewhy(r.fault, form_limits, true));
        if (ok) {
            EXPECT_EQ(r.count, c.count);
            EXPECT_TRUE(r.countline);
            EXPECT_EQ(r.v.size(), static_cast<std::size_t>(4 * c.count));
            // The start X of the last edge: for 999 edges index 4 * 998 = 3992 must hold 998.
            EXPECT_EQ(r.v[4 * (c.count - 1)], c.count - 1) << "the last edge read";
        } else {
            EXPECT_EQ(r.fault.line, 1) << "the count's own line";
            EXPECT_EQ(cp866::to_utf8(edgewhy(r.fault, form_limits, true)), c.ru);
        }
    }
}
