// Drawing on the page: fields, frames with headings, save/restore with shadows, the
// comment window and the key-hint line.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/video.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "tests/support/page.h"
#include "tests/unit/script_run.h"

namespace {
// The letter repeats every 26 cells and the attribute every 7, so a pair comes back only after 182
// cells, more than two rows. A cell shifted by one column or one row therefore never matches what
// was there: 80 % 26 is 2, so the cell below an 'A' holds a 'C'.
void fill_page() {   // every cell different, so that moved or lost cells show
    for (int i = 0; i < page_bytes; i += 2) {
        vid_mem[i] = static_cast<unsigned char>('A' + (i / 2) % 26);
        vid_mem[i + 1] = static_cast<unsigned char>(16 + (i / 2) % 7);
    }
}
}  // namespace

// The field starts with a blank at y and the text follows from y+1, cut to len characters and
// padded with blanks up to it. The closing blank at y+len+1 is written only when the text fits.
TEST(WriteString, FieldWidthRules) {
    struct {
        const char* text;
        int len;
        const char* expect;   // cells y..y+len+1
        bool last_kept;       // the cell after len+1 cells kept its old content
    } cases[] = {
        {"", 3, "     ", false},
        {"abc", 3, " abc ", false},
        {"abcd", 3, " abcX", true},
    };
    for (auto& c : cases) {
        clear_page();
        // Column 14 is y+len+1 for y = 10 and len = 3. The 'X' with attribute 9 shows whether that
        // cell was written: "abc" replaces it with a blank of attribute 30, "abcd" loses its 'd'
        // and leaves the 'X'.
        write_char(5, 14, 'X', 9);
        write_string(5, 10, c.text, 30, c.len);
        EXPECT_EQ(row_text(5, 10, 14), c.expect) << c.text;
        for (int y = 10; y < 14; ++y) EXPECT_EQ(row_attr(5, y), 30);
        EXPECT_EQ(row_attr(5, 14), c.last_kept ? 9 : 30) << c.text;
    }
}

// From column 0 with len 79 the closing blank would fall on column 80, which in memory is the
// first cell of row 11. The 80-character text is longer than len, so that blank is left out and
// row 11 keeps attribute 7.
TEST(WriteString, WholeRowWithLen79) {
    clear_page();
    std::string s(80, 'z');
    s[0] = 'a';
    write_string(10, 0, s.c_str(), 112, 79);
    EXPECT_EQ(row_text(10, 0, 1), " a");
    EXPECT_EQ(row_text(10, 79, 79), "z");
    for (int y = 0; y < 80; ++y) EXPECT_EQ(row_attr(10, y), 112);
    EXPECT_EQ(row_attr(11, 0), 7);
}

// A heading position of 0 centres the heading: for "abcd" in columns 0..79 that is (79 - 4) / 2 =
// 37. Any other value is counted from the frame's left column. The one-character heading "x" is
// expected not to appear at all.
TEST(Drawbord, HeadingPlacementAndStyles) {
    struct {
        int typch;
        const char* head;
        int hon;
        int head_col;   // -1: no heading
        const char* corner;
    } cases[] = {
        {1, "x", 0, -1, "┌"},
        {2, "abcd", 0, (79 - 4) / 2, "╔"},
        {5, "abcd", 10, 10, "╔"},
        {0, "", 0, -1, " "},
    };
    for (auto& c : cases) {
        clear_page();
        drawbord(3, 0, 6, 79, c.typch, c.head, c.hon, 57);
        EXPECT_EQ(row_text(3, 0, 0), c.corner);
        if (c.head_col >= 0) {
            EXPECT_EQ(row_text(3, c.head_col, c.head_col + 3), "abcd");
            EXPECT_NE(row_text(3, c.head_col - 1, c.head_col - 1), "a");
        } else {
            std::string top = row_text(3, 1, 78);
            EXPECT_EQ(top.find('x'), std::string::npos);
        }
        // With the centred heading, column 40 is its last letter; in the other rows it is plain
        // border. The heading must therefore share the frame's attribute.
        EXPECT_EQ(row_attr(3, 40), 57);
        EXPECT_EQ(row_attr(6, 79), 57);
        EXPECT_EQ(row_attr(4, 1), 7) << "inside untouched";
    }
}

// The start is relative to the frame: 10 + 2 = column 12, which leaves columns 12..14 for "abc"
// before the corner at 15. Centring ten letters in this width gives a negative offset, so the
// start is held at column 11, just inside the left corner, and four letters fit.
TEST(Drawbord, LongHeadingIsCutAtTheCorner) {
    clear_page();
    drawbord(0, 10, 2, 15, 1, "abcdefghij", 2, 7);
    EXPECT_EQ(row_text(0, 10, 15), "┌─abc┐");
    drawbord(0, 10, 2, 15, 1, "abcdefghij", 0, 7);   // centred start left of the frame
    EXPECT_EQ(row_text(0, 10, 15), "┌abcd┐");
}

TEST(SaveVideo, ShadowAndRestore) {
    fill_page();
    std::vector<unsigned char> before(vid_mem, vid_mem + page_bytes);
    // The buffer covers the box plus its shadow, two columns to the right and one row below: 22
    // columns by 8 rows at 2 bytes a cell, 352 bytes. Leaving the extra out when the shadow flag
    // is 1 would overrun it.
    std::vector<unsigned char> buf((49 - 30 + 1 + 2) * (15 - 9 + 1 + 1) * 2);
    save_video(9, 30, 15, 49, buf.data(), 1);
    for (int x = 0; x < 25; ++x)
        for (int y = 0; y < 80; ++y) {
            int o = x * 160 + y * 2;
            bool box = x >= 9 && x <= 15 && y >= 30 && y <= 49;
            // The shadow is the box moved down one row and right two columns, so cells 50 and 51
            // of row 9 and cells 30 and 31 of row 16 stay as they were. Shadowed cells keep their
            // character and only turn to attribute 7; box cells lose their character but keep
            // their attribute.
            bool side = (y == 50 || y == 51) && x >= 10 && x <= 16;
            bool below = x == 16 && y >= 32 && y <= 51;
            EXPECT_EQ(vid_mem[o], box ? ' ' : before[o]) << x << "," << y;
            EXPECT_EQ(vid_mem[o + 1], side || below ? 7 : before[o + 1]) << x << "," << y;
        }
    std::memset(vid_mem, 0, page_bytes);
    fill_page();
    // Spoils the whole saved rectangle, including the two corners the shadow misses. Since the
    // rest of the page is already right, the comparison fails both for a cell not restored and for
    // one written outside the rectangle.
    for (int x = 9; x <= 16; ++x)
        for (int y = 30; y <= 51; ++y) write_char(x, y, '#', 1);
    restore_video(9, 30, 15, 49, buf.data(), 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), vid_mem));
}

TEST(SaveVideo, WholeScreenWithoutShadow) {
    fill_page();
    std::vector<unsigned char> before(vid_mem, vid_mem + page_bytes);
    std::vector<unsigned char> buf(4000);
    save_video(0, 0, 24, 79, buf.data(), 0);
    for (int i = 0; i < page_bytes; i += 2) {
        EXPECT_EQ(vid_mem[i], ' ');
        EXPECT_EQ(vid_mem[i + 1], before[i + 1]);
    }
    // column by column: the second saved cell is row 1 of column 0
    EXPECT_EQ(buf[2], before[160]);
    restore_video(0, 0, 24, 79, buf.data(), 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), vid_mem));
}

TEST(Scroll, UpDownAndClear) {
    for (int dir : {0, 1}) {
        clear_page();
        for (int x = 2; x <= 6; ++x) write_char(x, 5, '0' + x, 7);
        // Moves rows 2..6 of column 5, holding "23456", by two: direction 0 goes up and leaves
        // "456" on top, direction 1 goes down and leaves "234" at the bottom. The freed rows are
        // blanked with the given attribute.
        scroll(2, 5, 6, 5, 2, dir, 19);
        std::string col;
        for (int x = 2; x <= 6; ++x) col += row_text(x, 5, 5);
        EXPECT_EQ(col, dir == 0 ? "456  " : "  234");
        EXPECT_EQ(row_attr(dir == 0 ? 6 : 2, 5), 19);
        // A count of 0 clears the whole window instead of moving nothing.
        scroll(2, 5, 6, 5, 0, dir, 23);
        for (int x = 2; x <= 6; ++x) EXPECT_EQ(row_text(x, 5, 5), " ");
        EXPECT_EQ(row_attr(4, 5), 23);
    }
}

TEST(Status, CommentWindowLayout) {
    clear_page();
    status("abc");
    EXPECT_EQ(row_text(22, 3, 7), " abc ");
    EXPECT_EQ(row_text(22, 78, 78), " ");
    for (int y = 3; y <= 78; ++y) EXPECT_EQ(row_attr(22, y), 49);
    EXPECT_EQ(row_text(21, 10, 24), "  Комментарий  ");
    EXPECT_EQ(row_text(21, 0, 0), "┌");
    EXPECT_EQ(row_text(23, 79, 79), "┘");
    EXPECT_EQ(row_attr(21, 0), 49);
    bottom("hint");
    EXPECT_EQ(row_text(24, 3, 8), " hint ");
    EXPECT_EQ(row_attr(24, 78), 112);
    // The hint line stops at column 78, so the last cell of the page keeps the cleared attribute.
    EXPECT_EQ(row_attr(24, 79), 7);
}

TEST(Outwin, PaintsChainLines) {
    clear_page();
    list l[2] = {};
    for (int k = 0; k < 78; ++k) {
        l[0].dat[k] = {static_cast<uchar>('a'), 30};
        l[1].dat[k] = {static_cast<uchar>('b'), 18};
    }
    // The second line's link stays null from the zero initialisation and ends the chain.
    l[0].next = &l[1];
    outwin(12, 1, 2, 78, l);
    EXPECT_EQ(row_text(12, 1, 1), "a");
    EXPECT_EQ(row_text(13, 78, 78), "b");
    EXPECT_EQ(row_attr(13, 1), 18);
    EXPECT_EQ(row_text(12, 0, 0), " ");
    EXPECT_EQ(row_text(12, 79, 79), " ");
}

// Boxes larger than the page, or lying partly off it, lose their outside cells and
// nothing else: the memory on both sides of the page stays as it was (and a page of
// exactly 4000 bytes lets AddressSanitizer see any write past it).
TEST(Clipping, OversizeBoxesStayOnThePage) {
    // The lines and the buffer are static so that the lambdas below can use them without a
    // capture; a lambda with captures would not convert to the plain function pointer in the
    // table.
    static list lines[10];
    for (int k = 0; k < 10; ++k) {
        for (auto& c : lines[k].dat) c = {static_cast<uchar>('0' + k), 30};
        lines[k].next = k + 1 < 10 ? &lines[k + 1] : nullptr;
    }
    static unsigned char buf[2 * 40 * 40];
    struct {
        const char* name;
        void (*draw)();
    } cases[] = {
        {"field past the last column", [] { write_string(24, 70, "a text much longer than the rest of the row", 30, 40); }},
        {"field above the first row", [] { write_string(-1, 5, "text", 30, 10); }},
        {"frame past the corner", [] { drawbord(20, 60, 30, 90, 2, "  heading  ", 0, 23); }},
        {"frame around the page", [] { draw_border(-3, -3, 27, 82, 23); }},
        {"clear past the corner", [] { clw(20, 70, 30, 10, 19); }},
        {"scroll up past every edge", [] { scroll(-5, -5, 30, 90, 2, 0, 19); }},
        {"scroll down past every edge", [] { scroll(-5, -5, 30, 90, 2, 1, 19); }},
        {"save and restore past the corner", [] {
             save_video(18, 70, 26, 85, buf, 1);
             restore_video(18, 70, 26, 85, buf, 1);
         }},
        {"lines past the last row", [] { outwin(20, 1, 10, 78, lines); }},
        {"a line past the last column", [] { outstr(24, 60, 0, lines, 78); }},
        {"a line below the page", [] { outstr(24, 0, 3, lines, 78); }},
    };
    // Wide enough for the frame around the page: its corner at row -3, column -3 would lie 3 * 160
    // + 3 * 2 = 486 bytes before the page.
    constexpr int guard = 512;
    unsigned char* keep = vid_mem;
    for (auto& c : cases) {
        std::vector<unsigned char> mem(guard + page_bytes + guard, 0xA5);
        vid_mem = mem.data() + guard;
        c.draw();
        // The page pointer goes back before the checks, because a failed ASSERT leaves the test at
        // once and would otherwise keep it pointing into a freed buffer.
        vid_mem = keep;
        for (int i = 0; i < guard; ++i) {
            ASSERT_EQ(mem[i], 0xA5) << c.name << ": " << guard - i << " bytes before the page";
            ASSERT_EQ(mem[guard + page_bytes + i], 0xA5) << c.name << ": " << i << " bytes after the page";
        }
        auto exact = std::make_unique<unsigned char[]>(page_bytes);
        vid_mem = exact.get();
        c.draw();
        vid_mem = keep;
    }
    // Drawing on the page's own part of a box is unchanged by the clipping.
    clear_page();
    drawbord(20, 60, 30, 90, 2, "", 0, 23);
    // Columns 60..79 hold the left corner and 19 cells of the top edge; the right corner, at
    // column 90, must not be pulled in to the page's edge.
    EXPECT_EQ(row_text(20, 60, 79), "╔═══════════════════");
    EXPECT_EQ(row_text(24, 60, 60), "║");
    fill_page();
    std::vector<unsigned char> before(vid_mem, vid_mem + page_bytes);
    save_video(18, 70, 26, 85, buf, 1);
    EXPECT_EQ(row_text(19, 70, 79), "          ") << "the box's cells on the page are blanked";
    restore_video(18, 70, 26, 85, buf, 1);
    EXPECT_EQ(std::vector<unsigned char>(vid_mem, vid_mem + page_bytes), before) << "and given back";
}

// A menu of more items than the page has rows: placed as high as it goes, drawn and
// taken down again without a write outside the page.
TEST(Clipping, MenuTallerThanThePage) {
    const char* item = "пункт меню"_cp;   // named first: clang 14 crashes on the literal as an argument here
    std::vector<const char*> items(30, item);
    std::vector<const char*> notes(30, "note");
    std::string hot(30, 'A');
    std::string flags(30, '1');
    statmenu* m = menustatinit(items.data(), hot.c_str(), 30, 0, 0, 1, 1);
    EXPECT_EQ(m->x, 0);
    constexpr int guard = 512;
    std::vector<unsigned char> mem(guard + page_bytes + guard, 0xA5);
    unsigned char* keep = vid_mem;
    vid_mem = mem.data() + guard;
    // The menu starts from a copy of the current page, so the original at keep stays untouched and
    // serves as the expected picture afterwards.
    std::memcpy(vid_mem, keep, page_bytes);
    // Two steps down move through the items before escape leaves the menu, which is reported as
    // -1.
    int r = with_keys({k_down, k_down, k_esc}, [&] { return menustatact(items.data(), notes.data(), flags.c_str(), m); });
    std::vector<unsigned char> after(vid_mem, vid_mem + page_bytes);
    vid_mem = keep;
    EXPECT_EQ(r, -1);
    for (int i = 0; i < guard; ++i) {
        ASSERT_EQ(mem[i], 0xA5) << guard - i << " bytes before the page";
        ASSERT_EQ(mem[guard + page_bytes + i], 0xA5) << i << " bytes after the page";
    }
    // Rows 0..20 given back; the comment window below keeps the menu's last note.
    EXPECT_EQ(std::vector<unsigned char>(after.begin(), after.begin() + 21 * 160),
              std::vector<unsigned char>(keep, keep + 21 * 160)) << "the page given back";
}
