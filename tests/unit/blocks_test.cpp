// Screen-line blocks: template blocks and field tables, runs of lines, filling a run from
// a template with and without values, releasing a chain of runs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "input/user.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "tests/support/lines.h"
#include "textmem/blocks.h"

namespace {
const char* const count_mask[] = {" Количество ребер  > ///"_cp};
const char* const edge_mask[] = {
    " начало :  X > ////   Y > ////       конец :  X > ////   Y > ////"_cp};

struct tpl {
    line* blk = nullptr;
    vars* vdef = nullptr;
    ~tpl() {
        sfree(blk);
        sfree(vdef);
    }
};

// A value string in a block of exactly its size, so that a read past its end is caught.
std::unique_ptr<char[]> exact(const std::string& s) {
    std::unique_ptr<char[]> p(new char[s.size() + 1]);
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}
}  // namespace

TEST(Fulldata, CentresTemplateAndNumbersFields) {
    struct {
        const char* const* mask;
        int elem;
        const char* types;
        int left;             // blanks before the text
        std::string text;     // the line as shown
        std::vector<vars> fields;
    } cases[] = {
        {count_mask, 1, "2", 27,
         std::string(27, ' ') + " Количество ребер  > ..." + std::string(27, ' '),
         {{0, 48, 3, 2}}},
        {edge_mask, 4, "1135", 6,
         std::string(6, ' ') +
             " начало :  X > ....   Y > ....       конец :  X > ....   Y > ...." +
             std::string(7, ' '),
         {{0, 21, 4, 1}, {0, 32, 4, 1}, {0, 56, 4, 3}, {0, 67, 4, 5}}},
    };
    for (auto& c : cases) {
        tpl t;
        fulldata(1, c.elem, c.mask, c.types, &t.blk, &t.vdef, 78, 30, 19);
        ASSERT_NE(t.blk, nullptr);
        EXPECT_EQ(line_text(t.blk[0]), c.text);
        for (int f = 0; f < c.elem; ++f) {
            const vars& v = t.vdef[f];
            const vars& e = c.fields[f];
            EXPECT_EQ(v.x, e.x);
            EXPECT_EQ(v.y, e.y) << f;
            EXPECT_EQ(v.len, e.len);
            EXPECT_EQ(v.type, e.type) << f;
        }
        // Attributes: field cells vatr, everything else (centring blanks included) tatr.
        for (int y = 0; y < 78; ++y) {
            bool in_field = false;
            for (auto& e : c.fields) in_field |= y >= e.y && y < e.y + e.len;
            EXPECT_EQ(t.blk[0][y].at, in_field ? 30 : 19) << y;
        }
    }
}

TEST(Fulldata, TypeCursorCarriesOverAndStopsAtTheEnd) {
    tpl a, b, c;
    fulldata(1, 1, count_mask, "21111", &a.blk, &a.vdef, 78, 30, 19);
    fulldata(1, 4, edge_mask, nullptr, &b.blk, &b.vdef, 78, 30, 23);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(b.vdef[f].type, 1) << f;
    EXPECT_EQ(b.blk[0][6].at, 23);
    // A type string shorter than the fields: the rest get type 0, nothing is read past it.
    auto types = exact("4");
    fulldata(1, 4, edge_mask, types.get(), &c.blk, &c.vdef, 78, 30, 23);
    EXPECT_EQ(c.vdef[0].type, 4);
    for (int f = 1; f < 4; ++f) EXPECT_EQ(c.vdef[f].type, 0) << f;
}

TEST(Fulldata, NoRowsNoFields) {
    line* blk = reinterpret_cast<line*>(1);
    vars* vdef = reinterpret_cast<vars*>(1);
    int n = alloc_count();
    fulldata(0, 0, nullptr, "", &blk, &vdef, 78, 30, 19);
    EXPECT_EQ(blk, nullptr);
    EXPECT_EQ(vdef, nullptr);
    EXPECT_EQ(alloc_count(), n);
}

TEST(Fulldata, OverlongTemplateStaysInsideItsLine) {
    std::string s = std::string(85, 'a') + "///";
    const char* mask[] = {s.c_str()};
    tpl t;
    fulldata(1, 1, mask, "1", &t.blk, &t.vdef, 78, 30, 19);
    EXPECT_EQ(line_text(t.blk[0]), std::string(78, 'a'));
}

TEST(Getblock, LinksARunAndGivesItsEnds) {
    for (int size : {1, 3}) {
        list* first = nullptr;
        list* last = nullptr;
        EXPECT_EQ(getblock(&first, &last, size), 1);
        EXPECT_EQ(last, first + size - 1);
        for (int k = 0; k < size; ++k) {
            EXPECT_EQ(first[k].next, k + 1 < size ? &first[k + 1] : nullptr);
            EXPECT_EQ(first[k].dat[5].ch, 0);
        }
        EXPECT_TRUE(alloc_tracked(first));
        if (size > 1) {
            EXPECT_FALSE(alloc_tracked(first + 1));   // one block for the whole run
        }
        sfree(first);
    }
}

TEST(Writeblock, ValuesRightAlignedInTheirFields) {
    tpl t;
    fulldata(1, 4, edge_mask, "1211", &t.blk, &t.vdef, 78, 30, 23);
    struct {
        std::string values;
        const char* cells[4];   // what each 4-cell field shows
        int consumed;           // bytes of the value string read
        int limit;              // limdblk afterwards
    } cases[] = {
        {"42\x01" "7\x01" "1234\x01" "\x01", {"..42", "...7", "1234", "...."}, 11, 7},
        {"\x01" " 12\x01" "0\x01" "5\x01" "99\x01", {"....", ". 12", "...0", "...5"}, 9, 12},
        // A value longer than its field shows its first four characters.
        {"123456\x01" "3\x01" "\x01" "\x01", {"1234", "...3", "....", "...."}, 11, 3},
        // Values run out: the remaining fields stay empty and the cursor stays at the end.
        {"8\x01" "9", {"...8", "...9", "....", "...."}, 3, 9},
    };
    for (auto& c : cases) {
        list* run = nullptr;
        list* last = nullptr;
        getblock(&run, &last, 1);
        auto buf = exact(c.values);
        const char* cur = buf.get();
        limdblk = -1;
        writeblock(t.blk, t.vdef, &cur, 1, 78, 4, run, 23);
        EXPECT_EQ(cur - buf.get(), c.consumed) << c.values;
        EXPECT_EQ(limdblk, c.limit) << c.values;
        const int cols[] = {21, 32, 56, 67};
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(line_text(run->dat, cols[f], cols[f] + 3), c.cells[f]) << c.values << f;
            for (int k = 0; k < 4; ++k) {
                const local1& cell = run->dat[cols[f] + k];
                EXPECT_EQ(cell.at, cell.ch == '.' ? 23 : 30) << c.values << f << k;
            }
        }
        EXPECT_EQ(line_text(run->dat, 0, 20), line_text(t.blk[0], 0, 20));
        EXPECT_EQ(run->dat[25].at, 23);
        sfree(run);
    }
}

TEST(Writeblock, WithoutValues) {
    tpl t;
    fulldata(1, 4, edge_mask, "1111", &t.blk, &t.vdef, 78, 30, 19);
    list* run = nullptr;
    list* last = nullptr;
    getblock(&run, &last, 2);
    // With fields: every field cell becomes '.' in the empty-cell attribute.
    writeblock(t.blk, t.vdef, nullptr, 1, 78, 4, run, 23);
    for (int y = 0; y < 78; ++y) {
        EXPECT_EQ(run->dat[y].ch, t.blk[0][y].ch);
        EXPECT_EQ(run->dat[y].at, t.blk[0][y].at == 30 ? 23 : 19) << y;
    }
    // elem 0: the template block is copied unchanged, line i into line i of the run.
    line two[2];
    std::memcpy(two[0], t.blk[0], sizeof(line));
    for (int y = 0; y < 78; ++y) two[1][y] = {static_cast<uchar>('a' + y % 26), 77};
    writeblock(two, nullptr, nullptr, 2, 78, 0, run, 23);
    EXPECT_EQ(cells_differ(run[0].dat, std::vector<local1>(two[0], two[0] + 78)), -1);
    EXPECT_EQ(cells_differ(run[1].dat, std::vector<local1>(two[1], two[1] + 78)), -1);
    sfree(run);
}

TEST(Clmem, ReleasesWholeRunsReadingNoReleasedLine) {
    // Runs of 1, 3 and 3 lines, chained as the form editor chains them. A read of a line
    // after its run was released is caught by the sanitizer build.
    int base = alloc_count();
    list* first = nullptr;
    list* last = nullptr;
    getblock(&first, &last, 1);
    getblock(&last->next, &last, 3);
    getblock(&last->next, &last, 3);
    EXPECT_EQ(alloc_count(), base + 3);
    clmem(first, 7);
    EXPECT_EQ(alloc_count(), base);

    // Only the first mrow lines are visited: a run starting further down stays.
    getblock(&first, &last, 1);
    getblock(&last->next, &last, 3);
    list* third = nullptr;
    getblock(&last->next, &last, 3);
    third = first->next->next->next->next;
    clmem(first, 4);
    EXPECT_EQ(alloc_count(), base + 1);
    EXPECT_TRUE(alloc_tracked(third));
    clmem(third, 3);
    EXPECT_EQ(alloc_count(), base);
}
