// The computation end to end without its dialog: the preprocessing printout, the search,
// the query report, and value strings that do not hold what their count announces.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "input/user.h"
#include "memory/alloc.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "tests/support/calctext.h"
#include "tests/support/lines.h"
#include "tests/support/page.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

namespace {
using pieces = std::vector<piece>;

// The coordinates come in as text because a zero is printed with a blank before it, " 0", and any
// other number without one. Labels carry attribute 23 and numbers 30. The head brings its own: 23
// in the tree printout, 18 in the query report.
pieces edge_pieces(const char* head, int head_at, const char* ax, const char* ay, const char* bx,
                   const char* by) {
    return {{head, head_at}, {" a:  x>", 23}, {ax, 30}, {"  y>", 23}, {ay, 30},
            {"    b:  x>", 23}, {bx, 30}, {"  y>", 23}, {by, 30}};
}

// Compares a run of lines starting at the zero-based index from. Lines behind the last wanted one
// are not looked at, so a test that cares about the total checks it itself. The ASSERT leaves only
// this helper on a text that is too short; the calling test goes on.
void expect_lines(const std::vector<const list*>& got, const std::vector<pieces>& want,
                  std::size_t from = 0) {
    ASSERT_GE(got.size(), from + want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        std::vector<local1> cells = stream_cells(want[i]);
        int y = cells_differ(got[from + i]->dat, cells);
        EXPECT_EQ(y, -1) << "line " << from + i + 1 << " \"" << line_trim(got[from + i]->dat)
                         << "\" differs at column " << y;
    }
}

// The value string in a block of exactly its size, so that a read past its end is caught.
struct values {
    // A bare pointer to this buffer is put into dsyms, so the object has to live until prginst has
    // read the values.
    std::unique_ptr<char[]> buf;
    explicit values(const std::string& s) : buf(new char[s.size() + 1]) {
        // The added 1 copies the terminating zero too; the block has no byte to spare behind it.
        std::memcpy(buf.get(), s.c_str(), s.size() + 1);
    }
};

void add(float x0, float y0, float x1, float y1) {
    float mm[4] = {x0, y0, x1, y1};
    initreb(mm);
}

// Gives an edge as "(10,0)-(30,20)", coordinates cut to whole numbers, so that a failed comparison
// shows the edge and not an address. A null pointer, a side on which the search found nothing,
// becomes "none".
std::string edge_name(const list_rebro* r) {
    if (!r) return "none";
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return "(" + n(r->a->x) + "," + n(r->a->y) + ")-(" + n(r->b->x) + "," + n(r->b->y) + ")";
}
}  // namespace

// The edge list, the tree and dsyms are globals that outlive a test, so data is parked on both
// sides of each one. Tests that call add rely on starting with an empty list, those that leave
// dsyms alone on the default values. The empty key script lets the bells be counted without a
// terminal.
class Query : public ::testing::Test {
protected:
    void SetUp() override {
        plat_script({});
        install();
        parkdata();
    }
    void TearDown() override { parkdata(); }
};

TEST_F(Query, PreprocessingPrintoutOfTheDefaultData) {
    calctext res;
    res.open();
    // The bell count runs on through the process, so only the difference to this value says
    // anything.
    int bells = plat_bells();
    prginst();
    res.close();
    EXPECT_EQ(plat_bells(), bells + 1);
    EXPECT_NE(row_text(22).find("Формирование структуры данных"), std::string::npos);
    auto e1 = [](const char* head) { return edge_pieces(head, 23, "10", " 0", "30", "20"); };
    auto e2 = [](const char* head) { return edge_pieces(head, 23, "10", " 0", "10", "20"); };
    auto e3 = [](const char* head) { return edge_pieces(head, 23, "30", " 0", "30", "20"); };
    const pieces left{{" Левое поддерево : ", 23}}, right{{" Правое поддерево : ", 23}},
        empty{{" пусто...  ", 23}};
    std::vector<pieces> want = {
        {{" Предобработка : Дерево поиска построено", 18}},
        {{" ", 18}},
        e1(" Ребро : "), left,
        e2(" Ребро : "), left, empty, e2(" *  Ребро : "), right, empty,
        e1(" *  Ребро : "), right,
        e3(" Ребро : "), left, empty, e3(" *  Ребро : "), right, empty,
    };
    ASSERT_EQ(want.size(), 18u);
    EXPECT_EQ(res.rows, 18);
    EXPECT_EQ(res.lines().size(), 18u);
    expect_lines(res.lines(), want);
}

// The diagonal runs along x = 10 + y. At (20,5) it stands at x = 15 and is the left boundary; at
// (20,20) it stands at x = 30 and is the right one. A point on an edge counts as left of it:
// (10,10) gets the edge x = 10 on its right. The lowest and highest heights, 0 and 20, still
// belong to the graph; -1 and 25 do not.
TEST_F(Query, SearchOfTheDefaultData) {
    calctext res;
    res.open();
    prginst();
    res.close();
    struct {
        float x, y;
        const char* left;
        const char* right;
    } cases[] = {
        {20, 5, "(10,0)-(30,20)", "(30,0)-(30,20)"},
        {5, 5, "none", "(10,0)-(10,20)"},
        {10, 10, "none", "(10,0)-(10,20)"},
        {30, 20, "(10,0)-(10,20)", "(10,0)-(30,20)"},
        {35, 10, "(30,0)-(30,20)", "none"},
        {40, 25, "none", "none"},
        {20, 0, "(10,0)-(30,20)", "(30,0)-(30,20)"},
        {20, 20, "(10,0)-(10,20)", "(10,0)-(30,20)"},
        {20, -1, "none", "none"},
    };
    for (auto& c : cases) {
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        treesearch(root_tree, c.x, c.y, &lt, &rt);
        EXPECT_EQ(edge_name(lt), c.left) << c.x << "," << c.y;
        EXPECT_EQ(edge_name(rt), c.right) << c.x << "," << c.y;
    }
}

// A height where an edge starts or ends is searched in the slab below it. At (5,8) the edge
// (5,2)-(6,8) is therefore still found, at x = 6. At (6,2) the same edge would pass at x = 5, but
// the slab below does not hold it yet, so the left boundary is the edge at x = 0 and there is no
// right one.
TEST_F(Query, SearchOfTheSecondExample) {
    add(0, 0, 0, 10);
    add(5, 2, 6, 8);
    add(6, 3, 7, 9);
    root_tree = maketree();
    struct {
        float x, y;
        const char* left;
        const char* right;
    } cases[] = {
        {5, 8, "(0,0)-(0,10)", "(5,2)-(6,8)"},   // at the split height: the lower slab
        {6, 2, "(0,0)-(0,10)", "none"},
    };
    for (auto& c : cases) {
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        treesearch(root_tree, c.x, c.y, &lt, &rt);
        EXPECT_EQ(edge_name(lt), c.left) << c.x << "," << c.y;
        EXPECT_EQ(edge_name(rt), c.right) << c.x << "," << c.y;
    }
}

// A side without a boundary is not written at all, so a caller must set both pointers to null
// before the search to be able to tell "none" from an old answer.
TEST_F(Query, SearchOnlyOverwritesItsAnswers) {
    add(0, 0, 0, 10);
    root_tree = maketree();
    list_rebro marker{};
    list_rebro* lt = &marker;
    list_rebro* rt = &marker;
    treesearch(root_tree, 5, 20, &lt, &rt);   // above the graph: nothing changes
    EXPECT_EQ(lt, &marker);
    EXPECT_EQ(rt, &marker);
    treesearch(root_tree, 5, 5, &lt, &rt);    // right of the edge: only lt
    EXPECT_EQ(edge_name(lt), "(0,0)-(0,10)");
    EXPECT_EQ(rt, &marker);
    // The search before this has replaced lt, so both go back to the marker.
    lt = rt = &marker;
    treesearch(nullptr, 5, 5, &lt, &rt);      // no tree (inside the graph's heights): nothing
    EXPECT_EQ(lt, &marker);
    EXPECT_EQ(rt, &marker);
}

TEST_F(Query, ReportOfAPoint) {
    calctext res;
    res.open();
    prginst();
    res.close();
    res.open();   // as a query opens it: a fresh line behind the text
    int bells = plat_bells();
    locreport(20, 5);
    res.close();
    EXPECT_EQ(plat_bells(), bells + 1);
    EXPECT_EQ(res.rows, 22);
    auto lines = res.lines();
    ASSERT_EQ(lines.size(), 22u);
    // The 18 lines of the printout are skipped; the empty entry is the blank line that reopening
    // the text leaves before the report.
    expect_lines(lines, {{},
                         {{" Локализация точки ", 23}, {"20", 30}, {"  ", 18}, {"5", 30}},
                         edge_pieces(" Левая  граница ->  ", 18, "10", " 0", "30", "20"),
                         edge_pieces(" Правая граница ->  ", 18, "30", " 0", "30", "20")},
                 18);
}

// Height 25 lies above the graph, whose edges end at 20, so both sides are missing whatever x is.
TEST_F(Query, ReportWithoutBoundaries) {
    calctext res;
    res.open();
    prginst();
    res.close();
    res.open();
    locreport(0, 25);
    res.close();
    expect_lines(res.lines(),
                 {{},
                  {{" Локализация точки ", 23}, {" 0", 30}, {"  ", 18}, {"25", 30}},
                  {{" Левая  граница ->  ", 18}, {" отсутствует...", 23}},
                  {{" Правая граница ->  ", 18}, {" отсутствует...", 23}}},
                 18);
}

// The next heading has 20 characters: 61 + 20 = 81 is more than the 78 cells of a line. With
// two-character coordinates, as in the default data, the left line ends at 53 and 53 + 20 = 73
// still fits, hence no blank line there.
TEST_F(Query, FourDigitBoundariesGetABlankLineBetween) {
    // The left line ends at column 61, so the right one would not have fitted behind it:
    // the line break it asks for costs one more line.
    values v("2\x01" "1000\x01" "1000\x01" "2000\x01" "9000\x01"
             "5000\x01" "1000\x01" "6000\x01" "9000\x01");
    dsyms = v.buf.get();
    calctext res;
    res.open();
    prginst();
    res.close();
    int before = res.rows;
    res.open();
    locreport(3000, 5000);
    res.close();
    auto lines = res.lines();
    ASSERT_EQ(static_cast<int>(lines.size()), before + 5);
    expect_lines(lines,
                 {{},
                  {{" Локализация точки ", 23}, {"3000", 30}, {"  ", 18}, {"5000", 30}},
                  edge_pieces(" Левая  граница ->  ", 18, "1000", "1000", "2000", "9000"),
                  {},
                  edge_pieces(" Правая граница ->  ", 18, "5000", "1000", "6000", "9000")},
                 before);
}

TEST_F(Query, GraphWithoutEdges) {
    // The literals are split after each \x01 because a hex escape takes in all hex digits that
    // follow it; written together, \x01 and 3 would become one character.
    values v("1\x01" "3\x01" "4\x01" "8\x01" "4\x01");   // one horizontal edge
    dsyms = v.buf.get();
    calctext res;
    res.open();
    prginst();
    res.close();
    expect_lines(res.lines(), {{{" Предобработка : Дерево поиска построено", 18}},
                               {{" ", 18}},
                               {{" пусто...  ", 23}}});
    EXPECT_EQ(res.rows, 3);
    EXPECT_EQ(root_tree, nullptr);
}

TEST_F(Query, ValueStringsThatDoNotHoldTheirCount) {
    struct {
        const char* name;
        std::string values;
        // Edges left in listreb, horizontal ones not counted. Only complete groups of four values
        // make an edge: a count of 5 with eight values gives (1,2)-(3,4) and (5,6)-(7,8), while
        // six values give the first alone.
        int edges;
    } cases[] = {
        {"no values at all", "", 0},
        {"an empty count", "\x01" "1\x01" "2\x01" "3\x01" "4\x01", 0},
        {"a count of letters", "ab\x01" "1\x01" "2\x01" "3\x01" "4\x01", 0},
        {"a negative count", "-2\x01" "1\x01" "2\x01" "3\x01" "4\x01", 0},
        {"a count larger than the values present",
         "5\x01" "1\x01" "2\x01" "3\x01" "4\x01" "5\x01" "6\x01" "7\x01" "8\x01", 2},
        {"a huge count", "999999999\x01" "1\x01" "2\x01" "3\x01" "4\x01", 1},
        {"an edge cut short by the end", "2\x01" "1\x01" "2\x01" "3\x01" "4\x01" "5\x01" "6\x01", 1},
        {"values with letters read up to the letter",
         "1x\x01" "0\x01" "0\x01" "5q\x01" "z9\x01", 0},   // (0,0)-(5,0): horizontal
        {"letters make an edge of zeros and digits", "1\x01" "a\x01" "0\x01" "7b\x01" "9\x01", 1},
        {"empty coordinates read as 0", "1\x01" "\x01" "\x01" "\x01" "9\x01", 1},
        {"no separator after the last value", "1\x01" "1\x01" "2\x01" "3\x01" "4", 1},
    };
    for (auto& c : cases) {
        parkdata();
        // Taken after parkdata, so that nothing of the case before is in the base and a block this
        // case leaves behind shows as a difference.
        int base = alloc_count();
        values v(c.values);
        dsyms = v.buf.get();
        {
            // The inner block ends the text's life before the allocations are compared.
            calctext res;
            res.open();
            prginst();
            res.close();
            int n = 0;
            for (const list_rebro* r = listreb; r; r = r->next) ++n;
            EXPECT_EQ(n, c.edges) << c.name;
            // The heading is printed for every case, even when no edge could be read.
            EXPECT_EQ(line_trim(res.first->dat), "  Предобработка : Дерево поиска построено");
        }
        parkdata();
        EXPECT_EQ(alloc_count(), base) << c.name;
    }
}
