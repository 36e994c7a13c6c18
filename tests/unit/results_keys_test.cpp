// The results view's keys for long texts, on the printout of 999 edges: Ctrl+Home and
// Ctrl+End to the first and the last line, and F7, the search for the next line that
// holds a text, again for the next one, on from the start past the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/video.h"
#include "input/user.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/scr.h"
#include "task/calcmenu.h"
#include "task/results.h"
#include "tests/support/edgesets.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"

namespace {
constexpr int k_f7 = 565;
using keys = std::vector<int>;

// 999 edges of a triangulation of random points, as a large task has them.
std::vector<seg> edges() {
    std::mt19937 g(19);
    return triangulation(g, 600, 10000, 999);
}

class ResultsKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        install();
        calcinit();
        saved = dsyms;
        values = valuestring(edges());
    }
    static void TearDownTestSuite() {
        dsyms = saved;
        change_flag = 1;
    }
    void SetUp() override {
        dsyms = values.data();
        loc_flag = 0;   // no point asked for: the view starts on the last line
        change_flag = 1;
        clear_page();
        makescr();
    }
    void TearDown() override { loc_flag = 1; }
    static char* saved;
    static std::string values;
};
char* ResultsKeys::saved = nullptr;
std::string ResultsKeys::values;

// The view on the keys (after Enter on "Вычисления"), the script running out inside it.
void view(const keys& k) {
    plat_script(keys{k_enter} + k);
    try {
        calc();
        ADD_FAILURE() << "the view was left";
    } catch (const plat_exited& e) {
        EXPECT_EQ(e.code, script_end);
    }
}

std::string line_text(int l) {
    const list* p = varea0;
    for (int k = 0; k < l && p; ++k) p = p->next;
    std::string s;
    for (int c = 0; p && c < 78; ++c) s.push_back(static_cast<char>(p->dat[c].ch));
    return cp866::to_utf8(s);
}

// The first line after `after` that holds t, going on from the start; -1: none.
int next_holding(const std::string& t, int after) {
    for (int k = 1; k <= vmrow; ++k) {
        int l = (after + k) % vmrow;
        if (line_text(l).find(t) != std::string::npos) return l;
    }
    return -1;
}

// The cursor is on chain line l: the window shows the lines around it, the cursor's row l.
void expect_on(int l, const std::string& what) {
    int vrow = plat_cursor_x() - 12;
    ASSERT_GE(vrow, 0) << what;
    ASSERT_LT(vrow, 8) << what;
    EXPECT_EQ(plat_cursor_y(), 1) << what;
    for (int r = 0; r < 8; ++r) {
        int k = l - vrow + r;
        if (k >= 0 && k < vmrow) {
            EXPECT_EQ(row_text(12 + r, 1, 78), line_text(k)) << what << " row " << r;
        }
    }
}

keys typed_text(const std::string& t) { return typed(t.c_str()); }
}  // namespace

TEST_F(ResultsKeys, CtrlHomeAndCtrlEnd) {
    view({});
    ASSERT_EQ(edges().size(), 999u);
    ASSERT_GT(vmrow, 10000) << "the printout of 999 edges";
    int last = vmrow - 1;
    expect_on(last, "start");
    struct {
        const char* what;
        keys k;
        int line;   // -1: the last
    } cases[] = {
        {"Ctrl+Home", {k_chome}, 0},
        {"Ctrl+Home twice", {k_chome, k_chome}, 0},
        {"Ctrl+Home, Ctrl+End", {k_chome, k_cend}, -1},
        {"Ctrl+End on the last line", {k_cend}, -1},
        {"Ctrl+Home, Down, Down", {k_chome, k_down, k_down}, 2},
        {"Ctrl+Home, PgDn, Ctrl+Home", {k_chome, k_pgdn, k_pgdn, k_chome}, 0},
    };
    for (auto& c : cases) {
        makescr();
        view(c.k);
        expect_on(c.line < 0 ? last : c.line, c.what);
    }
    EXPECT_NE(row_text(24).find("F7 - поиск"), std::string::npos) << "the hint names the key";
}

TEST_F(ResultsKeys, SearchFindsTheNextLineHoldingTheText) {
    view({});
    // A coordinate of an edge, and a text of the first line only.
    const std::string coord = std::to_string(edges()[500].x0), head = "Предобработка";
    int first = next_holding(coord, vmrow - 1);
    ASSERT_GT(first, 0) << "the printout names the coordinate";
    int second = next_holding(coord, first);
    ASSERT_GT(second, first);
    struct {
        const char* what;
        keys k;
        int line;
        const char* note;   // the comment window afterwards
    } cases[] = {
        {"from the top", keys{k_chome, k_f7} + typed_text(coord) + keys{k_enter}, first, nullptr},
        {"again: the next one", keys{k_chome, k_f7} + typed_text(coord) + keys{k_enter, k_f7, k_enter},
         second, nullptr},
        {"blanks after the text do not count",
         keys{k_chome, k_f7} + typed_text(coord + "   ") + keys{k_enter}, first, nullptr},
        {"from the end, on from the start", keys{k_f7} + typed_text(head) + keys{k_enter}, 0,
         "Поиск продолжен с начала текста"},
        {"Esc leaves the cursor", keys{k_chome, k_down, k_f7} + typed_text(coord) + keys{k_esc}, 1, nullptr},
        {"an empty text leaves the cursor", keys{k_chome, k_down, k_f7, k_space, k_enter}, 1,
         nullptr},
    };
    for (auto& c : cases) {
        makescr();
        view(c.k);
        expect_on(c.line, c.what);
        EXPECT_EQ(row_text(22, 4, 40).substr(0, row_text(22, 4, 40).find_last_not_of(' ') + 1),
                  c.note ? c.note : "Просмотр результатов работы алгоритма")
            << c.what;
    }
}

// The text found is shown on its line: its cells in reverse, the rest of the line as the
// text has it, until the next key.
TEST_F(ResultsKeys, TheFoundTextStandsOutOnItsLine) {
    view({});
    const std::string coord = std::to_string(edges()[500].x0) + " ";
    int at = next_holding(coord, vmrow - 1);
    ASSERT_GT(at, 0);
    const list* p = varea0;
    for (int k = 0; k < at; ++k) p = p->next;
    int col = -1;
    for (int y = 0; y + static_cast<int>(coord.size()) <= 78 && col < 0; ++y) {
        bool all = true;
        for (std::size_t k = 0; k < coord.size() && all; ++k) all = p->dat[y + static_cast<int>(k)].ch == coord[k];
        if (all) col = y;
    }
    ASSERT_GE(col, 0);
    const int len = static_cast<int>(coord.size()) - 1;   // the blank after it does not count
    for (bool next : {false, true}) {
        SCOPED_TRACE(next ? "after the next key" : "after the search");
        makescr();
        view(keys{k_chome, k_f7} + typed_text(coord) + keys{k_enter} + (next ? keys{k_right} : keys{}));
        expect_on(at, "the found line");
        int row = plat_cursor_x();
        for (int y = 0; y < 78; ++y) {
            bool in = !next && y >= col && y < col + len;
            EXPECT_EQ(row_attr(row, 1 + y), in ? 0x70 : p->dat[y].at) << "column " << y;
        }
    }
}

// The script ends inside the message only once: the box's buffer is the open box's then.
TEST_F(ResultsKeys, TextNobodyHoldsSaysSoAndStays) {
    view(keys{k_chome, k_down, k_f7} + typed_text("нет такого") + keys{k_enter, k_enter});
    expect_on(1, "after the message");
    // The text is offered again: F7 and Enter look for it once more, and say so again.
    makescr();
    view(keys{k_f7, k_enter});
    EXPECT_EQ(box_text(15), "Такого текста в результатах нет");
}
