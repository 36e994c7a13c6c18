// The on-screen picture on a real terminal: opened from the results view and from the
// calculation menu, braille in UTF-8, half blocks in KOI8-R and plain characters without
// either; Enter and a click append the report the point dialog appends, with its bell;
// Esc gives back the screen cell for cell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/inputkit.h"
#include "tests/support/locales.h"
#include "tests/support/scenario.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
using view_test = tmux_test;

const char* const results_note = "Просмотр результатов работы алгоритма";
const char* const view_hint = " Esc-выход  Enter-точка  Space-шаги";

// The default data calculated, with the point (20, 5) located through the dialog.
bool calculated(const tmux_run& run) {
    return tmux_calculate_defaults(run);
}

void dialog_point(const tmux_run& run, const std::string& x, const std::string& y) {
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести число"));
    tmux_keys(run, {"Space"});
    tmux_text(run, x);
    tmux_keys(run, {"Enter", "Space"});
    tmux_text(run, y);
    tmux_keys(run, {"Enter", "Enter"});
}

int braille_cells(const std::vector<std::string>& screen) {
    int n = 0;
    for (int x = 2; x <= 19; ++x)
        for (std::size_t i = 0; i + 2 < screen[x].size(); ++i)
            n += static_cast<unsigned char>(screen[x][i]) == 0xE2 && (static_cast<unsigned char>(screen[x][i + 1]) & 0xFC) == 0xA0;
    return n;
}

// The whole screen, characters and colours.
std::vector<std::vector<tmux_cell>> cells(const tmux_run& run) { return tmux_cells(run); }

bool same(const std::vector<std::vector<tmux_cell>>& a, const std::vector<std::vector<tmux_cell>>& b, std::string* where) {
    if (a.size() != b.size()) return false;
    for (std::size_t x = 0; x < a.size(); ++x)
        for (std::size_t y = 0; y < a[x].size() && y < b[x].size(); ++y) {
            const tmux_cell &p = a[x][y], &q = b[x][y];
            // A blank shows its background alone, and one that curses erased to the line's end
            // rather than wrote comes back from tmux without one; those are not compared.
            bool blank = p.ch == " " && q.ch == " ";
            bool erased = blank && (p.bg < 0 || q.bg < 0);
            if (p.ch != q.ch || (!blank && (p.fg != q.fg || p.bold != q.bold)) || (!erased && p.bg != q.bg) ||
                p.reverse != q.reverse) {
                *where = std::to_string(x) + "," + std::to_string(y) + ": '" + p.ch + "' / '" + q.ch + "' " +
                         std::to_string(p.fg) + "/" + std::to_string(q.fg) + " " + std::to_string(p.bg) + "/" +
                         std::to_string(q.bg);
                return false;
            }
        }
    return true;
}

// The point the comment window gives for the cursor, as "x  y" the report writes.
std::string cursor_point(const tmux_run& run) {
    std::string row = tmux_row(run, 22);
    std::size_t x = row.find("x = "), y = row.find(", y = ");
    if (x == std::string::npos || y == std::string::npos) return "";
    std::string xs = row.substr(x + 4, y - x - 4);
    std::string ys = row.substr(y + 6);
    ys = ys.substr(0, ys.find(' '));
    return xs + "  " + ys;
}
}  // namespace

TEST_F(view_test, FromTheResultsViewInBrailleAndBackCellForCell) {
    run = tmux_start_zok(2);
    ASSERT_TRUE(calculated(run));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto before = cells(run);
    tmux_text(run, "С");
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    std::vector<std::string> screen = tmux_screen(run);
    EXPECT_NE(screen[1].find("  Схема  "), std::string::npos);
    EXPECT_GT(braille_cells(screen), 40) << "the edges in braille dots";
    EXPECT_NE(screen[22].find("Курсор: x = "), std::string::npos);
    // The cursor moves and the zoom: the comment follows; the walk says what it decides.
    tmux_keys(run, {"Right", "Right", "+", "C-Up", "PageDown", "Home"});
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(tmux_wait_text(run, "Точка 1 (20,5): спуск по дереву поиска, шагов 2"));
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(tmux_wait_text(run, "Шаг 1 из 2: ребро (10,0)-(30,20), точка справа"));
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(tmux_wait_text(run, "Шаг 2 из 2: ребро (30,0)-(30,20), точка слева"));
    tmux_keys(run, {"Space"});
    EXPECT_TRUE(tmux_wait_text(run, "Ответ: левая (10,0)-(30,20), правая (30,0)-(30,20)"));
    // The first Esc ends the walk, the second leaves.
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Курсор: x = "));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, results_note));
    std::string where;
    EXPECT_TRUE(same(cells(run), before, &where)) << where;
}

// Enter in the view and the dialog for the same point: two reports alike, one bell each.
TEST_F(view_test, EnterAppendsTheDialogsReport) {
    run = tmux_start_zok(1);   // sound on: the bells ring the terminal's
    tmux_record(run);
    ASSERT_TRUE(tmux_wait_text(run, "Любая (белая) клавиша"));
    tmux_text(run, "a");
    ASSERT_TRUE(calculated(run));
    int bells = tmux_bells(run);
    tmux_text(run, "с");
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    std::string start = tmux_row(run, 22);
    tmux_keys(run, {"Left", "Left", "Left", "Up", "Up"});
    for (int t = 0; t < 3000 && tmux_row(run, 22) == start; t += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string at = cursor_point(run);
    ASSERT_FALSE(at.empty());
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Точка 2 "));
    EXPECT_TRUE(tmux_wait_bells(run, bells + 1));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, results_note));
    EXPECT_TRUE(tmux_wait_text(run, "Локализация точки " + at));
    std::string x = at.substr(0, at.find(' ')), y = at.substr(at.rfind(' ') + 1);
    dialog_point(run, x, y);
    ASSERT_TRUE(tmux_wait_bells(run, bells + 2));
    ASSERT_TRUE(tmux_wait_text(run, results_note));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::string> s = tmux_screen(run);
    // The window's last eight rows: a blank, the view's three lines, a blank, the dialog's.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s[13 + k], s[17 + k]) << k;
    EXPECT_NE(s[13].find("Локализация точки " + at), std::string::npos) << s[13];
    EXPECT_EQ(tmux_bells(run), bells + 2);
}

// The calculation menu's third item by its Latin key, a click in the view, Esc back to the
// menu.
TEST_F(view_test, FromTheMenuAClickLocatesThePointClicked) {
    tmux_opts o;
    o.mouse = true;
    run = tmux_start(wrapped_zok("1 2"), o);
    ASSERT_TRUE(calculated(run));
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_gone(run, results_note));
    tmux_text(run, "В");
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_text(run, "c");
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    // A cell left of the middle: the cursor goes there, and the point is the one it shows.
    tmux_text(run, "\x1b[<0;31;12M\x1b[<0;31;12m");
    ASSERT_TRUE(tmux_wait_text(run, "Точка 2 "));
    std::string note = tmux_row(run, 22);
    std::size_t open = note.find('('), comma = note.find(',', open), close = note.find(')', open);
    ASSERT_NE(close, std::string::npos);
    std::string x = note.substr(open + 1, comma - open - 1), y = note.substr(comma + 1, close - comma - 1);
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные")) << "back in the menu";
    tmux_keys(run, {"Enter"});
    EXPECT_TRUE(tmux_wait_text(run, "Локализация точки " + x + "  " + y));
}

// Without braille in the encoding: plain characters in the C locale.
TEST_F(view_test, PlainCharactersWithoutBrailleOrHalfBlocks) {
    tmux_opts o;
    o.env = {"LC_ALL=C"};
    run = tmux_start_zok(2, o);
    ASSERT_TRUE(tmux_wait_text(run, "Enter,Down,Hot-key"));
    // The texts show as substitutes here: the keys alone, as in the calculation above.
    tmux_keys(run, {"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux_keys(run, {"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux_keys(run, {"Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux_keys(run, {"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux_keys(run, {"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux_keys(run, {"Escape"});   // the point dialog left: the results view
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux_text(run, "c");
    ASSERT_TRUE(tmux_wait_text(run, " Esc-")) << "the view's key hints";
    std::vector<std::string> s = tmux_screen(run);
    EXPECT_EQ(braille_cells(s), 0);
    int plain = 0;
    for (int x = 2; x <= 19; ++x)
        for (char c : s[x].substr(1, 78)) plain += c == ':' || c == '.' || c == '\'';
    EXPECT_GT(plain, 20) << "the edges in dots of plain characters";
    EXPECT_NE(s[22].find("x = "), std::string::npos);
}

// KOI8-R has the half blocks but no braille: the dots go two to a cell.
TEST_F(view_test, HalfBlocksInKoi8r) {
    NEEDS_LOCALE("ru_RU.KOI8-R");
    tmux_opts o;
    o.env = {"LANG=ru_RU.KOI8-R"};
    run = tmux_start("while [ ! -e go ]; do sleep 0.02; done; exec \"$ZOK\" 1 2", o);
    tmux_record(run);
    put_file(run.dir + "/go", "");
    // The default data, "Вычисления", the point dialog left: the results view.
    for (const auto& k : std::vector<std::string>{"Enter", "Enter", "Escape", "Enter", "Enter", "Escape"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tmux_keys(run, {k});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto halves = [&] {
        int n = 0;
        for (unsigned char c : get_file(run.dir + "/output")) n += c == 0x8B || c == 0x8C || c == 0x8D;
        return n;
    };
    int before = halves();
    tmux_hex(run, {0xF3});   // С in KOI8-R
    for (int t = 0; t < 3000 && halves() < before + 20; t += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string out = get_file(run.dir + "/output");
    EXPECT_GE(halves(), before + 20) << "the edges in half blocks";
    EXPECT_EQ(out.find("\xE2\xA1"), std::string::npos) << "no braille in UTF-8";
}

namespace {
// The pentagon (10,10) (90,5) (95,60) (50,95) (5,70) with the diamond hole (50,30) (65,50)
// (50,70) (35,50), the library's one set.
const char* const hole = "9/10/10/90/5/90/5/95/60/95/60/50/95/50/95/5/70/5/70/10/10/50/30/65/50/65/50/50/70/"
                         "50/70/35/50/35/50/50/30/";

// The character of the cell under the terminal's cursor.
std::string under_cursor(const tmux_run& run) {
    std::string at = tmux_format(run, "#{cursor_y},#{cursor_x}");
    int row = std::stoi(at.substr(0, at.find(','))), col = std::stoi(at.substr(at.find(',') + 1));
    return tmux_cells(run)[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].ch;
}

// Waits until the comment window names the cursor's point, and gives it as "x  y".
std::string cursor_now(const tmux_run& run) {
    for (int t = 0; t < 3000 && tmux_row(run, 22).find("Курсор: x = ") == std::string::npos; t += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return cursor_point(run);
}
}  // namespace

// The cursor is where the picture is, at every zoom. As first seen: (51,47) located by the
// dialog, then the view, Home and five times nearer: the comment names that point, and it is
// drawn under the cursor (it was drawn a few cells down and left, and neighbouring cells all
// read 51, 47). Then at every zoom from the whole graph to 64 times nearer, after a few
// moves: Enter locates exactly the point the comment names, and it is drawn in the cursor's
// cell.
TEST_F(view_test, TheCursorIsWhereThePointIsDrawnAtEveryZoom) {
    std::string lib = temp_dir();
    put_file(lib + "/d_s_2.fls", "1\n1 hole\n");
    put_file(lib + "/d_s_2.d1", vals(hole) + "\n");
    run = tmux_start("cp " + lib + "/d_s_2.* . && exec \"$ZOK\" 1 2");
    bool started = tmux_wait_text(run, "Ввод исходных данных задачи ");
    std::filesystem::remove_all(lib);
    ASSERT_TRUE(started);
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "hole"));
    tmux_keys(run, {"Down", "Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести размерность"));
    tmux_keys(run, {"Escape", "Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Обработать текущие входные данные"));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Необходимо ввести число"));
    tmux_keys(run, {"Space"});
    tmux_text(run, "51");
    tmux_keys(run, {"Enter", "Space"});
    tmux_text(run, "47");
    tmux_keys(run, {"Enter", "Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "Локализация точки 51  47"));
    ASSERT_TRUE(tmux_wait_text(run, results_note));
    tmux_text(run, "С");
    ASSERT_TRUE(tmux_wait_text(run, view_hint));
    tmux_keys(run, {"Home", "+", "+", "+", "+", "+"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(tmux_wait_text(run, "Курсор: x = 51, y = 47   точка 1 (51,47)"));
    EXPECT_EQ(under_cursor(run), "⣿") << "the point under the cursor";

    tmux_keys(run, {"Home"});
    const std::vector<std::string> moves[] = {{"Right", "Right", "Up"}, {"Left"}, {"Down", "Down", "Right"},
                                              {"Up", "Up", "Up"}, {"Left", "Left"}, {"Right", "Down"}, {"Up"}};
    int n = 1;
    for (int zoom = 0; zoom <= 6; ++zoom) {
        std::string before = cursor_now(run);
        tmux_keys(run, moves[zoom]);
        std::string at;
        for (int t = 0; t < 3000 && (at = cursor_now(run)) == before; t += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(at, before) << "x" << (1 << zoom) << ": the moves reach another point";
        std::string x = at.substr(0, at.find(' ')), y = at.substr(at.rfind(' ') + 1);
        tmux_keys(run, {"Enter"});
        ++n;
        ASSERT_TRUE(tmux_wait_text(run, "Точка " + std::to_string(n) + " (" + x + "," + y + "): "))
            << "x" << (1 << zoom) << ": Enter locates the point the comment named, " << at;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(under_cursor(run), "⣿") << "x" << (1 << zoom) << ": the point drawn in the cursor's cell";
        tmux_keys(run, {"+"});
    }
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, results_note));
}
