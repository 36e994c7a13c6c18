// The calculation menu and the results view, run in-process with scripted keys on the
// task's built-in data: what the window shows against the results chain, rebuilding only
// after a change, the appended queries, the navigation keys and the menu's exits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/video.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/scr.h"
#include "task/calcmenu.h"
#include "task/results.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"

namespace {
constexpr int unfinished = 1000;   // the keys ran out before calc returned

// Point (20,5) typed over whatever the previous dialog left in the fields.
const std::vector<int> point_20_5 = {k_space, '2', '0', k_tab, k_space, '5', k_tab, k_enter};

class Calc : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        install();
        calcinit();
        default_dsyms = dsyms;
    }
    void SetUp() override {
        dsyms = default_dsyms;
        change_flag = 1;
        loc_flag = 1;
        clear_page();
        makescr();
    }
    void TearDown() override {
        dsyms = default_dsyms;
        loc_flag = 1;
    }
    static char* default_dsyms;
};
char* Calc::default_dsyms = nullptr;

int run(const std::vector<int>& keys) {
    plat_script(keys);
    try {
        return calc();
    } catch (const plat_exited& e) {
        EXPECT_EQ(e.code, script_end);
        return unfinished;
    }
}

list* nth(int k) {
    list* l = varea0;
    while (k-- > 0 && l) l = l->next;
    return l;
}

// Text of a results line from column 1, where the stream writes; column 0 stays blank.
std::string text(const list* l) {
    std::string s;
    for (int c = 1; c < 78; ++c) s.push_back(static_cast<char>(l->dat[c].ch));
    s = cp866::to_utf8(s);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

int chain_length() {
    int n = 0;
    for (list* l = varea0; l; l = l->next) ++n;
    return n;
}

// The window rows 12..19 show lines first.. of the chain, cell by cell; cells under an
// open point dialog (rows 5..15, columns 33..50) are left out when it is open.
void expect_window(int first, bool dialog = false) {
    ASSERT_LE(first + 8, vmrow);
    for (int r = 0; r < 8; ++r) {
        const list* l = nth(first + r);
        ASSERT_NE(l, nullptr);
        for (int c = 0; c < 78; ++c) {
            int x = 12 + r, y = 1 + c;
            if (dialog && x <= 15 && y >= 33 && y <= 50) continue;
            const unsigned char* cell = vid_mem + x * 160 + y * 2;
            ASSERT_EQ(cell[0], l->dat[c].ch) << "line " << first + r << " col " << c;
            ASSERT_EQ(cell[1], l->dat[c].at) << "line " << first + r << " col " << c;
        }
    }
}

// The frame of the active window around the text, untouched by the painting inside.
void expect_frame(int atr) {
    std::string edge;
    for (int k = 0; k < 78; ++k) edge += "═";
    EXPECT_EQ(row_text(20, 1, 78), edge);
    for (int x = 12; x < 20; ++x) {
        EXPECT_EQ(row_text(x, 0, 0), "║") << x;
        EXPECT_EQ(row_text(x, 79, 79), "║") << x;
    }
    for (int y = 0; y < 80; ++y) EXPECT_EQ(row_attr(20, y), atr) << y;
}

void expect_cursor_row(int vrow) {
    EXPECT_EQ(plat_cursor_x(), 12 + vrow);
    EXPECT_EQ(plat_cursor_y(), 1);
}

bool blank_line(const list* l, int atr) {
    for (const local1& c : l->dat)
        if (c.ch != ' ' || c.at != atr) return false;
    return true;
}
}  // namespace

TEST_F(Calc, FirstCalculationAsksForAPoint) {
    ASSERT_EQ(run({k_enter}), unfinished);
    // The 18 lines of the preprocessing and the empty line that precedes the report.
    EXPECT_EQ(vmrow, 19);
    EXPECT_EQ(chain_length(), 19);
    EXPECT_EQ(text(nth(0)), " Предобработка : Дерево поиска построено");
    EXPECT_EQ(text(nth(17)), " пусто...");
    EXPECT_TRUE(blank_line(nth(18), 18));
    expect_window(10, true);
    EXPECT_EQ(row_text(5, 33, 33), "┌");
    EXPECT_EQ(row_attr(11, 0), 31);
    EXPECT_EQ(row_text(11, 10, 23), "  Результаты  ");
    EXPECT_STREQ(save_flags, "11111") << "every save-menu item, the picture included";
}

TEST_F(Calc, ReportAppendedAndShownAtTheEnd) {
    ASSERT_EQ(run(std::vector<int>{k_enter} + point_20_5), unfinished);
    EXPECT_EQ(vmrow, 22);
    EXPECT_EQ(chain_length(), 22);
    EXPECT_EQ(nth(21), varea1);
    EXPECT_TRUE(blank_line(nth(18), 18));
    EXPECT_EQ(text(nth(19)), " Локализация точки 20  5");
    EXPECT_EQ(text(nth(20)), " Левая  граница ->   a:  x>10  y> 0    b:  x>30  y>20");
    EXPECT_EQ(text(nth(21)), " Правая граница ->   a:  x>30  y> 0    b:  x>30  y>20");
    expect_window(14);
    expect_cursor_row(7);
    EXPECT_EQ(row_text(22, 4, 40), "Просмотр результатов работы алгоритма");
    EXPECT_EQ(row_text(24, 4, 76), " Esc - выход  Enter - вычисления  F7 - поиск  С - схема  Д - дерево      ");
    EXPECT_EQ(row_attr(11, 0), 31);
    expect_frame(31);
}

TEST_F(Calc, UnchangedDataKeepTheTextAndAppend) {
    ASSERT_EQ(run(std::vector<int>{k_enter} + point_20_5 + std::vector<int>{k_esc}), 0);
    EXPECT_EQ(row_attr(11, 0), 23);
    EXPECT_EQ(row_attr(20, 79), 23);
    ASSERT_EQ(vmrow, 22);
    list* first = varea0;
    std::vector<std::string> before;
    for (int k = 0; k < 22; ++k) before.push_back(text(nth(k)));

    // The dialog offers the last point: Enter three times confirms it.
    ASSERT_EQ(run({k_enter, k_enter, k_enter, k_enter}), unfinished);
    EXPECT_EQ(varea0, first);
    EXPECT_EQ(vmrow, 26);
    for (int k = 0; k < 22; ++k) EXPECT_EQ(text(nth(k)), before[k]) << k;
    EXPECT_TRUE(blank_line(nth(22), 18));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(text(nth(23 + k)), before[19 + k]) << k;
    expect_window(18);
    expect_cursor_row(7);
    expect_frame(31);

    // Enter in the view asks again; a cancelled dialog adds the empty line alone.
    ASSERT_EQ(run({k_enter, k_esc, k_enter, k_esc}), unfinished);
    EXPECT_EQ(vmrow, 28);
    EXPECT_TRUE(blank_line(nth(26), 18));
    EXPECT_TRUE(blank_line(nth(27), 18));
    expect_window(20);
}

TEST_F(Calc, ChangedDataReplaceTheWholeText) {
    ASSERT_EQ(run(std::vector<int>{k_enter} + point_20_5 + std::vector<int>{k_esc}), 0);
    ASSERT_EQ(vmrow, 22);
    // One vertical edge from (0,0) to (0,10).
    char one_edge[] = "1\x01" "0\x01" "0\x01" "0\x01" "10\x01";
    dsyms = one_edge;
    change_flag = 1;
    ASSERT_EQ(run({k_enter, k_enter, k_enter, k_enter}), unfinished);
    EXPECT_EQ(change_flag, 0);
    EXPECT_EQ(step2_flag, 1);
    EXPECT_EQ(vmrow, 12);
    EXPECT_EQ(chain_length(), 12);
    EXPECT_EQ(text(nth(0)), " Предобработка : Дерево поиска построено");
    EXPECT_EQ(text(nth(2)), " Ребро :  a:  x> 0  y> 0    b:  x> 0  y>10");
    EXPECT_EQ(text(nth(9)), " Локализация точки 20  5");
    EXPECT_EQ(text(nth(11)), " Правая граница ->   отсутствует...");
    expect_window(4);
    expect_cursor_row(7);
}

TEST_F(Calc, RebuildReleasesThePreviousRun) {
    const std::vector<int> keys = std::vector<int>{k_enter} + point_20_5 + std::vector<int>{k_esc};
    ASSERT_EQ(run(keys), 0);
    int live = alloc_count();
    for (int k = 0; k < 3; ++k) {
        change_flag = 1;
        ASSERT_EQ(run(keys), 0);
        EXPECT_EQ(alloc_count(), live) << "run " << k;
    }
}

TEST_F(Calc, ShortTextShownFromItsStart) {
    // A graph without edges: three lines, the window below them cleared.
    char no_edges[] = "0\x01";
    dsyms = no_edges;
    ASSERT_EQ(run({k_enter}), unfinished);
    ASSERT_EQ(vmrow, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 78; ++c) {
            if (c + 1 >= 33 && c + 1 <= 50) continue;   // under the point dialog
            ASSERT_EQ(vid_mem[(12 + r) * 160 + (1 + c) * 2], nth(r)->dat[c].ch) << r;
            ASSERT_EQ(vid_mem[(12 + r) * 160 + (1 + c) * 2 + 1], nth(r)->dat[c].at) << r;
        }
    EXPECT_EQ(text(nth(2)), " пусто...");
    for (int x = 15; x < 20; ++x)
        for (int y = 1; y < 33; ++y) {
            EXPECT_EQ(row_text(x, y, y), " ");
            EXPECT_EQ(row_attr(x, y), 19);
        }
    change_flag = 1;
    ASSERT_EQ(run({k_enter, k_esc}), unfinished);   // the dialog cancelled, the view waiting
    EXPECT_EQ(vmrow, 4);
    EXPECT_EQ(plat_cursor_x(), 15);
    EXPECT_EQ(row_attr(15, 1), 18);
}

TEST_F(Calc, SaveFlagsReplacedByATrackedCopy) {
    static char constant[] = "11000";
    save_flags = constant;
    ASSERT_EQ(run({k_enter, k_esc, k_esc}), 0);
    EXPECT_STREQ(save_flags, "11111");
    EXPECT_NE(save_flags, constant);
    EXPECT_TRUE(alloc_tracked(save_flags));
    EXPECT_STREQ(constant, "11000");
}

TEST_F(Calc, MenuExits) {
    struct {
        const char* name;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"esc", {k_esc}, 0},
        {"left", {k_left}, -1},
        {"right", {k_right}, 1},
        {"program text by enter or hot key", {k_down, k_enter, 0xE2, 0x92, 'n', 'N', k_esc}, 0},
    };
    ASSERT_EQ(run(std::vector<int>{k_enter} + point_20_5 + std::vector<int>{k_esc}), 0);
    change_flag = 0;
    for (auto& c : cases) {
        makescr();
        status("x"_cp);
        list* first = varea0;
        int rows = vmrow;
        EXPECT_EQ(run(c.keys), c.result) << c.name;
        EXPECT_EQ(row_text(22, 3, 78), std::string(76, ' ')) << c.name;
        EXPECT_EQ(row_attr(22, 4), 49) << c.name;
        EXPECT_EQ(varea0, first) << c.name;
        EXPECT_EQ(vmrow, rows) << c.name;
        EXPECT_EQ(row_attr(11, 0), 23) << c.name;
    }
    // The hot key of the first item chooses it in either layout.
    for (int hot : {0xA2, int{'d'}}) {
        int rows = vmrow;
        EXPECT_EQ(run({hot, k_esc, k_esc}), 0);
        EXPECT_EQ(vmrow, rows + 1);
    }
}

TEST_F(Calc, ViewNavigation) {
    // After a cancelled dialog the text has 19 lines and the cursor is on the last one:
    // line 18 in the bottom row, the window from line 11.
    struct {
        const char* name;
        std::vector<int> keys;
        int first, vrow;
    } cases[] = {
        {"after the dialog", {}, 11, 7},
        {"home", {k_home}, 11, 0},
        {"tab", {k_tab}, 11, 0},
        {"home on the top row", {k_home, k_home}, 11, 0},
        {"up", {k_up}, 11, 6},
        {"down on the last line", {k_down}, 11, 7},
        {"pgdn on the last line", {k_pgdn}, 11, 7},
        {"end on the last line", {k_end}, 11, 7},
        {"other keys", {'x', k_f1, k_ins, k_del, k_left}, 11, 7},
        {"pgup scrolls one", {k_pgup}, 10, 0},
        {"pgup twice", {k_pgup, k_pgup}, 2, 0},
        {"pgup to the start", {k_pgup, k_pgup, k_pgup}, 0, 0},
        {"up on line 0", {k_pgup, k_pgup, k_pgup, k_up}, 0, 0},
        {"down inside", {k_pgup, k_pgup, k_pgup, k_down}, 0, 1},
        {"pgdn from the start", {k_pgup, k_pgup, k_pgup, k_pgdn}, 1, 7},
        {"end from the start", {k_pgup, k_pgup, k_pgup, k_end}, 11, 7},
        {"end from row 2", {k_pgup, k_pgup, k_pgup, k_down, k_down, k_end}, 11, 7},
        {"home then end", {k_home, k_end}, 11, 7},
        {"home then down", {k_home, k_down, k_down}, 11, 2},
    };
    for (auto& c : cases) {
        change_flag = 1;
        makescr();
        ASSERT_EQ(run(std::vector<int>{k_enter, k_esc} + c.keys), unfinished) << c.name;
        ASSERT_EQ(vmrow, 19) << c.name;
        expect_window(c.first);
        expect_cursor_row(c.vrow);
    }
}

TEST_F(Calc, WithoutQueriesEnterLeaves) {
    loc_flag = 0;
    ASSERT_EQ(run({k_enter}), unfinished);
    EXPECT_EQ(vmrow, 18);
    expect_window(10);
    expect_cursor_row(7);
    EXPECT_EQ(row_text(24, 4, 60), " Esc,Enter - выход  F7 - поиск  С - схема  Д - дерево    ");
    ASSERT_EQ(run({k_enter, k_enter}), 0);
    EXPECT_EQ(vmrow, 18);
    EXPECT_EQ(row_attr(11, 0), 23);
}

// After the first query the text has 22 lines and the window shows lines 14..21 with the
// cursor on its last row. The wheel moves the text three lines through the window, the
// cursor keeping its row; what an end leaves of the three lines moves the cursor.
TEST_F(Calc, WheelAndClicksInTheView) {
    auto at = [](int kind, int x, int y) { return mouse_code(kind, x, y); };
    int up = at(m_wheelup, 15, 40), dn = at(m_wheeldn, 15, 40);
    struct {
        const char* what;
        std::vector<int> keys;
        int first, row;
    } cases[] = {
        {"wheel up", {up}, 11, 7},
        {"wheel up twice, down once", {up, up, dn}, 11, 7},
        {"wheel up to the top: the rest moves the cursor", {up, up, up, up, up}, 0, 6},
        {"wheel up at the top: the cursor moves", {up, up, up, up, up, up, up}, 0, 0},
        {"wheel down at the end", {dn}, 14, 7},
        {"click on the window's first row", {at(m_click, 12, 1)}, 14, 0},
        {"click on a row, in its last column", {at(m_click, 15, 78)}, 14, 3},
        {"click, then the wheel keeps the row", {at(m_click, 13, 30), up}, 11, 1},
        {"click on the frame", {at(m_click, 11, 30), at(m_click, 16, 0), at(m_click, 20, 30)}, 14, 7},
        {"click outside the window", {at(m_click, 5, 30), at(m_click, 21, 30)}, 14, 7},
        {"keys still act after it", {up, k_pgup}, 10, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_EQ(run(std::vector<int>{k_enter} + point_20_5 + c.keys), unfinished);
        ASSERT_EQ(vmrow, 22);
        expect_window(c.first);
        expect_cursor_row(c.row);
    }
}
