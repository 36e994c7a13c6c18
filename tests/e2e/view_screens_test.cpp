// The view's walk and its screens on a real terminal: every step numbered after the point is
// named; Tab and Shift+Tab name the point they choose and bring it into sight; Esc ends the
// walk before it leaves; the construction step by step; the tree with the walk's node marked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/inputkit.h"
#include "tests/support/scenario.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using view_screens_test = tmux_test;

const char* const results_note = "Просмотр результатов работы алгоритма";

// The pentagon (10,10) (90,5) (95,60) (50,95) (5,70) with the diamond hole (50,30) (65,50)
// (50,70) (35,50); and three edges, two of which end inside the band (median nodes).
const char* const hole = "9/10/10/90/5/90/5/95/60/95/60/50/95/50/95/5/70/5/70/10/10/50/30/65/50/65/50/50/70/"
                         "50/70/35/50/35/50/50/30/";
const char* const second = "3/0/0/0/10/5/2/6/8/6/3/7/9/";

// The program on a library of one set, taken and calculated, the points located through
// the dialog: the results view.
bool calculated(tmux_run& run, const char* values, const std::vector<std::pair<int, int>>& pts) {
    std::string lib = temp_dir();
    put_file(lib + "/d_s_2.fls", "1\n1 set\n");
    put_file(lib + "/d_s_2.d1", vals(values) + "\n");
    run = tmux_start("cp " + lib + "/d_s_2.* . && exec \"$ZOK\" 1 2");
    bool started = tmux_wait_text(run, "Ввод исходных данных задачи ");
    std::filesystem::remove_all(lib);
    if (!started) return false;
    tmux_keys(run, {"Enter"});
    if (!tmux_wait_text(run, " set")) return false;
    tmux_keys(run, {"Down", "Enter"});
    if (!tmux_wait_text(run, "Необходимо ввести размерность")) return false;
    tmux_keys(run, {"Escape", "Enter"});
    if (!tmux_wait_text(run, "Обработать текущие входные данные")) return false;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        tmux_keys(run, {"Enter"});
        if (!tmux_wait_text(run, "Необходимо ввести число")) return false;
        tmux_keys(run, {"Space"});
        tmux_text(run, std::to_string(pts[k].first));
        tmux_keys(run, {"Enter", "Space"});
        tmux_text(run, std::to_string(pts[k].second));
        tmux_keys(run, {"Enter", "Enter"});
        if (!tmux_wait_text(run, "Локализация точки " + std::to_string(pts[k].first) + "  " + std::to_string(pts[k].second)))
            return false;
        if (!tmux_wait_text(run, results_note)) return false;
    }
    return true;
}

// The comment window's text, trimmed.
std::string comment(const tmux_run& run) {
    std::string r = tmux_row(run, 22, 4, 77);
    std::size_t b = r.find_last_not_of(' ');
    return b == std::string::npos ? "" : r.substr(0, b + 1);
}

bool comment_is(const tmux_run& run, const std::string& want) {
    for (int t = 0; t < 5000; t += 20) {
        if (comment(run) == want) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The character cells of the terminal's cursor's row, beside the cursor.
std::string beside_cursor(const tmux_run& run) {
    std::string at = tmux_format(run, "#{cursor_y},#{cursor_x}");
    int row = std::stoi(at.substr(0, at.find(','))), col = std::stoi(at.substr(at.find(',') + 1));
    auto cells = tmux_cells(run);
    std::string s;
    for (int c = std::max(0, col - 2); c <= std::min(79, col + 2); ++c) s += cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)].ch;
    return s;
}
}  // namespace

// The walk of point 3 numbered step by step; Esc ends it and the view stays; zoomed in near
// point 3, Tab names point 1 and shows it under the cursor, Shift+Tab from there names the
// last point; Esc leaves.
TEST_F(view_screens_test, TheWalkNumberedTabNamesAndShowsEscTwice) {
    ASSERT_TRUE(calculated(run, hole, {{32, 85}, {50, 95}, {51, 47}}));
    tmux_text(run, "С");
    ASSERT_TRUE(tmux_wait_text(run, "  Схема  "));
    auto number_shown = [&](char digit) {
        for (int x = 2; x <= 19; ++x)
            if (tmux_row(run, x, 1, 78).find(digit) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(number_shown('1')) << "the whole graph: point 1 in sight";
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(comment_is(run, "Точка 3 (51,47): спуск по дереву поиска, шагов 6")) << comment(run);
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(comment_is(run, "Шаг 1 из 6: медиана y = 60, точка ниже")) << comment(run);
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(comment_is(run, "Шаг 2 из 6: ребро (90,5)-(95,60), точка слева")) << comment(run);
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(comment_is(run, "Шаг 3 из 6: медиана y = 50, точка ниже")) << comment(run);
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Курсор: x = ")) << "the walk ended, the view stays";
    EXPECT_TRUE(tmux_wait_text(run, "П-построение"));
    EXPECT_NE(tmux_row(run, 1).find("  Схема  "), std::string::npos);

    // Nearer around point 3: point 1 is out of sight until Tab chooses it.
    tmux_keys(run, {"Space", "Escape", "+", "+", "+"});
    ASSERT_TRUE(tmux_wait_text(run, "Курсор: x = 51, y = 47"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));   // the zoom drawn
    EXPECT_FALSE(number_shown('1')) << "nearer: point 1 out of sight";
    tmux_keys(run, {"Tab"});
    EXPECT_TRUE(comment_is(run, "Выбрана точка 1 (32,85) из 3; Space - её поиск по шагам")) << comment(run);
    EXPECT_NE(beside_cursor(run).find('1'), std::string::npos) << "point 1 under the cursor: " << beside_cursor(run);
    tmux_keys(run, {"BTab"});
    EXPECT_TRUE(comment_is(run, "Выбрана точка 3 (51,47) из 3; Space - её поиск по шагам")) << comment(run);
    EXPECT_NE(beside_cursor(run).find('3'), std::string::npos) << beside_cursor(run);
    tmux_keys(run, {"Escape"});
    EXPECT_TRUE(tmux_wait_text(run, results_note));
}

// The construction of three edges' tree: the title counts, the caption names the node, the
// comment gives its printout line; End, Space to the complete tree, Home back; Esc twice.
TEST_F(view_screens_test, TheConstructionStepByStep) {
    ASSERT_TRUE(calculated(run, second, {{3, 5}}));
    tmux_text(run, "С");
    ASSERT_TRUE(tmux_wait_text(run, "  Схема  "));
    tmux_text(run, "П");
    ASSERT_TRUE(tmux_wait_text(run, "Построение дерева: шаг 1 из 9"));
    EXPECT_TRUE(tmux_wait_text(run, "Узел 1: полоса y от 0 до 10, ребро 1 из 1 слева направо"));
    EXPECT_TRUE(comment_is(run, "Узел 1 в распечатке: Ребро :  a:  x> 0  y> 0    b:  x> 0  y>10")) << comment(run);
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(tmux_wait_text(run, "Узел 2: полоса y от 0 до 10, разрез y = 8, рёбер в полосе 3"));
    EXPECT_TRUE(comment_is(run, "Узел 2 в распечатке: Медиана : 8")) << comment(run);
    tmux_keys(run, {"Right", "Left", "Right"});
    EXPECT_TRUE(tmux_wait_text(run, "Узел 3: полоса y от 0 до 8, разрез y = 3, рёбер в полосе 2"));
    tmux_keys(run, {"End"});
    EXPECT_TRUE(tmux_wait_text(run, "Построение дерева: шаг 9 из 9"));
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(tmux_wait_text(run, "Дерево построено: узлов 9, из них медиан 4"));
    tmux_keys(run, {"Home"});
    EXPECT_TRUE(tmux_wait_text(run, "Построение дерева: шаг 1 из 9"));
    tmux_keys(run, {"Escape"});
    EXPECT_TRUE(tmux_wait_text(run, "  Схема  "));
    tmux_keys(run, {"Escape"});
    EXPECT_TRUE(tmux_wait_text(run, results_note));
}

// The tree from the results view: its nodes' labels by depth, the root's printout line; a
// node down; the walk marks its step's node on magenta and names the step; Esc ends the
// walk in the tree, the next goes back to the results view.
TEST_F(view_screens_test, TheTreeWithTheWalksNode) {
    ASSERT_TRUE(calculated(run, hole, {{51, 47}}));
    tmux_text(run, "Д");
    ASSERT_TRUE(tmux_wait_text(run, "  Дерево поиска  "));
    EXPECT_TRUE(comment_is(run, "Узел 1 в распечатке: Медиана : 60")) << comment(run);
    EXPECT_NE(tmux_row(run, 2, 1, 48).find("y=60"), std::string::npos) << tmux_row(run, 2);
    EXPECT_NE(tmux_row(run, 4, 1, 48).find("р2"), std::string::npos) << tmux_row(run, 4);
    EXPECT_TRUE(tmux_wait_text(run, "узел 1 из 19, глубина 1 из 6"));
    tmux_keys(run, {"Down"});
    EXPECT_TRUE(comment_is(run, "Узел 2 в распечатке: Ребро :  a:  x>90  y>5    b:  x>95  y>60")) << comment(run);
    tmux_keys(run, {"Space", "Space", "Space"});
    EXPECT_TRUE(comment_is(run, "Шаг 2 из 6: ребро (90,5)-(95,60), точка слева")) << comment(run);
    auto cells = tmux_cells(run);
    std::string magenta;
    for (int x = 2; x <= 19; ++x)
        for (int y = 1; y <= 48; ++y)
            if (cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].bg == 5) magenta += cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].ch;
    EXPECT_EQ(magenta, "р2") << "the step's node";
    tmux_keys(run, {"Escape"});
    EXPECT_TRUE(comment_is(run, "Узел 2 в распечатке: Ребро :  a:  x>90  y>5    b:  x>95  y>60")) << comment(run);
    EXPECT_NE(tmux_row(run, 1).find("  Дерево поиска  "), std::string::npos);
    tmux_keys(run, {"Escape"});
    EXPECT_TRUE(tmux_wait_text(run, results_note));
}
