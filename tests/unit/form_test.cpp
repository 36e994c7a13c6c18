// The form chain: layout from the value string, read-back, the internal-error path for a
// value count that does not fit the templates, and the redraw of restvar.
#include <gtest/gtest.h>

#include "tests/support/page.h"

#include <string>

#include "console/keys.h"
#include "input/form.h"
#include "tests/support/inputkit.h"

namespace {
class FormChain : public ::testing::Test {
protected:
    void SetUp() override { task_ready(); }
    input_state keep;
};

std::string readback() {
    char* s = inpdata();
    std::string r = s;
    sfree(s);
    return r;
}
}  // namespace

TEST_F(FormChain, DefaultValuesGiveFiveLinesInFiveRuns) {
    use_values(default_values);
    EXPECT_EQ(dmrow, 5);
    EXPECT_EQ(dblknum, 5);
    EXPECT_EQ(limdblk, 4);
    EXPECT_EQ(dsymnum, 17);
    const std::string want[] = {
        count_line("..4"),
        edge_line("..10", "..20", "..30", "..20"),
        edge_line("..10", "...0", "..10", "..20"),
        edge_line("..30", "...0", "..30", "..20"),
        edge_line("..10", "...0", "..30", "..20"),
    };
    list* l = darea0;
    for (int k = 0; k < 5; ++k, l = l->next) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(line_text(l), want[k]) << k;
        EXPECT_TRUE(alloc_tracked(l)) << "line " << k << " starts a run of its own";
    }
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(chain_line(4), darea1);
    // Right-aligned values: empty cells 23, value cells 30, template text as built.
    EXPECT_EQ(darea0->dat[48].at, 23);
    EXPECT_EQ(darea0->dat[50].at, 30);
    EXPECT_EQ(darea0->dat[30].at, 19);
    EXPECT_EQ(chain_line(1)->dat[22].at, 23);
    EXPECT_EQ(chain_line(1)->dat[23].at, 30);
    EXPECT_EQ(chain_line(1)->dat[10].at, 23);
}

TEST_F(FormChain, ReadBackGivesTheValueString) {
    struct {
        const char* name;
        const char* values;
    } cases[] = {
        {"the default data", "4/10/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/"},
        {"one edge", "1/0/0/9999/9999/"},
        {"empty values", "2//20/30/20/10/0//20/"},
        {"an empty count", "//20/30/20/"},
    };
    for (auto& c : cases) {
        use_values(c.values);
        EXPECT_EQ(shown(readback().c_str()), c.values) << c.name;
    }
}

TEST_F(FormChain, EditedCellsReadBackRightAligned) {
    use_values("1/10/20/30/40/");
    local1* x = chain_line(1)->dat + 21;   // start X, 4 cells
    x[0] = {'.', 23};
    x[1] = {'.', 23};
    x[2] = {'4', 30};
    x[3] = {'2', 30};
    local1* y = chain_line(1)->dat + 32;   // start Y, emptied
    for (int j = 0; j < 4; ++j) y[j] = {'.', 23};
    EXPECT_EQ(shown(readback().c_str()), "1/42//30/40/");

    char* parts[2] = {};
    int lens = 0;
    getvars(parts, 0, 2, &lens, ddynvars, chain_line(1));
    EXPECT_EQ(std::string(parts[0]), vals("42/"));
    EXPECT_EQ(std::string(parts[1]), vals("/"));
    EXPECT_EQ(lens, 4);
    sfree(parts[0]);
    sfree(parts[1]);
}

// 18 values do not fit one count and whole edges: the internal error is shown, four
// edges are laid out, and the form from then on covers exactly the fields laid out.
TEST_F(FormChain, ValueCountThatDoesNotFitTheTemplates) {
    std::string v18 = default_values + "7/";
    ASSERT_TRUE(stops({}, [&v18] { use_values(v18); }));
    EXPECT_EQ(box_text(15), "ZOK: SoftWare error #1");
    EXPECT_FALSE(stops({k_enter}, [&v18] { use_values(v18); }));
    EXPECT_EQ(dmrow, 5);
    EXPECT_EQ(dblknum, 5);
    EXPECT_EQ(dsymnum, 17);
    EXPECT_EQ(shown(readback().c_str()), default_values);
}

// A value string shorter than its count says is laid out with the missing fields empty,
// and nothing is read past its end.
TEST_F(FormChain, ShortValueStringLeavesFieldsEmpty) {
    clmem(darea0, dmrow);
    darea0 = darea1 = nullptr;
    dmrow = dblknum = 0;
    dsyms = tracked(vals("2/1/2/"));
    dsymnum = 9;
    inpmem();
    EXPECT_EQ(dmrow, 3);
    EXPECT_EQ(shown(readback().c_str()), "2/1/2///////");
}

TEST_F(FormChain, RestvarShowsTheValuesAgain) {
    use_values(default_values);
    chain_line(2)->dat[24] = {'7', 30};
    clear_page();
    restvar();
    EXPECT_EQ(row_text(2, 1, 78), count_line("..4"));
    EXPECT_EQ(row_text(4, 1, 78), edge_line("..10", "...0", "..10", "..20"));
    EXPECT_EQ(row_text(7, 1, 78), std::string(78, ' ')) << "only five lines";
    EXPECT_EQ(row_attr(7, 1), 19);
    EXPECT_EQ(shown(readback().c_str()), default_values);
}

// Without a static block the first block is dynamic: values in whole groups only.
TEST_F(FormChain, FormWithoutStaticBlock) {
    dstatrow = 0;
    dstatelem = 0;
    use_values("1/2/3/4/5/6/7/8/");
    EXPECT_EQ(dblknum, 2);
    EXPECT_EQ(dmrow, 2);
    EXPECT_EQ(line_text(darea0), edge_line("...1", "...2", "...3", "...4"));
    EXPECT_EQ(shown(readback().c_str()), "1/2/3/4/5/6/7/8/");
}
