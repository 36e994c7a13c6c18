// The point-entry dialog driven by scripted keys: field entry and navigation, the values
// it confirms, the fields kept from one dialog to the next, the screen given back.
#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "task/pointdlg.h"
#include "tests/support/page.h"

namespace {
constexpr int unfinished = -1;

// Runs one dialog; unfinished when the keys ran out with the dialog still open (the page
// then shows it as it waits for the next key).
int run(const std::vector<int>& keys, float* a, float* b) {
    plat_script(keys);
    try {
        return askpoint(1, a, b);
    } catch (const plat_exited& e) {
        EXPECT_EQ(e.code, script_end);
        return unfinished;
    }
}

int run(const std::vector<int>& keys) {
    float a = -1, b = -1;
    return run(keys, &a, &b);
}

// Both value fields blank, whatever earlier dialogs left there: a value field can only
// be blanked and then cancelled, and x can be left only while it holds a digit.
void blank_fields() {
    ASSERT_EQ(run({'1', k_tab, k_space, k_esc}), 0);
    ASSERT_EQ(run({k_space, k_esc}), 0);
}

std::string xfield() { return row_text(7, 41, 44); }
std::string yfield() { return row_text(9, 41, 44); }

// Which field is current: the one drawn in the highlight colour with the cursor on its
// last character.
int current() {
    const struct { int x, y, last; } f[3] = {{7, 40, 44}, {9, 40, 44}, {12, 38, 42}};
    int found = -1;
    for (int k = 0; k < 3; ++k) {
        if (row_attr(f[k].x, f[k].y + 1) == 63) {
            EXPECT_EQ(found, -1) << "two fields highlighted";
            found = k;
            EXPECT_EQ(plat_cursor_x(), f[k].x);
            EXPECT_EQ(plat_cursor_y(), f[k].last);
        }
    }
    return found;
}

void fill_page() {
    for (int i = 0; i < page_bytes; i += 2) {
        vid_mem[i] = static_cast<unsigned char>('a' + (i / 2) % 23);
        vid_mem[i + 1] = static_cast<unsigned char>(1 + (i / 2) % 97);
    }
}
}  // namespace

TEST(Numeq, BlankOrNot) {
    struct { const char* s; int r; } cases[] = {
        {"", 0}, {"    ", 0}, {"   7", 1}, {"1   ", 1}, {" Ok.", 1}, {nullptr, 0},
    };
    for (auto& c : cases) EXPECT_EQ(numeq(c.s), c.r) << (c.s ? c.s : "null");
}

TEST(PointDialog, Layout) {
    blank_fields();
    clear_page();
    ASSERT_EQ(run({}), unfinished);
    EXPECT_EQ(row_text(5, 33, 48), "┌──────────────┐");
    EXPECT_EQ(row_text(14, 33, 48), "└──────────────┘");
    EXPECT_EQ(row_text(7, 34, 47), "    x>        ");
    EXPECT_EQ(row_text(9, 34, 47), "    y>        ");
    EXPECT_EQ(row_text(12, 34, 47), "      Ok.     ");
    EXPECT_EQ(row_text(6, 34, 47), std::string(14, ' '));
    for (int y = 33; y <= 48; ++y) {
        EXPECT_EQ(row_attr(5, y), 63);
        EXPECT_EQ(row_attr(14, y), 63);
    }
    for (int x = 6; x <= 13; ++x) {
        EXPECT_EQ(row_attr(x, 33), 63);
        EXPECT_EQ(row_attr(x, 48), 63);
        EXPECT_EQ(row_attr(x, 34), 112);
    }
    for (int y = 40; y <= 45; ++y) {
        EXPECT_EQ(row_attr(7, y), 63) << y;   // current field
        EXPECT_EQ(row_attr(9, y), 48) << y;
    }
    for (int y = 38; y <= 43; ++y) EXPECT_EQ(row_attr(12, y), 48) << y;
    EXPECT_EQ(row_attr(7, 39), 112);
    EXPECT_EQ(row_attr(7, 46), 112);
    // The shadow: two columns right of the box and the row below it.
    for (int x = 6; x <= 15; ++x) EXPECT_EQ(row_attr(x, 49), 7) << x;
    for (int y = 35; y <= 50; ++y) EXPECT_EQ(row_attr(15, y), 7) << y;
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(row_text(22, 4, 26), "Необходимо ввести число");
    EXPECT_EQ(row_text(24, 4, 67), " Enter - выбор  Esc - отмена   Space - очистить   Navi - курсор ");
}

TEST(PointDialog, EntryAndNavigation) {
    struct {
        const char* name;
        std::vector<int> keys;
        int field;   // current field when the keys run out
        const char* x;
        const char* y;
    } cases[] = {
        {"blank x cannot be left", {k_tab, k_enter, k_down, k_right, k_up, k_left, k_shtab}, 0,
         "    ", "    "},
        {"digits enter from the right", {'1', '2', '3'}, 0, " 123", "    "},
        {"fifth digit ignored", {'1', '2', '3', '4', '5'}, 0, "1234", "    "},
        {"del drops the last digit", {'1', '2', '3', k_del}, 0, "  12", "    "},
        {"del to empty", {'1', k_del, k_del, k_tab}, 0, "    ", "    "},
        {"space blanks, then no leaving", {'1', '2', k_space, k_tab, k_enter}, 0, "    ", "    "},
        {"letters and F1 ignored", {'a', 0xA0, k_f1, k_ins, '7'}, 0, "   7", "    "},
        {"tab to y", {'1', k_tab}, 1, "   1", "    "},
        {"enter to y, y blank stays", {'1', k_enter, k_down, k_up, '2', k_space}, 1, "   1", "    "},
        {"y to confirmation", {'1', k_enter, '2', k_enter}, 2, "   1", "   2"},
        {"up from x to confirmation", {'1', k_up}, 2, "   1", "    "},
        {"shift-tab from x to confirmation", {'1', k_shtab}, 2, "   1", "    "},
        {"left from y to x", {'1', k_tab, '2', k_left}, 0, "   1", "   2"},
        {"up on confirmation to y", {'1', k_tab, '2', k_tab, k_up}, 1, "   1", "   2"},
        {"left on confirmation to y", {'1', k_tab, '2', k_tab, k_left}, 1, "   1", "   2"},
        {"down on confirmation to x", {'1', k_tab, '2', k_tab, k_down}, 0, "   1", "   2"},
        {"tab on confirmation to x", {'1', k_tab, '2', k_tab, k_tab}, 0, "   1", "   2"},
        {"digit, space, del on confirmation", {'1', k_tab, '2', k_tab, '5', k_space, k_del}, 2,
         "   1", "   2"},
        {"enter on confirmation with y blank goes to y", {'1', k_up, k_enter}, 1, "   1", "    "},
    };
    for (auto& c : cases) {
        blank_fields();
        clear_page();
        ASSERT_EQ(run(c.keys), unfinished) << c.name;
        EXPECT_EQ(current(), c.field) << c.name;
        EXPECT_EQ(xfield(), c.x) << c.name;
        EXPECT_EQ(yfield(), c.y) << c.name;
        EXPECT_EQ(row_text(22, 4, 26), c.field == 2 ? "Подтверждение ввода    " : "Необходимо ввести число")
            << c.name;
    }
}

TEST(PointDialog, Outcomes) {
    struct {
        const char* name;
        std::vector<int> keys;
        int result;
        float a, b;   // -1: untouched
    } cases[] = {
        {"typed and confirmed", {'2', '0', k_enter, '5', k_enter, k_enter}, 1, 20, 5},
        {"leading zeros", {'0', '0', '1', '2', k_tab, '0', k_tab, k_enter}, 1, 12, 0},
        {"largest value", {'9', '9', '9', '9', '9', k_tab, '9', '9', '9', '9', k_enter, k_enter},
         1, 9999, 9999},
        {"corrected with del", {'7', '8', k_del, '9', k_tab, '4', k_enter, k_enter}, 1, 79, 4},
        {"esc on x", {'1', k_esc}, 0, -1, -1},
        {"esc on blank x", {k_esc}, 0, -1, -1},
        {"esc on confirmation", {'1', k_tab, '2', k_tab, k_esc}, 0, -1, -1},
        {"blank y is not confirmed", {'1', k_up, k_enter, '3', k_enter, k_enter}, 1, 1, 3},
    };
    for (auto& c : cases) {
        blank_fields();
        fill_page();
        std::vector<unsigned char> before(vid_mem, vid_mem + page_bytes);
        float a = -1, b = -1;
        EXPECT_EQ(run(c.keys, &a, &b), c.result) << c.name;
        EXPECT_EQ(a, c.a) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
        // Everything above the comment window is given back cell by cell.
        for (int i = 0; i < 21 * 160; ++i)
            ASSERT_EQ(vid_mem[i], before[i]) << c.name << " at row " << i / 160 << " col "
                                             << (i % 160) / 2;
    }
}

TEST(PointDialog, NextDialogOffersLastPoint) {
    blank_fields();
    float a = -1, b = -1;
    ASSERT_EQ(run({'2', '0', k_tab, '5', k_tab, k_enter}, &a, &b), 1);
    clear_page();
    ASSERT_EQ(run({}), unfinished);
    EXPECT_EQ(xfield(), "  20");
    EXPECT_EQ(yfield(), "   5");
    a = b = -1;
    EXPECT_EQ(run({k_enter, k_enter, k_enter}, &a, &b), 1);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 5);
    // A cancelled dialog keeps what was typed in it.
    EXPECT_EQ(run({'3', k_tab, k_space, k_esc}), 0);
    clear_page();
    ASSERT_EQ(run({}), unfinished);
    EXPECT_EQ(xfield(), " 203");
    EXPECT_EQ(yfield(), "    ");
}

TEST(PointDialog, PreparationShowsNothing) {
    fill_page();
    std::vector<unsigned char> before(vid_mem, vid_mem + page_bytes);
    float a = -1, b = -1;
    EXPECT_EQ(askpoint(0, &a, &b), 1);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), vid_mem));
}

// The mouse: a click on a value field or its label puts the cursor there (a blank field
// may be left so, the confirmation still refuses it), a click on "Ok." is Enter there,
// one outside the window is Esc; the frame, the blank rows and the wheel do nothing.
TEST(PointDialog, Mouse) {
    auto click = [](int x, int y) { return mouse_code(m_click, x, y); };
    struct {
        const char* name;
        std::vector<int> keys;
        int result;   // unfinished: the dialog still waits, on field
        int field;
        float a, b;
    } cases[] = {
        {"click on y", {click(9, 41)}, unfinished, 1, -1, -1},
        {"click on y's label", {click(9, 37)}, unfinished, 1, -1, -1},
        {"click on the cursor cell after x", {'1', k_tab, click(7, 44)}, unfinished, 0, -1, -1},
        {"left of the label: nothing", {click(9, 36)}, unfinished, 0, -1, -1},
        {"right of the field: nothing", {click(9, 45)}, unfinished, 0, -1, -1},
        {"frame and blank rows: nothing", {click(5, 40), click(8, 40), click(14, 40), click(11, 40)},
         unfinished, 0, -1, -1},
        {"wheel on y: nothing", {mouse_code(m_wheeldn, 9, 41)}, unfinished, 0, -1, -1},
        {"typed into the clicked field", {click(9, 40), '7', click(7, 40), '3'}, unfinished, 0, -1, -1},
        {"Ok. confirms", {'2', k_tab, '5', click(12, 40)}, 1, 0, 2, 5},
        {"Ok. with y blank goes to y", {'2', click(12, 39)}, unfinished, 1, -1, -1},
        {"Ok. with x blank goes to x", {click(9, 40), '5', click(12, 41)}, unfinished, 0, -1, -1},
        {"outside is Esc", {'2', k_tab, '5', click(4, 40)}, 0, 0, -1, -1},
        {"the shadow is outside", {'2', click(15, 45)}, 0, 0, -1, -1},
        {"far outside", {click(0, 0)}, 0, 0, -1, -1},
    };
    for (auto& c : cases) {
        blank_fields();
        clear_page();
        float a = -1, b = -1;
        ASSERT_EQ(run(c.keys, &a, &b), c.result) << c.name;
        if (c.result == unfinished) {
            EXPECT_EQ(current(), c.field) << c.name;
        }
        EXPECT_EQ(a, c.a) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
    }
    blank_fields();
    clear_page();
    ASSERT_EQ(run({click(9, 40), '7', click(7, 40), '3'}), unfinished);
    EXPECT_EQ(xfield(), "   3");
    EXPECT_EQ(yfield(), "   7");
}
