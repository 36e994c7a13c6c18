// The real program on a terminal: the fixed layout and its colours under several
// terminal types, the greeting while the tune waits, and a window that is too small.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/tmux.h"

namespace {
const char* const greeting = " Любая (белая) клавиша ждет Вашего прикосновения ";

using screen_test = tmux_test;

// The frames, headings and shade row of the fixed layout.
void expect_layout(const tmux_run& r, const std::string& what) {
    std::vector<std::string> s = tmux_screen(r);
    ASSERT_EQ(s.size(), 25u) << what;
    auto at = [&](int x, int y0, int y1) { return cells_text(s[static_cast<std::size_t>(x)], y0, y1); };
    struct {
        int x, y0, y1;
        const char* text;
    } cells[] = {
        {1, 0, 1, "╔═"}, {1, 10, 19, "  Данные  "}, {1, 78, 79, "═╗"},
        {2, 0, 0, "║"}, {5, 79, 79, "║"}, {9, 0, 1, "╚═"}, {9, 79, 79, "╝"},
        {10, 0, 3, " ░░░"}, {10, 77, 79, "░░░"},
        {11, 0, 0, "╔"}, {11, 10, 23, "  Результаты  "}, {11, 79, 79, "╗"},
        {15, 0, 0, "║"}, {20, 0, 0, "╚"}, {20, 79, 79, "╝"},
        {21, 0, 1, "┌─"}, {21, 10, 24, "  Комментарий  "}, {21, 79, 79, "┐"},
        {22, 0, 0, "│"}, {22, 79, 79, "│"}, {23, 0, 0, "└"}, {23, 79, 79, "┘"},
    };
    for (auto& c : cells) EXPECT_EQ(at(c.x, c.y0, c.y1), c.text) << what << " row " << c.x << " col " << c.y0;
    EXPECT_EQ(at(10, 1, 79), [] {
        std::string t;
        for (int i = 0; i < 79; ++i) t += "░";
        return t;
    }()) << what;
}
}  // namespace

TEST_F(screen_test, FixedLayoutWhileTheTuneWaits) {
    run = tmux_start_zok(1);
    ASSERT_TRUE(tmux_wait_text(run, greeting));
    expect_layout(run, "zok 1");
    // The greeting stands in the comment window from column 3, after one blank.
    EXPECT_EQ(tmux_row(run, 22, 3, 3 + 50), std::string(" ") + greeting + " ");
}

TEST_F(screen_test, FixedLayoutUnderTheMenuBar) {
    run = tmux_start_zok(2);
    ASSERT_TRUE(tmux_wait_text(run, "Ввод исходных данных задачи "));
    expect_layout(run, "zok 1 2");
    EXPECT_EQ(tmux_row(run, 0, 8, 15), " Запись ");
    EXPECT_EQ(tmux_row(run, 0, 21, 36), " входные Данные ");
    EXPECT_EQ(tmux_row(run, 0, 42, 53), " Вычисления ");
    EXPECT_EQ(tmux_row(run, 0, 59, 68), " Описания ");
}

TEST_F(screen_test, ColoursOfTheLayout) {
    run = tmux_start_zok(1);
    ASSERT_TRUE(tmux_wait_text(run, greeting));
    auto cells = tmux_cells(run);
    ASSERT_GE(cells.size(), 25u);
    // PC colours are BGR: PC blue 1 is terminal colour 4, PC cyan 3 is 6.
    struct {
        int x, y, fg, bg;
        const char* what;
    } cases[] = {
        {22, 6, 4, 6, "comment text: blue on cyan (49)"},
        {21, 12, 4, 6, "comment heading (49)"},
        {1, 0, 7, 4, "data frame: grey on blue (23)"},
        {1, 12, 7, 4, "data heading (23)"},
        {11, 79, 7, 4, "results frame (23)"},
        {10, 5, 0, 7, "shade row: black on grey (112)"},
    };
    for (auto& c : cases) {
        const tmux_cell& cell = cells[static_cast<std::size_t>(c.x)][static_cast<std::size_t>(c.y)];
        EXPECT_EQ(cell.fg, c.fg) << c.what;
        EXPECT_EQ(cell.bg, c.bg) << c.what;
        EXPECT_FALSE(cell.reverse) << c.what;
    }
    // Window interiors (19) are blank on blue.
    EXPECT_EQ(cells[4][30].bg, 4);
    EXPECT_EQ(cells[15][30].bg, 4);
}

TEST_F(screen_test, TerminalTypesAndMonochrome) {
    struct {
        const char* term;
        const char* env;
        bool colour;
    } cases[] = {
        {"xterm", "", true},
        {"screen-256color", "", true},
        {"vt100", "", false},
        {"xterm-256color", "NO_COLOR=1", false},
        {"xterm-256color", "COLUMNS=40", true},   // the window's real size counts
    };
    for (auto& c : cases) {
        tmux_opts o;
        o.term = c.term;
        if (*c.env) o.env.push_back(c.env);
        std::string what = std::string(c.term) + " " + c.env;
        run = tmux_start_zok(1, o);
        ASSERT_TRUE(tmux_wait_text(run, greeting)) << what;
        expect_layout(run, what);
        auto cells = tmux_cells(run);
        ASSERT_GE(cells.size(), 25u) << what;
        const tmux_cell& comment = cells[22][6];
        const tmux_cell& shade = cells[10][5];
        if (c.colour) {
            EXPECT_EQ(comment.fg, 4) << what;
            EXPECT_EQ(comment.bg, 6) << what;
            EXPECT_EQ(shade.bg, 7) << what;
        } else {
            // No colours at all; the light background of the shade row is reverse video.
            EXPECT_EQ(comment.fg, -1) << what;
            EXPECT_EQ(comment.bg, -1) << what;
            EXPECT_FALSE(comment.reverse) << what;
            EXPECT_TRUE(shade.reverse) << what;
            EXPECT_EQ(shade.bg, -1) << what;
        }
        tmux_stop(run);
    }
}

TEST_F(screen_test, LocaleWithoutTheCharactersFallsBackToLineDrawing) {
    // In the C locale neither box drawing nor Cyrillic can be written as characters:
    // frames and shades come from the terminal's line-drawing set (which tmux reports
    // by its VT100 letters), letters without a form as '?'.
    tmux_opts o;
    o.env.push_back("LC_ALL=C");
    run = tmux_start_zok(1, o);
    ASSERT_TRUE(tmux_wait_text(run, "lqqqqqqqqq  ??????  qqq"));
    struct {
        int x, y0, y1;
        const char* text;
    } cells[] = {
        {1, 0, 1, "lq"}, {1, 79, 79, "k"}, {2, 0, 0, "x"}, {9, 0, 0, "m"}, {9, 79, 79, "j"},
        {10, 0, 3, " aaa"}, {11, 10, 23, "  ??????????  "}, {22, 3, 10, "  ????? "},
    };
    for (auto& c : cells) EXPECT_EQ(tmux_row(run, c.x, c.y0, c.y1), c.text) << c.x << " " << c.y0;
}

TEST_F(screen_test, SmallWindowShowsNoticeAndLosesNothing) {
    run = tmux_start_zok(1);
    ASSERT_TRUE(tmux_wait_text(run, greeting));
    std::vector<std::string> before = tmux_screen(run);
    tmux_resize(run, 60, 20);
    ASSERT_TRUE(tmux_wait_text(run, "нужно не меньше 80 x 25"));
    EXPECT_TRUE(tmux_wait_text(run, "сейчас 60 x 20"));
    EXPECT_FALSE(tmux_wait_text(run, "Данные", 100));
    tmux_resize(run, 80, 25);
    ASSERT_TRUE(tmux_wait_text(run, greeting));
    EXPECT_EQ(tmux_screen(run), before);
    // Larger than the page: the page at the top left, the rest blank.
    tmux_resize(run, 100, 30);
    std::vector<std::string> want;
    for (int x = 0; x < 30; ++x) want.push_back(x < 25 ? before[static_cast<std::size_t>(x)] + std::string(20, ' ') : std::string(100, ' '));
    std::vector<std::string> big;
    for (int i = 0; i < 150 && big != want; ++i) {
        if (i) usleep(20000);
        big = tmux_screen(run);
    }
    EXPECT_EQ(big, want);
}
