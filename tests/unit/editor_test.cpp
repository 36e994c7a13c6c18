// The form editor in-process with scripted keys: the calculator-style entry, validation
// as the cursor leaves a field and at confirmation, the count field growing and shrinking
// the form, free appending without a count field, and the hand-over in input().
#include <gtest/gtest.h>

#include "tests/support/page.h"

#include <string>
#include <vector>

#include "console/keys.h"
#include "input/editor.h"
#include "input/form.h"
#include "menu/menu.h"
#include "platform/script.h"
#include "tests/support/inputkit.h"
#include "tests/support/workdir.h"

namespace {
constexpr int unfinished = 1000;   // the keys ran out before the call returned
using keys = std::vector<int>;

class FormEditor : public ::testing::Test {
protected:
    void SetUp() override {
        task_ready();
        inpinit();
        numlib = 0;
        use_values(default_values);
    }
    input_state keep;
    workdir wd;
};

int run_into(const keys& k) {
    int r = unfinished;
    stops(k, [&r] { r = into(); });
    return r;
}

int run_input(const keys& k) {
    int r = unfinished;
    stops(k, [&r] { r = input(); });
    return r;
}

// Characters of a chain line's cells y..y+n-1, and their attributes as e (23) / v (30).
std::string cells(int line, int y, int n = 4) {
    std::string s;
    for (int j = 0; j < n; ++j) s.push_back(static_cast<char>(chain_line(line)->dat[y + j].ch));
    return s;
}
std::string kinds(int line, int y, int n = 4) {
    std::string s;
    for (int j = 0; j < n; ++j) {
        int a = chain_line(line)->dat[y + j].at;
        s.push_back(a == 23 ? 'e' : a == 30 ? 'v' : '?');
    }
    return s;
}
std::string screen(int x, int y, int n = 4) { return row_text(x, y, y + n - 1); }

std::string readback() {
    char* s = inpdata();
    std::string r = shown(s);
    sfree(s);
    return r;
}

const char* const mandatory = "Это поле обязательно для ввода !";
}  // namespace

TEST_F(FormEditor, TypingFillsFromTheRight) {
    struct {
        keys typed;
        const char* cells;
        const char* kinds;
    } steps[] = {
        {{' '}, "....", "eeee"},
        {{' ', '1'}, "...1", "eeev"},
        {{' ', '1', '2'}, "..12", "eevv"},
        {{' ', '1', '2', '3'}, ".123", "evvv"},
        {{' ', '1', '2', '3', '4'}, "1234", "vvvv"},
        {{' ', '1', '2', '3', '4', '5'}, "1234", "vvvv"},
        {{' ', '1', '2', '3', '4', '5', k_del}, ".123", "evvv"},
        {{'7'}, "...7", "eeev"},                     // the first key replaces "10"
        {{'a'}, "..10", "eevv"},                     // a letter changes nothing
        {{'a', '5'}, "...5", "eeev"},                // ... and the field is still fresh
        {{static_cast<int>(0xA6)}, "..10", "eevv"},  // a Cyrillic letter neither
        {{k_del}, "....", "eeee"},                   // Del as the first key empties it
        {{k_bs, '9'}, "...9", "eeev"},               // Backspace is ignored
        {{'1', '2', k_del, k_del, k_del}, "....", "eeee"},
    };
    for (auto& s : steps) {
        use_values(default_values);
        keys k = {k_tab};   // from the count to the first start X (line 1, column 21)
        k.insert(k.end(), s.typed.begin(), s.typed.end());
        EXPECT_EQ(run_into(k), unfinished);
        EXPECT_EQ(cells(1, 21), s.cells) << s.cells;
        EXPECT_EQ(kinds(1, 21), s.kinds) << s.cells;
        EXPECT_EQ(screen(3, 22), s.cells) << "the window shows the cells too";
        EXPECT_EQ(row_attr(3, 22), s.kinds[0] == 'e' ? 23 : 30);
        EXPECT_EQ(plat_cursor_x(), 3);
        EXPECT_EQ(plat_cursor_y(), 25) << "on the field's last cell";
    }
    // A field holding 20: typing 7 leaves three empty cells and the 7.
    use_values(default_values);
    run_into({k_tab, k_tab, '7'});
    EXPECT_EQ(cells(1, 32), "...7");
}

TEST_F(FormEditor, MandatoryFieldCannotBeLeftEmpty) {
    EXPECT_EQ(run_into({k_tab, ' ', k_tab}), unfinished);
    EXPECT_EQ(box_text(15), mandatory);
    EXPECT_EQ(run_into({k_tab, ' ', k_tab, k_enter}), unfinished);
    EXPECT_EQ(plat_cursor_x(), 3);
    EXPECT_EQ(plat_cursor_y(), 25) << "the cursor stays on the empty field";
    EXPECT_NE(row_text(22).find("Необходимо ввести целое число"), std::string::npos);
}

TEST_F(FormEditor, CountOfZeroIsRefused) {
    EXPECT_EQ(run_into({'0', k_tab}), unfinished);
    EXPECT_EQ(box_text(15), "Должно быть положительнoе значение !");
    EXPECT_EQ(dblknum, 5);
    EXPECT_EQ(dsymnum, 17);
}

TEST_F(FormEditor, CountGrowsAndShrinksTheForm) {
    struct {
        int count;
        int symnum, rows;
        const char* values;
    } cases[] = {
        {6, 25, 7, "6/10/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/////////"},
        {2, 9, 3, "2/10/20/30/20/10/0/10/20/"},
        {4, 17, 5, "4/10/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/"},
        {1, 5, 2, "1/10/20/30/20/"},
    };
    for (auto& c : cases) {
        use_values(default_values);
        clear_page();
        EXPECT_EQ(run_into({'0' + c.count, k_tab}), unfinished) << c.count;
        EXPECT_EQ(dsymnum, c.symnum) << c.count;
        EXPECT_EQ(dmrow, c.rows) << c.count;
        EXPECT_EQ(dblknum, c.rows) << c.count;
        EXPECT_EQ(limdblk, c.count);
        EXPECT_EQ(readback(), c.values) << c.count;
        for (int r = 0; r < 7; ++r) {
            std::string want = r < c.rows ? line_text(chain_line(r)) : std::string(78, ' ');
            EXPECT_EQ(row_text(2 + r, 1, 78), want) << c.count << " window row " << r;
        }
        if (c.rows < 7) {
            EXPECT_EQ(row_attr(2 + c.rows, 1), 19) << "cleared rows";
        }
    }
    // Six edges: the confirmation walks every field and stops at the first empty one.
    use_values(default_values);
    EXPECT_EQ(run_into({'6', k_tab, k_esc, k_enter}), unfinished);
    EXPECT_EQ(box_text(15), mandatory);
    EXPECT_EQ(run_into({'6', k_tab, k_esc, k_enter, k_enter}), unfinished);
    EXPECT_EQ(plat_cursor_x(), 2 + 5);
    EXPECT_EQ(plat_cursor_y(), 1 + 21 + 3) << "start X of the fifth edge";
}

TEST_F(FormEditor, LongFormScrollsWithTheCursor) {
    std::string nine = "9/";
    for (int k = 1; k <= 9; ++k) nine += std::to_string(k) + "/1/2/3/";
    use_values(nine);
    ASSERT_EQ(dmrow, 10);
    EXPECT_EQ(run_into({k_end}), unfinished);
    EXPECT_EQ(plat_cursor_x(), 8);
    EXPECT_EQ(plat_cursor_y(), 1 + 67 + 3);
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(row_text(2 + r, 1, 78), line_text(chain_line(3 + r))) << r;
    // Home walks back up to the count and shows the top of the form again.
    EXPECT_EQ(run_into({k_end, k_home}), unfinished);
    EXPECT_EQ(plat_cursor_x(), 2);
    EXPECT_EQ(plat_cursor_y(), 1 + 48 + 2);
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(row_text(2 + r, 1, 78), line_text(chain_line(r))) << r;
    // Growing the count past the window: End stops at the first new, empty field.
    EXPECT_EQ(run_into({k_home, k_del, k_del, '1', '2', k_end}), unfinished);
    EXPECT_EQ(dmrow, 13);
    EXPECT_EQ(box_text(15), mandatory);
}

// Every field is validated at confirmation, also those the cursor never left.
TEST_F(FormEditor, ConfirmationChecksEveryField) {
    struct {
        const char* values;
        int line, column;   // the refused field
    } cases[] = {
        {"4/10/20/30/20/10/0/10/20/30/0/30/20/10/0/30//", 4, 67},
        {"4/10/20/30/20//0/10/20/30/0/30/20/10/0/30/20/", 2, 21},
        {"1/10/20/30//", 1, 67},
    };
    for (auto& c : cases) {
        use_values(c.values);
        EXPECT_EQ(run_into({k_esc, k_enter}), unfinished);
        EXPECT_EQ(box_text(15), mandatory) << c.values;
        EXPECT_EQ(run_into({k_esc, k_enter, k_enter}), unfinished);
        EXPECT_EQ(plat_cursor_x(), 2 + c.line) << c.values;
        EXPECT_EQ(plat_cursor_y(), 1 + c.column + 3) << c.values;
        // Filled in, the form is accepted.
        EXPECT_EQ(run_into({k_esc, k_enter, k_enter, '5', k_esc, k_enter}), 1) << c.values;
    }
}

TEST_F(FormEditor, MovesBetweenFields) {
    struct {
        keys k;
        int x, y;
    } cases[] = {
        {{}, 2, 51},
        {{k_tab}, 3, 25},
        {{k_enter, k_right}, 3, 36},
        {{k_tab, k_tab, k_shtab}, 3, 25},
        {{k_tab, k_left, k_left}, 2, 51},               // backward stops at the first field
        {{k_down}, 3, 25},
        {{k_down, k_down}, 4, 25},
        {{k_down, k_down, k_up}, 3, 71},                 // to the last field of the line above
        {{k_end}, 6, 71},
        {{k_end, k_down}, 6, 71},                        // the last line: Down does nothing
        {{k_tab, k_tab, k_tab, k_home}, 2, 51},
        {{k_tab, k_tab, ' ', k_home, k_enter}, 3, 36},   // Home stops at a field refused
    };
    for (auto& c : cases) {
        use_values(default_values);
        EXPECT_EQ(run_into(c.k), unfinished);
        EXPECT_EQ(plat_cursor_x(), c.x) << c.k.size();
        EXPECT_EQ(plat_cursor_y(), c.y) << c.k.size();
    }
}

TEST_F(FormEditor, LastFieldAsksForConfirmation) {
    EXPECT_EQ(run_into({k_end, k_enter}), unfinished);
    EXPECT_EQ(box_text(15), "Запомнить новые данные ?");
    EXPECT_NE(row_text(22).find("Все данные введены..."), std::string::npos);
    EXPECT_EQ(run_into({k_end, k_enter, k_enter}), 1) << "Да";
    EXPECT_EQ(run_into({k_end, k_enter, k_right, k_enter}), 0) << "Нет";
    EXPECT_EQ(run_into({k_end, k_enter, k_esc}), unfinished) << "Esc goes on editing";
    EXPECT_EQ(plat_cursor_x(), 6);
}

namespace {
// A form of one dynamic line of two fields and no count field, so blocks may be appended;
// returns its fields.
vars* countless_form() {
    static const char* const mask[] = {" A > ////   B > ////"};
    line* blk = nullptr;
    vars* vdef = nullptr;
    fulldata(1, 2, mask, "11", &blk, &vdef, 78, 30, 23);
    dstatrow = 0;
    dstatelem = 0;
    ddynrow = 1;
    ddynelem = 2;
    ddynblk = blk;
    ddynvars = vdef;
    return vdef;
}
}  // namespace

// A task without a count field: Tab on the last field appends an empty block.
TEST_F(FormEditor, WithoutCountFieldBlocksAreAppended) {
    vars* vdef = countless_form();
    use_values("1/2/");
    limdblk = 0;
    EXPECT_EQ(dblknum, 1);
    EXPECT_EQ(run_into({k_tab, k_tab}), unfinished);
    EXPECT_EQ(dblknum, 2);
    EXPECT_EQ(dmrow, 2);
    EXPECT_EQ(dsymnum, 4);
    EXPECT_EQ(plat_cursor_x(), 3) << "in the new block";
    EXPECT_EQ(plat_cursor_y(), 1 + vdef[0].y + 3);
    EXPECT_EQ(row_text(3, 1, 78), line_text(chain_line(1)));
    EXPECT_EQ(readback(), "1/2///");

    use_values("1/2/");
    limdblk = 0;
    EXPECT_EQ(run_into({k_tab, k_tab, k_esc, k_enter}), unfinished);
    EXPECT_EQ(box_text(15), mandatory) << "the appended block is checked too";

    use_values("1/2/");
    limdblk = 0;
    EXPECT_EQ(run_into({k_tab, k_tab, '5', k_tab, '6', k_esc, k_enter}), 1);
    EXPECT_EQ(readback(), "1/2/5/6/");
    EXPECT_EQ(run_into({k_end, k_down}), unfinished) << "Down on the last line appends";
    EXPECT_EQ(dblknum, 3);
}

// input(): the source menu, the layout, and what an accepted or discarded entry leaves.
TEST_F(FormEditor, InputHandsOverTheValues) {
    change_flag = 0;
    save_flags = tracked("11111");   // the picture's flag included
    char* before = dsyms;
    EXPECT_EQ(run_input({k_enter, k_esc, k_enter}), 1) << "accepted unchanged";
    EXPECT_EQ(dsyms, before);
    EXPECT_EQ(change_flag, 0);
    EXPECT_STREQ(main_flags, "1111");
    EXPECT_STREQ(save_flags, "11111");
    EXPECT_EQ(step2_flag, 1);

    EXPECT_EQ(run_input({k_enter, k_tab, '7', k_esc, k_enter}), 1) << "accepted changed";
    EXPECT_EQ(shown(dsyms), "4/7/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/");
    EXPECT_EQ(change_flag, 1);
    EXPECT_STREQ(save_flags, "11000") << "the results and the picture cannot be saved";
    EXPECT_EQ(row_attr(1, 0), 23) << "the frame is inactive again";

    change_flag = 0;
    char* kept = dsyms;
    EXPECT_EQ(run_input({k_enter, '6', k_tab, k_esc, k_right, k_enter}), 1) << "discarded";
    EXPECT_EQ(dsyms, kept);
    EXPECT_EQ(dsymnum, 17);
    EXPECT_EQ(dmrow, 5);
    EXPECT_EQ(change_flag, 0);
    EXPECT_EQ(row_text(2, 1, 78), count_line("..4"));
    EXPECT_EQ(row_text(7, 1, 78), std::string(78, ' ')) << "the added lines are gone";
    EXPECT_EQ(readback(), "4/7/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/");
}

TEST_F(FormEditor, InputLeavesTheSourceMenu) {
    struct {
        int key;
        int result;
    } cases[] = {{k_left, -1}, {k_right, 1}, {k_esc, 0}};
    for (auto& c : cases) {
        char* m = main_flags;
        EXPECT_EQ(run_input({c.key}), c.result) << c.key;
        EXPECT_EQ(main_flags, m) << "nothing handed over";
    }
}

TEST_F(FormEditor, InputFromTheLibrary) {
    put_file("d_s_2.fls", "2\n1 good\n2 bad\n");
    put_file("d_s_2.d1", vals("1/5/6/7/8/\n"));
    put_file("d_s_2.d2", vals("3/5/6/7/8/\n"));
    readlib();
    ASSERT_EQ(numlib, 2);
    change_flag = 0;
    EXPECT_EQ(run_input({k_down, k_enter, k_esc, k_enter}), 1);
    EXPECT_EQ(shown(dsyms), "1/5/6/7/8/");
    EXPECT_EQ(dmrow, 2);
    EXPECT_EQ(change_flag, 1);
    EXPECT_EQ(row_text(3, 1, 78), edge_line("...5", "...6", "...7", "...8"));

    // A refused set: the message, then the source menu again, the values untouched.
    char* before = dsyms;
    EXPECT_EQ(run_input({k_down, k_down, k_enter, k_enter}), unfinished);
    EXPECT_EQ(dsyms, before);
    EXPECT_EQ(row_text(2, 23, 32), "Клавиатура") << "the source menu is shown again";
}

namespace {
int click(int x, int y) { return mouse_code(m_click, x, y); }
const int wheelup = mouse_code(m_wheelup, 4, 40), wheeldn = mouse_code(m_wheeldn, 4, 40);
}  // namespace

// The default form in the window: the count on row 2 (its cells at columns 49..51), the
// edges on rows 3..6 with start X at 22..25, start Y 33..36, end X 57..60, end Y 68..71.
TEST_F(FormEditor, ClicksAndWheelMoveTheCursor) {
    struct {
        const char* what;
        keys k;
        int x, y;   // the cursor after them, on the field's last cell
    } cases[] = {
        {"click on a start X", {click(3, 22)}, 3, 25},
        {"click on the last cell of an end Y", {click(5, 71)}, 5, 71},
        {"click back onto the count", {k_tab, k_tab, k_tab, click(2, 49)}, 2, 51},
        {"click back within a line", {click(4, 60), click(4, 33)}, 4, 36},
        {"click on the field the cursor is in", {click(2, 50)}, 2, 51},
        {"click between two fields", {click(3, 28)}, 2, 51},
        {"click on a label", {click(3, 5)}, 2, 51},
        {"click below the last line", {click(7, 22)}, 2, 51},
        {"click on the frame", {click(1, 22), click(3, 0)}, 2, 51},
        {"click outside the window", {click(14, 22)}, 2, 51},
        {"wheel down: the next line", {wheeldn}, 3, 25},
        {"wheel down from an end X", {click(3, 57), wheeldn}, 4, 25},
        {"wheel up: the line above, its last field", {click(5, 33), wheelup}, 4, 71},
        {"wheel up on the count stays", {wheelup}, 2, 51},
        {"wheel down on the last line: its last field, as Down", {click(6, 22), wheeldn, wheeldn}, 6, 71},
    };
    for (auto& c : cases) {
        use_values(default_values);
        EXPECT_EQ(run_into(c.k), unfinished) << c.what;
        EXPECT_EQ(plat_cursor_x(), c.x) << c.what;
        EXPECT_EQ(plat_cursor_y(), c.y) << c.what;
        EXPECT_EQ(readback(), default_values) << c.what;
    }
}

TEST_F(FormEditor, ClickLeavesFieldsByTheKeysRules) {
    // An emptied start X cannot be left: the click is refused there, with the message.
    use_values(default_values);
    EXPECT_EQ(run_into({click(3, 22), ' ', click(5, 22)}), unfinished);
    EXPECT_EQ(box_text(15), mandatory);
    EXPECT_EQ(run_into({click(3, 22), ' ', click(5, 22), k_enter}), unfinished);
    EXPECT_EQ(plat_cursor_x(), 3);
    EXPECT_EQ(plat_cursor_y(), 25);
    // A count changed to 2 is applied as the cursor leaves it: two edge lines remain, and
    // the click on a line that has gone does nothing.
    use_values(default_values);
    EXPECT_EQ(run_into({'2', click(3, 33), click(5, 33)}), unfinished);
    EXPECT_EQ(dmrow, 3);
    EXPECT_EQ(plat_cursor_x(), 3);
    EXPECT_EQ(plat_cursor_y(), 36);
    // The first key after a click replaces the value, as after Tab.
    use_values(default_values);
    EXPECT_EQ(run_into({click(4, 57), '7'}), unfinished);
    EXPECT_EQ(cells(2, 56), "...7");
}

// Without a count field the wheel does not append blocks, as Down on the last line would.
TEST_F(FormEditor, WheelAppendsNoBlock) {
    vars* vdef = countless_form();
    use_values("1/2/3/4/");
    limdblk = 0;
    EXPECT_EQ(run_into({wheeldn, wheeldn, wheeldn}), unfinished);
    EXPECT_EQ(plat_cursor_x(), 3) << "on the second line";
    EXPECT_EQ(plat_cursor_y(), 1 + vdef[1].y + 3) << "on its last field";
    EXPECT_EQ(dblknum, 2);
    EXPECT_EQ(dsymnum, 4);
}

// A click that leaves a refused field gives the refusal the keys give, the message box and
// the cursor kept on that field, forward and backward alike.
TEST_F(FormEditor, RefusedClickSaysWhatTabSays) {
    const char* const positive = "Должно быть положительнoе значение !";
    struct {
        const char* what;
        keys setup;        // makes the current field one that refuses to be left
        const char* box;   // the message
        int x, y;          // the field's last cell, where the cursor stays
        std::vector<keys> ways;
    } cases[] = {
        {"blank start X", {click(3, 22), ' '}, mandatory, 3, 25,
         {{k_tab}, {k_shtab}, {click(5, 22)}, {click(2, 50)}, {click(3, 35)}}},
        {"blank count", {' '}, mandatory, 2, 51, {{k_tab}, {click(5, 60)}, {click(3, 22)}}},
        {"count of zero", {'0'}, positive, 2, 51, {{k_tab}, {click(6, 70)}}},
        {"blank last end Y", {click(6, 70), ' '}, mandatory, 6, 71, {{k_shtab}, {click(3, 22)}, {click(2, 50)}}},
    };
    for (auto& c : cases)
        for (auto& w : c.ways) {
            task_ready();   // no box left over from the run before
            use_values(default_values);
            EXPECT_EQ(run_into(c.setup + w), unfinished) << c.what;
            EXPECT_EQ(box_text(15), c.box) << c.what << " " << w[0];
            use_values(default_values);
            EXPECT_EQ(run_into(c.setup + w + keys{k_enter}), unfinished) << c.what;
            EXPECT_EQ(plat_cursor_x(), c.x) << c.what << " " << w[0];
            EXPECT_EQ(plat_cursor_y(), c.y) << c.what << " " << w[0];
        }
}
