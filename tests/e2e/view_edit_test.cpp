// The picture's editing mode on a real terminal: from the example's graph, its edges
// deleted, a triangle with a hole drawn, by keys and by the mouse; a point located on it,
// undo and redo, a deletion, a vertex moved, a refused crossing that changes nothing; the
// picture left: the library question, the form holding exactly the drawn edges, and the
// calculation's text on them the one of the same edges typed into the form.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "picture/scene.h"
#include "picture/viewparts.h"
#include "task/math.h"
#include "tests/support/inputkit.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using view_edit_test = tmux_test;

const char* const results_note = "Просмотр результатов работы алгоритма";
const char* const view_hint = " Esc-выход  Enter-точка  Space-шаги";

struct pt {
    int x, y;
};
std::string text(pt p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// The default data calculated with the point (20, 5), in the results view.
bool calculated(const tmux_run& run) {
    return tmux_calculate_defaults(run);
}

// The cursor's point as the editing mode's comment names it: "Курсор: x = X, y = Y", or
// the end an edge would take, or where a taken vertex would go.
bool named(const tmux_run& run, pt p) {
    std::string want = "Курсор: x = " + std::to_string(p.x) + ", y = " + std::to_string(p.y);
    std::string end = "-" + text(p) + ": Enter - провести", to = "-> " + text(p) + ": Enter - поставить";
    for (int t = 0; t < 3000; t += 20) {
        std::string row = tmux_row(run, 22);
        if (row.find(want + " ") != std::string::npos || row.find(want + "│") != std::string::npos ||
            row.find(end) != std::string::npos || row.find(to) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The keyboard's cursor, one unit a key where the picture is near enough: the arrows
// from where it is to p, until the comment names p.
struct keyboard {
    const tmux_run& run;
    pt at;
    bool go(pt p) {
        std::vector<std::string> k;
        for (int d = p.x - at.x; d != 0; d += d > 0 ? -1 : 1) k.push_back(d > 0 ? "Right" : "Left");
        for (int d = p.y - at.y; d != 0; d += d > 0 ? -1 : 1) k.push_back(d > 0 ? "Up" : "Down");
        if (!k.empty()) tmux_keys(run, k);
        at = p;
        return k.empty() || named(run, p);
    }
    // The key at p, and the comment it must bring.
    bool press(pt p, const std::string& key, const std::string& note) {
        if (!go(p)) return false;
        tmux_keys(run, {key});
        return tmux_wait_text(run, note);
    }
};

// The data window's rows: the count, then one row an edge.
std::vector<std::string> form_rows(const std::vector<std::pair<pt, pt>>& edges) {
    auto cells = [](int v, int width) {
        std::string s = std::to_string(v);
        return std::string(static_cast<std::size_t>(width) - s.size(), '.') + s;
    };
    std::vector<std::string> rows = {count_line(cells(static_cast<int>(edges.size()), 3))};
    for (auto& [a, b] : edges) rows.push_back(edge_line(cells(a.x, 4), cells(a.y, 4), cells(b.x, 4), cells(b.y, 4)));
    return rows;
}

// From the calculation menu: "Вычисления" with the point (20, 5), then "Все данные" to
// NAME.res; the file's bytes.
std::string calculate_and_export(const tmux_run& run, const std::string& name) {
    if (!tmux_wait_text(run, "│ Текст программы │")) return "no menu";
    tmux_keys(run, {"Enter"});
    if (!tmux_wait_text(run, "Необходимо ввести число")) return "no dialog";
    tmux_keys(run, {"Space"});
    tmux_text(run, "20");
    tmux_keys(run, {"Enter", "Space"});
    tmux_text(run, "5");
    tmux_keys(run, {"Enter", "Enter"});
    if (!tmux_wait_text(run, "Локализация точки 20  5") || !tmux_wait_text(run, results_note)) return "no results";
    tmux_keys(run, {"Escape"});
    if (!tmux_wait_gone(run, results_note)) return "still in the results";
    tmux_text(run, "З");
    if (!tmux_wait_text(run, "Запомнить входные данные во внутреннем формате")) return "no save menu";
    tmux_text(run, "В");
    if (!tmux_wait_text(run, "Введите имя файла .res :")) return "no name dialog";
    tmux_text(run, name);
    tmux_keys(run, {"Enter"});
    if (!tmux_wait_gone(run, "Введите имя файла .res :")) return "no export";
    std::string file = run.dir + "/" + name + ".res";
    std::string bytes;
    for (int t = 0; t < 3000 && (bytes = get_file(file)).empty(); t += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return get_file(file);
}

// The same edges typed into the form from the greeting: the count, then every field.
bool typed(const tmux_run& run, const std::vector<std::pair<pt, pt>>& edges) {
    if (!tmux_wait_text(run, "Ввод исходных данных задачи ")) return false;
    tmux_keys(run, {"Enter"});
    if (!tmux_wait_text(run, "В библиотеке входных данных нет файлов")) return false;
    tmux_keys(run, {"Enter"});
    if (!tmux_wait_text(run, "Необходимо ввести размерность")) return false;
    tmux_keys(run, {"Space"});
    tmux_text(run, std::to_string(edges.size()));
    tmux_keys(run, {"Tab"});
    // Tab past the last field would append an edge.
    std::vector<int> values;
    for (auto& [a, b] : edges) values.insert(values.end(), {a.x, a.y, b.x, b.y});
    for (std::size_t k = 0; k < values.size(); ++k) {
        tmux_keys(run, {"Space"});
        tmux_text(run, std::to_string(values[k]));
        if (k + 1 < values.size()) tmux_keys(run, {"Tab"});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux_keys(run, {"Escape"});
    if (!tmux_wait_text(run, "Запомнить новые данные ?")) return false;
    tmux_keys(run, {"Enter"});
    return true;
}

// The triangle with a hole both tests draw.
const pt outer[3] = {{2, 2}, {38, 4}, {20, 19}};
const pt hole[3] = {{15, 7}, {25, 8}, {20, 13}};
}  // namespace

// By keys: F4, "+" (a unit a key), the example's four edges deleted by Del, the triangle
// and its hole drawn end by end with Enter (each line closed on its first vertex), a point
// located, undo, redo, a deletion undone, a vertex moved, a refused crossing; left with
// "Да", then calculated and exported, and the same once more with the edges typed.
TEST_F(view_edit_test, ByKeysFromAnEmptyGraphToTheForm) {
    run = tmux_start_zok(1);   // sound on: the bells ring the terminal's
    tmux_record(run);
    ASSERT_TRUE(tmux_wait_text(run, "Любая (белая) клавиша"));
    tmux_text(run, "a");
    ASSERT_TRUE(calculated(run));
    tmux_text(run, "С");
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    tmux_keys(run, {"F4"});
    ASSERT_TRUE(tmux_wait_text(run, "Схема: правка"));
    ASSERT_TRUE(tmux_wait_text(run, " Esc - назад  Enter - ребро  Del - удалить"));
    tmux_keys(run, {"+"});
    keyboard k{run, {20, 9}};
    ASSERT_TRUE(named(run, k.at)) << tmux_row(run, 22);

    // The example's edges, each numbered as the form numbers it then.
    ASSERT_TRUE(k.press({20, 20}, "DC", "Ребро 1: (10,20)-(30,20) удалено"));
    ASSERT_TRUE(k.press({10, 10}, "DC", "Ребро 1: (10,0)-(10,20) удалено"));
    ASSERT_TRUE(k.press({30, 10}, "DC", "Ребро 1: (30,0)-(30,20) удалено"));
    ASSERT_TRUE(k.press({20, 10}, "DC", "Ребро 1: (10,0)-(30,20) удалено"));
    ASSERT_TRUE(k.press({20, 10}, "DC", "Под курсором нет ребра"));

    int number = 0;
    for (const pt* poly : {outer, hole}) {
        ASSERT_TRUE(k.press(poly[0], "Enter", "Ребро от " + text(poly[0])));
        for (int e = 1; e <= 3; ++e) {
            pt a = poly[e - 1], b = poly[e % 3];
            ASSERT_TRUE(k.press(b, "Enter", "Ребро " + std::to_string(++number) + ": " + text(a) + "-" + text(b) +
                                                " добавлено"));
        }
    }
    ASSERT_TRUE(tmux_wait_text(run, " Esc - назад  Enter - ребро")) << "the line ended on its first vertex";

    // A point located in plain viewing, on the graph as drawn.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    ASSERT_TRUE(k.go({20, 5}));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Точка 2 (20,5): левая (2,2)-(20,19), правая (38,4)-(20,19)"));

    tmux_keys(run, {"F4"});
    ASSERT_TRUE(tmux_wait_text(run, "Схема: правка"));
    tmux_keys(run, {"C-z"});
    ASSERT_TRUE(tmux_wait_text(run, "Отменено: Ребро 6: (20,13)-(15,7) добавлено"));
    tmux_keys(run, {"C-y"});
    ASSERT_TRUE(tmux_wait_text(run, "Повторено: Ребро 6: (20,13)-(15,7) добавлено"));
    ASSERT_TRUE(k.press({23, 10}, "DC", "Ребро 5: (25,8)-(20,13) удалено"));
    tmux_keys(run, {"C-z"});
    ASSERT_TRUE(tmux_wait_text(run, "Отменено: Ребро 5: (25,8)-(20,13) удалено"));

    // The hole's right vertex two units right, with both its edges.
    ASSERT_TRUE(k.press({25, 8}, "Space", "Вершина (25,8) взята"));
    ASSERT_TRUE(k.press({27, 8}, "Enter", "Вершина (25,8) перенесена в (27,8): рёбра 4, 5"));

    // The hole's top vertex taken above the triangle's: refused with the bell, put back.
    int bells = tmux_bells(run);
    ASSERT_TRUE(k.press({20, 13}, "Space", "Вершина (20,13) взята"));
    ASSERT_TRUE(k.press({20, 21}, "Enter", " в точке ("));
    std::string refusal = tmux_row(run, 22);
    EXPECT_NE(refusal.find("пересекло бы ребро"), std::string::npos) << refusal;
    EXPECT_TRUE(tmux_wait_bells(run, bells + 1));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Вершина (20,13) осталась на месте"));

    // Left: the question, then the form.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить новые данные ?"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Рёбра схемы (6) - входные данные"));
    const std::vector<std::pair<pt, pt>> drawn = {{{2, 2}, {38, 4}},  {{38, 4}, {20, 19}}, {{20, 19}, {2, 2}},
                                                  {{15, 7}, {27, 8}}, {{27, 8}, {20, 13}}, {{20, 13}, {15, 7}}};
    // The form's rows beside the calculation menu, which opens over them; the export
    // below holds them whole.
    std::vector<std::string> rows = form_rows(drawn);
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(tmux_row(run, 2 + static_cast<int>(r), 1, 38), cells_text(rows[r], 0, 37)) << "form row " << r;
    std::string by_view = calculate_and_export(run, "drawn");
    bool lines_ok = false;
    std::vector<std::string> exported = export_lines(by_view, &lines_ok);
    ASSERT_GE(exported.size(), rows.size()) << by_view;
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(exported[r], rows[r]) << "exported form row " << r;

    tmux_stop(run);
    run = tmux_start_zok(2);
    ASSERT_TRUE(typed(run, drawn));
    std::string by_form = calculate_and_export(run, "typed");
    ASSERT_GT(by_form.size(), 27u * 80) << by_form;
    EXPECT_EQ(by_view, by_form) << "the form's lines and the results text alike";
}

namespace {
// The mouse at the page's cell (row, col), as xterm's SGR reports send it.
void press(const tmux_run& run, int row, int col) {
    tmux_text(run, "\x1b[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + "M");
}
void drag_to(const tmux_run& run, int row, int col) {
    tmux_text(run, "\x1b[<32;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + "M");
}
void release(const tmux_run& run, int row, int col) {
    tmux_text(run, "\x1b[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + "m");
}
void click(const tmux_run& run, int row, int col) {
    press(run, row, col);
    release(run, row, col);
}

// The picture as it opens on the example in braille: where a graph point is drawn, and the
// point a click there puts the cursor on.
struct replica {
    viewpic::viewer v{viewpic::grid{78, 18, 2, 4}, {}, 0, 0};
    replica() { viewpic::fit(v, 10, 0, 30, 20); }
    void cell(pt p, int* row, int* col) const {
        int c = 0, r = 0;
        EXPECT_TRUE(viewpic::cellof(v, p.x, p.y, &c, &r)) << text(p);
        *row = 2 + r;
        *col = 1 + c;
    }
    pt clicked(pt p) const {
        int row, col;
        cell(p, &row, &col);
        viewpic::viewer t = v;
        viewpic::jump(t, col - 1, row - 2);
        viewpic::gpoint g = viewpic::cursor(t);
        return {static_cast<int>(g.x), static_cast<int>(g.y)};
    }
    void at(const tmux_run& run, pt p) const {
        int row, col;
        cell(p, &row, &col);
        click(run, row, col);
    }
};
}  // namespace

// By the mouse alone but for undo: the frame's labels for the mode and the tools, the
// example's edges clicked away, the triangle and its hole clicked end by end, a point
// clicked in plain viewing, an edge clicked away and brought back, a vertex dragged, a
// drag refused with the vertex back; then the question and the form.
TEST_F(view_edit_test, ByTheMouseFromAnEmptyGraphToTheForm) {
    tmux_opts o;
    o.mouse = true;
    run = tmux_start(wrapped_zok("1"), o);
    tmux_record(run);
    ASSERT_TRUE(tmux_wait_text(run, "Любая (белая) клавиша"));
    tmux_text(run, "a");
    ASSERT_TRUE(calculated(run));
    tmux_text(run, "С");
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    const replica r;
    std::string at = tmux_format(run, "#{cursor_y},#{cursor_x}");
    EXPECT_EQ(at, std::to_string(2 + r.v.row) + "," + std::to_string(1 + r.v.col)) << "the replica is the picture";

    click(run, 20, 6);   // "[ F4 - правка ]"
    ASSERT_TRUE(tmux_wait_text(run, "Схема: правка"));
    click(run, 20, 20);   // "[ Удалять ]"
    ASSERT_TRUE(tmux_wait_text(run, " Esc - назад  Enter - удалить ребро"));
    const char* const example[4] = {"(10,20)-(30,20)", "(10,0)-(10,20)", "(30,0)-(30,20)", "(10,0)-(30,20)"};
    const pt on[4] = {{20, 20}, {10, 10}, {30, 10}, {20, 10}};
    for (int e = 0; e < 4; ++e) {
        r.at(run, on[e]);
        ASSERT_TRUE(tmux_wait_text(run, "Ребро 1: " + std::string(example[e]) + " удалено")) << e;
    }

    click(run, 20, 6);   // "[ Рисовать ]"
    ASSERT_TRUE(tmux_wait_text(run, " Esc - назад  Enter - ребро"));
    const pt outer_at[3] = {{2, 2}, {38, 4}, {20, 19}}, hole_at[3] = {{15, 6}, {25, 9}, {20, 14}};
    std::vector<std::pair<pt, pt>> drawn;
    for (const pt* poly : {outer_at, hole_at}) {
        r.at(run, poly[0]);
        ASSERT_TRUE(tmux_wait_text(run, "Ребро от " + text(r.clicked(poly[0]))));
        for (int e = 1; e <= 3; ++e) {
            pt a = r.clicked(poly[e - 1]), b = r.clicked(poly[e % 3]);
            r.at(run, poly[e % 3]);
            drawn.push_back({a, b});
            ASSERT_TRUE(tmux_wait_text(run, "Ребро " + std::to_string(drawn.size()) + ": " + text(a) + "-" + text(b) +
                                                " добавлено"));
        }
    }

    // A point clicked in plain viewing.
    click(run, 20, 30);   // "[ F4 - просмотр ]"
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    pt p = r.clicked({20, 5});
    r.at(run, {20, 5});
    ASSERT_TRUE(tmux_wait_text(run, "Точка 2 " + text(p) + ": левая " + text(drawn[2].second) + "-" +
                                        text(drawn[2].first) + ", правая "));

    // An edge of the hole clicked away with the delete tool, and back by Ctrl+Z.
    click(run, 20, 6);
    ASSERT_TRUE(tmux_wait_text(run, "Схема: правка"));
    click(run, 20, 20);
    ASSERT_TRUE(tmux_wait_text(run, " Esc - назад  Enter - удалить ребро"));
    r.at(run, {15, 6});   // the hole's first vertex: its edges 4 and 6 meet there, 4 the lower number
    ASSERT_TRUE(tmux_wait_text(run, " удалено"));
    tmux_keys(run, {"C-z"});
    ASSERT_TRUE(tmux_wait_text(run, "Отменено: Ребро "));
    click(run, 20, 6);
    ASSERT_TRUE(tmux_wait_text(run, " Esc - назад  Enter - ребро"));

    // The hole's second vertex dragged three cells right, with both its edges.
    int row, col;
    r.cell(hole_at[1], &row, &col);
    pt from = r.clicked(hole_at[1]);
    viewpic::viewer t = r.v;
    viewpic::jump(t, col + 3 - 1, row - 2);
    pt to{static_cast<int>(viewpic::cursor(t).x), static_cast<int>(viewpic::cursor(t).y)};
    press(run, row, col);
    drag_to(run, row, col + 1);
    drag_to(run, row, col + 3);
    release(run, row, col + 3);
    ASSERT_TRUE(tmux_wait_text(run, "Вершина " + text(from) + " перенесена в " + text(to) + ": рёбра 4, 5"));
    drawn[3].second = drawn[4].first = to;

    // The hole's top vertex dragged above the triangle's: refused, the bell, back.
    int bells = tmux_bells(run);
    r.cell(hole_at[2], &row, &col);
    press(run, row, col);
    drag_to(run, row - 2, col);
    drag_to(run, 2, col);
    release(run, 2, col);
    ASSERT_TRUE(tmux_wait_text(run, " в точке ("));
    std::string refusal = tmux_row(run, 22);
    EXPECT_NE(refusal.find("пересекло бы ребро"), std::string::npos) << refusal;
    EXPECT_TRUE(tmux_wait_bells(run, bells + 1));

    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Запомнить новые данные ?"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Рёбра схемы (6) - входные данные"));
    std::vector<std::string> rows = form_rows(drawn);
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(tmux_row(run, 2 + static_cast<int>(k), 1, 38), cells_text(rows[k], 0, 37)) << "form row " << k;
}

// Far out, many located points share the cursor's cell: the comment names the chosen one
// and how many more, and the line ends inside its frame.
TEST_F(view_edit_test, TheCommentFitsItsFrameFarOut) {
    run = tmux_start_zok(2);
    ASSERT_TRUE(calculated(run));
    tmux_text(run, "С");
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    for (int k = 0; k < 4; ++k) {
        tmux_keys(run, {"Right", "Right", "Enter"});
        ASSERT_TRUE(tmux_wait_text(run, "Точка " + std::to_string(k + 2) + " ("));
    }
    std::vector<std::string> far(16, "-");
    tmux_keys(run, far);
    ASSERT_TRUE(tmux_wait_text(run, " и ещё 4"));
    std::string row = tmux_row(run, 22);
    EXPECT_NE(row.find("точка 5 (28,9) и ещё 4"), std::string::npos) << row;
    EXPECT_EQ(cells_text(row, 79, 79), "│");
    EXPECT_EQ(cells_text(row, 76, 78), "   ") << "room left before the frame: " << row;
}
