// The on-screen picture run in-process with scripted keys from the results view and the
// calculation menu: a point located by Enter or by a click appends the report the point
// dialog appends for it (same lines, same bell) and Esc gives back the page cell for cell;
// a script that ends in the view leaves the page and the wide cells as they were.
#include <gtest/gtest.h>

#include <cstring>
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
#include "picture/viewparts.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"

namespace {
constexpr int unfinished = 1000;
const int viewkey = static_cast<unsigned char>("С"_cp[0]);
const int viewlatin = 'c';   // the same key in the Latin layout

// A finished run: the results text, the page and the bells it rang.
struct outcome {
    int code;
    std::vector<std::string> text;   // every line, characters and attributes
    std::vector<unsigned char> page;
    int bells;
};

class View : public ::testing::Test {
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
    void TearDown() override { dsyms = default_dsyms; }
    static char* default_dsyms;
};
char* View::default_dsyms = nullptr;

outcome run(const std::vector<int>& keys) {
    outcome o{};
    plat_script(keys);
    int bells = plat_bells();
    try {
        o.code = calc();
    } catch (const plat_exited& e) {
        EXPECT_EQ(e.code, script_end);
        o.code = unfinished;
    }
    o.bells = plat_bells() - bells;
    for (const list* l = varea0; l; l = l->next)
        o.text.emplace_back(reinterpret_cast<const char*>(l->dat), sizeof l->dat);
    o.page.assign(vid_mem, vid_mem + page_bytes);
    return o;
}

// The point dialog's keys for (x, y): each field cleared, typed, confirmed.
std::vector<int> dialog(int x, int y) {
    std::vector<int> k = {k_space};
    for (char c : std::to_string(x)) k.push_back(c);
    k.insert(k.end(), {k_tab, k_space});
    for (char c : std::to_string(y)) k.push_back(c);
    k.insert(k.end(), {k_tab, k_enter});
    return k;
}

const std::vector<int> first = std::vector<int>{k_enter} + dialog(20, 5);

// The view's grid as it opens on the built-in example, in this process's encoding (after
// a calculation, whose graph it fits).
viewpic::viewer opened() {
    run(first + std::vector<int>{k_esc});
    change_flag = 1;
    viewpic::dotmode m = viewpic::dotmode_now();
    viewpic::viewer v{m == viewpic::m_braille ? viewpic::grid{78, 18, 2, 4} : viewpic::grid{78, 18, 1, 2}, {}, 0, 0};
    pic::extent b = pic::makescene(dsyms).box;
    viewpic::fit(v, b.x0, b.y0, b.x1, b.y1);
    return v;
}

void expect_same(const outcome& a, const outcome& b) {
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.bells, b.bells);
    ASSERT_EQ(a.text.size(), b.text.size());
    for (std::size_t k = 0; k < a.text.size(); ++k) EXPECT_EQ(a.text[k], b.text[k]) << "line " << k;
    for (int x = 0; x < 25; ++x)
        for (int y = 0; y < 80; ++y) {
            int o = x * 160 + y * 2;
            ASSERT_EQ(a.page[o], b.page[o]) << "cell " << x << "," << y;
            ASSERT_EQ(a.page[o + 1], b.page[o + 1]) << "attribute " << x << "," << y;
        }
}

bool no_wide_cells() {
    for (char32_t w : vid_wide)
        if (w) return false;
    return true;
}

}  // namespace

TEST_F(View, EnterAppendsTheDialogsReportAndEscGivesThePageBack) {
    viewpic::viewer v = opened();
    viewpic::gpoint p = viewpic::cursor(v);
    // The cursor moved before Enter: two right, one up.
    viewpic::move(v, 1, 0);
    viewpic::move(v, 1, 0);
    viewpic::move(v, 0, -1);
    viewpic::gpoint q = viewpic::cursor(v);
    outcome by_dialog = run(first + std::vector<int>{k_enter} + dialog(int(p.x), int(p.y)) +
                            std::vector<int>{k_enter} + dialog(int(q.x), int(q.y)));
    change_flag = 1;
    outcome by_view = run(first + std::vector<int>{viewkey, k_enter, k_right, k_right, k_up, k_enter, k_esc});
    expect_same(by_view, by_dialog);
    EXPECT_EQ(by_view.bells, 4) << "one for the preprocessing, one per report";
    EXPECT_TRUE(no_wide_cells());
}

TEST_F(View, AClickLocatesThePointOfItsCell) {
    viewpic::viewer v = opened();
    const int cells[][2] = {{5, 3}, {70, 15}, {39, 9}};
    std::vector<int> dialogs = first, clicks = first + std::vector<int>{viewlatin};
    for (const auto& c : cells) {
        viewpic::jump(v, c[0], c[1]);   // as the click moves the cursor
        viewpic::gpoint p = viewpic::cursor(v);
        if (p.x < 0 || p.y < 0) continue;   // the dialog takes no negative numbers
        dialogs = dialogs + std::vector<int>{k_enter} + dialog(int(p.x), int(p.y));
        clicks.push_back(mouse_code(m_click, 2 + c[1], 1 + c[0]));
    }
    clicks.push_back(k_esc);
    outcome by_dialog = run(dialogs);
    change_flag = 1;
    outcome by_click = run(clicks);
    expect_same(by_click, by_dialog);
    EXPECT_GE(by_click.bells, 3);
}

// Moves, zoom, the walk and a click on the frame change nothing the results view shows.
TEST_F(View, EscGivesThePageBackCellForCell) {
    outcome before = run(first);
    change_flag = 1;
    outcome after = run(first + std::vector<int>{viewkey, k_left, k_pgup, '+', '+', k_space, k_space, k_home, '-',
                                                 k_tab, mouse_code(m_wheelup, 5, 5), mouse_code(m_click, 1, 40),
                                                 k_esc});
    expect_same(after, before);
    EXPECT_TRUE(no_wide_cells());
}

// The keys run out inside the view: the exit finds the page of the results view.
TEST_F(View, AnEndingInsideTheViewFindsThePageAsItWas) {
    outcome before = run(first);
    change_flag = 1;
    unsigned char* page = vid_mem;
    outcome ended = run(first + std::vector<int>{viewkey, k_right, k_space});
    EXPECT_EQ(vid_mem, page);
    EXPECT_EQ(ended.code, unfinished);
    expect_same(ended, before);
    EXPECT_TRUE(no_wide_cells());
}

// From the calculation menu: the third item, once a calculation has run; Esc goes back to
// the menu. The report is the one the dialog appends from the results view.
TEST_F(View, TheMenuItemOpensTheViewAndEscReturnsToTheMenu) {
    viewpic::viewer v = opened();
    viewpic::gpoint p = viewpic::cursor(v);
    run(first + std::vector<int>{k_esc});
    EXPECT_STREQ(calc_flags, "101");
    change_flag = 0;
    outcome by_dialog = run(std::vector<int>{k_enter} + dialog(int(p.x), int(p.y)) + std::vector<int>{k_esc});
    change_flag = 1;
    run(first + std::vector<int>{k_esc});
    change_flag = 0;
    outcome by_menu = run({viewkey, k_enter, k_esc, k_esc});
    EXPECT_EQ(by_menu.code, 0) << "Esc in the menu after the view";
    EXPECT_EQ(by_menu.bells, by_dialog.bells);
    EXPECT_EQ(by_menu.text, by_dialog.text);
    EXPECT_TRUE(no_wide_cells());
}
