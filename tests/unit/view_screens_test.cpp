// The view's screens run in-process on scripted keys and read from the page as the last key
// wait left it: the walk numbered step by step after its point is named; Tab and Shift+Tab
// naming the point they choose (Shift+Tab on the first, the last) and bringing it into view;
// Esc ending the walk or a screen before it leaves the view; the construction's steps with
// their captions, printout lines and slabs; the tree with the walk's descent marked node by
// node, on a tree built from ranks and on one built by trapezium alone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "geometry/geometry.h"
#include "input/user.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/scr.h"
#include "task/calcmenu.h"
#include "task/results.h"
#include "picture/viewparts.h"
#include "tests/support/edgesets.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"

namespace {
const int viewkey = static_cast<unsigned char>("С"_cp[0]);
const int buildkey = static_cast<unsigned char>("П"_cp[0]);
const int treekey = static_cast<unsigned char>("Д"_cp[0]);
const int treelatin = 'l';   // Д's key in the Latin layout

using points = std::vector<std::pair<int, int>>;

// The pentagon (10,10) (90,5) (95,60) (50,95) (5,70) with the diamond hole (50,30) (65,50)
// (50,70) (35,50), and three points: one at a vertex height, one on a vertex, one in the hole.
const std::vector<seg> hole = {{10, 10, 90, 5},  {90, 5, 95, 60},  {95, 60, 50, 95},  {50, 95, 5, 70}, {5, 70, 10, 10},
                               {50, 30, 65, 50}, {65, 50, 50, 70}, {50, 70, 35, 50}, {35, 50, 50, 30}};
const points holepoints = {{32, 85}, {50, 95}, {51, 47}};
// Two edges that cross, which the construction from ranks refuses: trapezium builds alone.
const std::vector<seg> crossing = {{0, 0, 10, 10}, {0, 10, 10, 0}, {20, 0, 25, 10}, {30, 2, 32, 8}, {14, 1, 16, 9}};
const std::vector<seg> second = {{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}};

// The point dialog's keys for (x, y): each field cleared, typed, confirmed.
std::vector<int> dialog(int x, int y) {
    std::vector<int> k = {k_space};
    for (char c : std::to_string(x)) k.push_back(c);
    k.insert(k.end(), {k_tab, k_space});
    for (char c : std::to_string(y)) k.push_back(c);
    k.insert(k.end(), {k_tab, k_enter});
    return k;
}

struct shown {
    std::vector<unsigned char> page;
    int curx, cury;   // the terminal's cursor
    std::string text(int x, int y0 = 0, int y1 = 79) const { return page_text(page.data(), x, y0, y1); }
    int attr(int x, int y) const { return page_attr(page.data(), x, y); }
    std::string comment() const { return trim(text(22, 4, 77)); }
    static std::string trim(const std::string& s) {
        std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
};

class ViewScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        install();
        calcinit();
        kept = dsyms;
    }
    void SetUp() override { plat_script({}); }
    void TearDown() override { dsyms = kept; }
    static char* kept;
    std::string values;

    // The calculation of es with the points located through the dialog, then keys in the
    // results view: the page where the keys ran out (the model stays for the test to read).
    shown after(const std::vector<seg>& es, const points& pts, const std::vector<int>& keys, bool crossed = false) {
        values = valuestring(es);
        dsyms = values.data();
        change_flag = 1;
        loc_flag = 1;
        clear_page();
        makescr();
        std::vector<int> script = {k_enter};
        if (crossed) script.push_back(k_enter);   // the word on the crossing edges
        for (std::size_t k = 0; k < pts.size(); ++k) {
            if (k > 0) script.push_back(k_enter);
            script = script + dialog(pts[k].first, pts[k].second);
        }
        plat_script(script + keys);
        try {
            calc();
        } catch (const plat_exited& e) {
            EXPECT_EQ(e.code, script_end);
        }
        const unsigned char* p = script_lastpage();
        return {std::vector<unsigned char>(p, p + page_bytes), plat_cursor_x(), plat_cursor_y()};
    }
};
char* ViewScreens::kept = nullptr;

std::vector<int> times(int key, int n) { return std::vector<int>(static_cast<std::size_t>(n), key); }

// The rows of the frame's columns y0..y1 that show a lit region (the region's blue ground)
// in at least `least` cells.
std::set<int> litrows(const shown& s, int y0, int y1, int least = 3) {
    std::set<int> rows;
    for (int x = 2; x <= 19; ++x) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += (s.attr(x, y) & 0x70) == 0x10;
        if (n >= least) rows.insert(x);
    }
    return rows;
}
}  // namespace

// Each step of point 3's descent numbered out of all of them, median and edge steps alike,
// after the point is named; then the answer; then the walk is over.
TEST_F(ViewScreens, TheWalkNumbersEveryStepAfterNamingThePoint) {
    const std::vector<std::string> want = {
        "Точка 3 (51,47): спуск по дереву поиска, шагов 6",
        "Шаг 1 из 6: медиана y = 60, точка ниже",
        "Шаг 2 из 6: ребро (90,5)-(95,60), точка слева",
        "Шаг 3 из 6: медиана y = 50, точка ниже",
        "Шаг 4 из 6: медиана y = 30, точка выше",
        "Шаг 5 из 6: ребро (50,30)-(35,50), точка справа",
        "Шаг 6 из 6: ребро (50,30)-(65,50), точка слева",
        "Ответ: левая (50,30)-(35,50), правая (50,30)-(65,50)",
    };
    for (std::size_t k = 0; k < want.size(); ++k) {
        shown s = after(hole, holepoints, std::vector<int>{viewkey} + times(k_space, int(k) + 1));
        EXPECT_EQ(s.comment(), want[k]) << "Space " << k + 1;
        EXPECT_NE(s.text(24).find("Esc-конец шагов"), std::string::npos) << s.text(24);
    }
    shown s = after(hole, holepoints, std::vector<int>{viewkey} + times(k_space, int(want.size()) + 1));
    EXPECT_EQ(s.comment().rfind("Курсор: x = ", 0), 0u) << "the walk over: " << s.comment();
    // The edge steps of the built-in example's point: numbered as well.
    s = after({{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}}, {{20, 5}}, {viewkey, k_space, k_space});
    EXPECT_EQ(s.comment(), "Шаг 1 из 2: ребро (10,0)-(30,20), точка справа");
}

// Near point 3, eight times nearer, points 1 and 2 are out of sight. Tab chooses point 1:
// the comment names it and the picture moves to show it, the cursor on it; Shift+Tab on
// the first point chooses the last.
TEST_F(ViewScreens, TabAndShiftTabNameThePointAndBringItIntoView) {
    const std::vector<int> near = {viewkey, k_space, k_esc, '+', '+', '+'};
    shown s = after(hole, holepoints, near);
    auto labelled = [](const shown& v, char digit) {
        // The point's number beside the cursor's cell, where the picture draws it.
        const std::string row = v.text(v.curx, 1, 78);
        const int c = v.cury - 1;
        for (int d : {1, -1})
            if (c + d >= 0 && c + d < static_cast<int>(row.size()) && row[static_cast<std::size_t>(c + d)] == digit)
                return true;
        return false;
    };
    auto anywhere = [](const shown& v, char digit) {
        for (int x = 2; x <= 19; ++x)
            if (v.text(x, 1, 78).find(digit) != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(anywhere(s, '1')) << "point 1 out of sight before Tab";
    ASSERT_TRUE(labelled(s, '3')) << "the walk's start brought point 3 under the cursor";

    shown t = after(hole, holepoints, near + std::vector<int>{k_tab});
    EXPECT_EQ(t.comment(), "Выбрана точка 1 (32,85) из 3; Space - её поиск по шагам");
    EXPECT_TRUE(labelled(t, '1')) << "Tab brought point 1 into view, the cursor on it";

    shown u = after(hole, holepoints, near + std::vector<int>{k_tab, k_shtab});
    EXPECT_EQ(u.comment(), "Выбрана точка 3 (51,47) из 3; Space - её поиск по шагам") << "from the first to the last";
    EXPECT_TRUE(labelled(u, '3'));
    shown w = after(hole, holepoints, near + std::vector<int>{k_tab, k_shtab, k_shtab});
    EXPECT_EQ(w.comment(), "Выбрана точка 2 (50,95) из 3; Space - её поиск по шагам");
    // Tab during a walk ends it and names the point.
    shown x = after(hole, holepoints, {viewkey, k_space, k_space, k_tab});
    EXPECT_EQ(x.comment(), "Выбрана точка 1 (32,85) из 3; Space - её поиск по шагам");
    shown y = after(hole, holepoints, {viewkey, k_space, k_space, k_tab, k_space});
    EXPECT_EQ(y.comment(), "Точка 1 (32,85): спуск по дереву поиска, шагов 4");
}

// Esc ends the walk, the construction or the tree and stays in the view; the next Esc
// leaves it, the results view as it was. Opened from the results view, the tree leaves at
// once.
TEST_F(ViewScreens, EscEndsTheWalkOrTheScreenThenLeaves) {
    const shown results = after(hole, holepoints, {});
    ASSERT_NE(results.text(24).find("Д - дерево"), std::string::npos) << "the results view names the tree's key";
    struct {
        std::vector<int> keys;
        const char* title;   // "" for the results view
        const char* why;
    } table[] = {
        {{viewkey, k_space, k_space, k_esc}, "  Схема  ", "the walk ended"},
        {{viewkey, k_space, k_space, k_esc, k_esc}, "", "then out"},
        {{viewkey, buildkey, k_space, k_esc}, "  Схема  ", "the construction ended"},
        {{viewkey, buildkey, k_space, k_esc, k_esc}, "", "then out"},
        {{viewkey, treekey, k_esc}, "  Схема  ", "the tree closed"},
        {{viewkey, treekey, k_space, k_space, k_esc}, "  Дерево поиска  ", "the walk in the tree ended"},
        {{viewkey, treekey, k_space, k_esc, k_esc, k_esc}, "", "the walk, the tree, the picture"},
        {{treekey}, "  Дерево поиска  ", "the tree from the results view"},
        {{treelatin, k_down, k_esc}, "", "from the results view, straight back"},
        {{viewkey, treekey, buildkey, k_esc}, "  Дерево поиска  ", "the construction from the tree, back to it"},
        {{viewkey, buildkey, treekey, k_esc}, "  Построение дерева: шаг 1 из 19  ", "the tree from the construction"},
        {{viewkey, buildkey, treekey, buildkey, k_esc}, "  Схема  ", "back to the construction, not round again"},
    };
    for (const auto& c : table) {
        shown s = after(hole, holepoints, c.keys);
        if (*c.title) {
            EXPECT_NE(s.text(1).find(c.title), std::string::npos) << c.why << ": " << s.text(1);
        } else {
            EXPECT_EQ(s.page, results.page) << c.why;
        }
    }
    shown s = after(hole, holepoints, {viewkey, k_space, k_space, k_esc});
    EXPECT_EQ(s.comment().rfind("Курсор: x = ", 0), 0u) << s.comment();
    EXPECT_NE(s.text(24).find("П-построение"), std::string::npos) << "the picture's own keys again: " << s.text(24);
}

// Step by step on three edges with median nodes: the title counts the steps, the caption
// names the node, the comment gives its printout line; the keys go on, back, to the ends.
TEST_F(ViewScreens, TheConstructionStepByStep) {
    struct {
        std::vector<int> keys;
        const char* title;
        const char* caption;
        const char* comment;
    } table[] = {
        {{}, "Построение дерева: шаг 1 из 9", "Узел 1: полоса y от 0 до 10, ребро 1 из 1 слева направо",
         "Узел 1 в распечатке: Ребро :  a:  x> 0  y> 0    b:  x> 0  y>10"},
        {{k_space}, "шаг 2 из 9", "Узел 2: полоса y от 0 до 10, разрез y = 8, рёбер в полосе 3",
         "Узел 2 в распечатке: Медиана : 8"},
        {{k_space, k_right}, "шаг 3 из 9", "Узел 3: полоса y от 0 до 8, разрез y = 3, рёбер в полосе 2", nullptr},
        {{k_space, k_right, k_left}, "шаг 2 из 9", "Узел 2: полоса y от 0 до 10, разрез y = 8", nullptr},
        {{k_end}, "шаг 9 из 9", "Узел 9: полоса y от 8 до 9, ребро 1 из 1 слева направо",
         "Узел 9 в распечатке: Ребро :  a:  x>6  y>3    b:  x>7  y>9"},
        {{k_end, k_space}, "Построение дерева: готово", "Дерево построено: узлов 9, из них медиан 4", nullptr},
        {{k_end, k_space, k_space}, "готово", nullptr, nullptr},
        {{k_end, k_home}, "шаг 1 из 9", nullptr, nullptr},
        {{k_left}, "шаг 1 из 9", nullptr, nullptr},
    };
    for (const auto& c : table) {
        shown s = after(second, {{3, 5}}, std::vector<int>{viewkey, buildkey} + c.keys);
        EXPECT_NE(s.text(1).find(c.title), std::string::npos) << s.text(1);
        if (c.caption) {
            EXPECT_NE(s.text(20).find(c.caption), std::string::npos) << s.text(20);
        }
        if (c.comment) {
            EXPECT_EQ(s.comment(), c.comment);
        }
    }
    // The slab is lit: the band 0..10 for the first step, its part 2..3 for the fifth.
    std::set<int> band = litrows(after(second, {{3, 5}}, {viewkey, buildkey}), 1, 78);
    std::set<int> thin = litrows(after(second, {{3, 5}}, {viewkey, buildkey, k_space, k_space, k_space, k_space}), 1, 78);
    EXPECT_GE(band.size(), 12u);
    EXPECT_FALSE(thin.empty());
    EXPECT_LT(thin.size() * 4, band.size()) << "a tenth of the band's height";
    for (int r : thin) EXPECT_TRUE(band.count(r)) << r;
    // Without edges there is nothing to build: the picture stays, and says so.
    shown none = after({{0, 3, 9, 3}}, {{1, 1}}, {viewkey, buildkey});
    EXPECT_NE(none.text(1).find("  Схема  "), std::string::npos);
    EXPECT_EQ(none.comment(), "Рёбер нет: дерево поиска пусто");
}

namespace {
// The label the tree shows for node k: "y=60", or "р2" by the edge's first place in es.
std::string label(const list_knots* k, const std::vector<seg>& es) {
    if (!k->reb) return "y=" + viewpic::whole(k->y);
    const list_rebro* e = k->reb;
    for (std::size_t i = 0; i < es.size(); ++i) {
        const seg& s = es[i];
        bool up = s.y0 < s.y1;
        float ax = float(up ? s.x0 : s.x1), ay = float(up ? s.y0 : s.y1), bx = float(up ? s.x1 : s.x0),
              by = float(up ? s.y1 : s.y0);
        if (ax == e->a->x && ay == e->a->y && bx == e->b->x && by == e->b->y) return "р" + std::to_string(i + 1);
    }
    return "р?";
}

struct mark {
    int row;
    std::string text;
};

// The runs of cells in the tree's columns with attribute a, left to right, top to bottom.
std::vector<mark> marked(const shown& s, int a) {
    std::vector<mark> m;
    for (int x = 2; x <= 19; ++x)
        for (int y = 1; y <= 48;) {
            if (s.attr(x, y) != a) {
                ++y;
                continue;
            }
            int from = y;
            while (y <= 48 && s.attr(x, y) == a) ++y;
            m.push_back({x, s.text(x, from, y - 1)});
        }
    return m;
}
}  // namespace

// The walk in the tree: at each step its node is marked (its label on magenta, on the row
// of its depth) and the nodes before it on blue, the comment says the step; the nodes are
// the reference descent's, on a tree from ranks and on one by trapezium alone.
TEST_F(ViewScreens, TheTreeMarksTheWalksDescentNodeByNode) {
    struct {
        const std::vector<seg>& es;
        points pts;
        bool crossed, ranked;
    } cases[] = {{hole, holepoints, false, true}, {crossing, {{22, 5}, {15, 3}}, true, false}};
    for (const auto& c : cases) {
        after(c.es, c.pts, {});
        ASSERT_EQ(fromranks(root_tree), c.ranked);
        const list_rebro* lt = nullptr;
        const list_rebro* rt = nullptr;
        const auto [px, py] = c.pts.back();
        std::vector<viewpic::step> steps = viewpic::descent(root_tree, float(px), float(py), &lt, &rt);
        ASSERT_GE(steps.size(), 2u);
        std::vector<std::string> labels;
        for (const viewpic::step& st : steps) labels.push_back(label(st.node, c.es));
        for (std::size_t k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE((c.ranked ? "ranked, step " : "literal, step ") + std::to_string(k + 1));
            shown s = after(c.es, c.pts, std::vector<int>{viewkey, treekey} + times(k_space, int(k) + 2), c.crossed);
            EXPECT_EQ(s.comment().rfind("Шаг " + std::to_string(k + 1) + " из " + std::to_string(steps.size()) + ": ", 0), 0u)
                << s.comment();
            std::vector<mark> now = marked(s, 0x5F), before = marked(s, 0x1E);
            ASSERT_EQ(now.size(), 1u) << "one node of the step";
            EXPECT_EQ(now[0].text, labels[k]);
            EXPECT_EQ(now[0].row, 2 + 2 * int(k)) << "on the row of its depth";
            ASSERT_EQ(before.size(), k) << "the nodes passed before it";
            for (std::size_t j = 0; j < k; ++j) {
                EXPECT_EQ(before[j].text, labels[j]);
                EXPECT_EQ(before[j].row, 2 + 2 * int(j));
            }
        }
    }
}

// The tree opened from the results view: the root chosen, its printout line in the comment;
// a node chosen lights its own region in the picture beside the tree.
TEST_F(ViewScreens, ChoosingANodeShowsItsRegion) {
    shown root = after(hole, holepoints, {treekey});
    EXPECT_EQ(root.comment(), "Узел 1 в распечатке: Медиана : 60");
    EXPECT_NE(root.text(20).find("узел 1 из 19, глубина 1 из 6"), std::string::npos) << root.text(20);
    shown down = after(hole, holepoints, {treekey, k_down});
    EXPECT_EQ(down.comment(), "Узел 2 в распечатке: Ребро :  a:  x>90  y>5    b:  x>95  y>60");
    // The root's region is the whole band; its left child's the part below 60 left of р2.
    std::set<int> all = litrows(root, 50, 78), below = litrows(down, 50, 78);
    EXPECT_FALSE(below.empty());
    EXPECT_LT(below.size(), all.size());
    for (int r : below) EXPECT_TRUE(all.count(r)) << r;
    int top = *below.begin();
    EXPECT_GT(top, *all.begin()) << "nothing lit above the cut at 60";
}

// A click on a node's label chooses that node; one on the picture beside the tree leaves
// the choice as it was.
TEST_F(ViewScreens, AClickChoosesANode) {
    shown root = after(hole, holepoints, {treekey});
    const std::string want = cp866::from_utf8("р3");
    int col = -1;
    for (int y = 1; y <= 48 && col < 0; ++y)
        if (root.page[static_cast<std::size_t>(4 * 160 + y * 2)] == static_cast<unsigned char>(want[0]) &&
            root.page[static_cast<std::size_t>(4 * 160 + y * 2 + 2)] == static_cast<unsigned char>(want[1]))
            col = y;
    ASSERT_GE(col, 0) << root.text(4);
    shown s = after(hole, holepoints, {treekey, mouse_code(m_click, 4, col + 1)});
    EXPECT_EQ(s.comment().rfind("Узел 14 в распечатке: Ребро :  a:  x>95  y>60    b:  x>50  y>95", 0), 0u) << s.comment();
    shown t = after(hole, holepoints, {treekey, mouse_code(m_click, 4, 60)});
    EXPECT_EQ(t.comment(), root.comment());
}
