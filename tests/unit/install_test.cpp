// The task description installed: the default values, the two template blocks and their
// field tables, the counts, the flags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/user.h"
#include "memory/alloc.h"
#include "tests/support/lines.h"
#include "textmem/values.h"

// The default values lie in one string, separated by the byte 1; the test splits them again and
// compares the whole list, so a missing, extra or misplaced value fails it.
TEST(Install, DefaultValues) {
    install();
    EXPECT_EQ(dsymnum, 17);
    EXPECT_FALSE(alloc_tracked(dsyms));   // the default values are no heap block
    std::vector<std::string> values;
    for (const char* p = dsyms; *p;) {
        const char* e = std::strchr(p, '\x01');
        // No separator is needed after the last value: it runs up to the terminating zero.
        if (!e) e = p + std::strlen(p);
        values.emplace_back(p, e);
        // Steps over a separator but stays on the terminating zero, which ends the loop; two
        // separators in a row would give an empty value.
        p = *e ? e + 1 : e;
    }
    const std::vector<std::string> expect = {"4",  "10", "20", "30", "20", "10", "0",  "10", "20",
                                             "30", "0",  "30", "20", "10", "0",  "30", "20"};
    EXPECT_EQ(values, expect);
    EXPECT_EQ(std::string(dsyms).find('/'), std::string::npos);
    EXPECT_EQ(limdblk, 4);
    EXPECT_STREQ(flname, "d_s_2");
}

TEST(Install, TemplatesAndFieldTables) {
    install();
    EXPECT_EQ(dstatrow, 1);
    EXPECT_EQ(ddynrow, 1);
    // Fatal on a wrong count, because the loop below indexes the field tables by these numbers.
    ASSERT_EQ(dstatelem, 1);
    ASSERT_EQ(ddynelem, 4);
    struct {
        vars* table;
        int n;
        // In each row x is the line in the block, y the column of the field's first cell, counted
        // from 0.
        std::vector<vars> expect;
    } tables[] = {
        {dstatvars, 1, {{0, 48, 3, 2}}},
        {ddynvars, 4, {{0, 21, 4, 1}, {0, 32, 4, 1}, {0, 56, 4, 1}, {0, 67, 4, 1}}},
    };
    for (auto& t : tables)
        for (int f = 0; f < t.n; ++f) {
            EXPECT_EQ(t.table[f].x, t.expect[f].x);
            EXPECT_EQ(t.table[f].y, t.expect[f].y) << f;
            EXPECT_EQ(t.table[f].len, t.expect[f].len);
            EXPECT_EQ(t.table[f].type, t.expect[f].type) << f;
        }
    // The dots are the field's cells: 27 blanks and 21 characters of text put the first at column
    // 48, as in the table.
    EXPECT_EQ(line_text(dstatblk[0]),
              std::string(27, ' ') + " Количество ребер  > ..." + std::string(27, ' '));
    EXPECT_EQ(line_text(ddynblk[0]),
              std::string(6, ' ') +
                  " начало :  X > ....   Y > ....       конец :  X > ....   Y > ...." +
                  std::string(7, ' '));
    // Text and centring blanks: 19 in the static block, 23 in the dynamic one; fields 30.
    EXPECT_EQ(dstatblk[0][0].at, 19);
    EXPECT_EQ(dstatblk[0][30].at, 19);
    EXPECT_EQ(dstatblk[0][48].at, 30);
    // The field of 3 cells covers columns 48 to 50, so 51 has the text attribute again.
    EXPECT_EQ(dstatblk[0][51].at, 19);
    EXPECT_EQ(ddynblk[0][0].at, 23);
    EXPECT_EQ(ddynblk[0][21].at, 30);
    EXPECT_EQ(ddynblk[0][25].at, 23);
    // Last cell of the fourth field: 67 + 4 - 1.
    EXPECT_EQ(ddynblk[0][70].at, 30);
}

TEST(Install, Flags) {
    install();
    EXPECT_STREQ(main_flags, "0101");
    EXPECT_STREQ(save_flags, "00000") << "one flag per save-menu item, the picture's included";
    EXPECT_TRUE(alloc_tracked(main_flags));   // owners may release and replace them
    EXPECT_TRUE(alloc_tracked(save_flags));
}
