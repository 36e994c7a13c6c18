// The text stream: the writer's layout of texts into lines (the fit test before line
// breaks, the split of overlong texts, the blank fill, the count).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory/alloc.h"
#include "tests/support/lines.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

namespace {
struct call {
    int x, y;
    std::string text;
    int tatr;
};

struct written {
    std::vector<const list*> lines;   // the chain from the first line
    int rows;                         // 1 + what moutpark added
    const list* last;
};

// Runs the calls on a fresh one-line chain, as the calculation menu opens it, and keeps
// the chain in `first` for the caller to release.
written run(const std::vector<call>& calls, list** first) {
    *first = static_cast<list*>(salloc(1, sizeof(list)));
    moutini(*first, 18);
    for (const call& c : calls) moutstr(c.x, c.y, c.text.c_str(), c.tatr, 18);
    written w{{}, 1, nullptr};
    list* last = nullptr;
    moutpark(&last, &w.rows);
    w.last = last;
    for (const list* l = *first; l; l = l->next) w.lines.push_back(l);
    return w;
}

std::string letters(int n, char from = 'a') {
    std::string s;
    for (int k = 0; k < n; ++k) s.push_back(static_cast<char>(from + k % 26));
    return s;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

TEST(Moutstr, LayoutOfTexts) {
    const std::string t100 = letters(100);
    struct {
        const char* name;
        std::vector<call> calls;
        // expected lines: text from column 1 (rest blank), attribute of the text
        std::vector<std::string> lines;
    } cases[] = {
        {"three letters continue the first line", {{0, 0, "abc", 30}}, {"abc"}},
        {"an empty text on a new line", {{1, 0, "", 23}}, {"", ""}},
        {"text at a column", {{0, 5, "xy", 30}}, {"    xy"}},
        {"10 characters at column 70 go to a new line",
         {{0, 70, "", 30}, {0, 70, letters(10), 30}},
         {"", letters(10)}},
        {"66 at column 10 still fit (10 + 66 < 77)",
         {{0, 10, letters(66), 30}},
         {std::string(9, ' ') + letters(66)}},
        {"76 characters need a line of their own", {{0, 0, letters(76), 30}}, {"", letters(76)}},
        {"100 characters: a new line, 76, a blank line, the other 24",
         {{0, 0, t100, 30}},
         {"", t100.substr(0, 76), "", t100.substr(76)}},
        {"a line break asked for at column 60 with 20 characters costs one more line",
         {{0, 0, letters(59), 30}, {1, 0, letters(20, 'A'), 30}},
         {letters(59), "", letters(20, 'A')}},
        {"the same with 16 characters fits: one line break",
         {{0, 0, letters(59), 30}, {1, 0, letters(16, 'A'), 30}},
         {letters(59), letters(16, 'A')}},
    };
    for (auto& c : cases) {
        int base = alloc_count();
        list* first = nullptr;
        written w = run(c.calls, &first);
        ASSERT_EQ(w.lines.size(), c.lines.size()) << c.name;
        EXPECT_EQ(w.rows, static_cast<int>(c.lines.size())) << c.name;
        EXPECT_EQ(w.last, w.lines.back()) << c.name;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const line& l = w.lines[i]->dat;
            EXPECT_EQ(line_trim(l), trimmed(" " + c.lines[i])) << c.name << " line " << i;
            EXPECT_EQ(l[0].ch, ' ');
            EXPECT_EQ(l[77].ch, ' ');
            for (int y = 0; y < 78; ++y) {
                bool text = l[y].ch != ' ';
                EXPECT_EQ(l[y].at, text ? 30 : 18) << c.name << " line " << i << " col " << y;
            }
        }
        clmem(first, w.rows);
        EXPECT_EQ(alloc_count(), base) << c.name;   // every line, in whatever runs
    }
}

TEST(Moutstr, ColumnAfterTexts) {
    // A text advances the column by its length; an empty text sets it back to 1, even
    // with a column given, so the next text overwrites the line from its start.
    list* first = nullptr;
    written w = run({{0, 0, "abc", 30}, {0, 0, "de", 23}, {0, 40, "", 30}, {0, 0, "f", 30}},
                    &first);
    EXPECT_EQ(w.lines.size(), 1u);
    EXPECT_EQ(line_trim(w.lines[0]->dat), " fbcde");
    EXPECT_EQ(w.lines[0]->dat[4].at, 23);
    clmem(first, w.rows);
}

TEST(Moutstr, LongPrintoutKeepsCountAndChain) {
    // Many lines: the count, the last line and the chain agree, and releasing the chain
    // line by line gives back every block.
    int base = alloc_count();
    list* first = static_cast<list*>(salloc(1, sizeof(list)));
    moutini(first, 18);
    for (int k = 0; k < 1000; ++k) moutstr(1, 0, "x", 23, 18);
    int rows = 1;
    list* last = nullptr;
    moutpark(&last, &rows);
    EXPECT_EQ(rows, 1001);
    int n = 0;
    const list* l = first;
    for (; l->next; l = l->next) ++n;
    EXPECT_EQ(n + 1, rows);
    EXPECT_EQ(l, last);
    // Writing after the stream was closed touches nothing.
    moutstr(1, 0, "late", 23, 18);
    EXPECT_EQ(last->next, nullptr);
    clmem(first, rows);
    EXPECT_EQ(alloc_count(), base);
}
