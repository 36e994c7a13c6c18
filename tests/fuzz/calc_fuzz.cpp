// Fuzzing the computation with value strings: the input up to its first NUL is the value
// string, the bytes after it are query points. Each input runs the preprocessing on a
// fresh results chain opened as the calculation opens it, some queries appended as the
// results view appends them, and the release; the chain must hold the lines the stream
// counted and every tracked block must be given back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "input/user.h"
#include "memory/alloc.h"
#include "memory/ending.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "geometry/geometry.h"
#include "geometry/located.h"
#include "task/report.h"
#include "task/math.h"
#include "textmem/blocks.h"
#include "tests/support/calctext.h"
#include "textmem/stream.h"

namespace {
[[noreturn]] void finding(const char* what, long a, long b) {
    std::fprintf(stderr, "calc_fuzz: %s (%ld, %ld)\n", what, a, b);
    std::abort();
}

int chainlen(const list* l) {
    int n = 0;
    for (; l; l = l->next) ++n;
    return n;
}

// Column 0 and 77 of every line of a stream stay blank.
void check_margins(const list* l) {
    for (int k = 0; l; l = l->next, ++k)
        if (l->dat[0].ch != ' ' || l->dat[77].ch != ' ') finding("text in a margin column", k, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, std::size_t n) {
    static int base = -1;
    if (base < 0) {
        plat_script({});
        install();
        base = alloc_count();
    }
    // Enters answer the one message the computation may show.
    plat_script(std::vector<int>(64, 500));

    std::size_t vlen = 0;
    while (vlen < n && d[vlen]) ++vlen;
    char* values = static_cast<char*>(salloc(vlen + 1, 1));
    std::memcpy(values, d, vlen);
    char* old = dsyms;
    dsyms = values;

    calctext text;
    try {
        text.preprocess();
        // Up to 64 points, two 16-bit signed coordinates each.
        std::size_t p = vlen + 1;
        for (int q = 0; q < 64 && p + 4 <= n; ++q, p += 4) {
            float x = static_cast<int16_t>(d[p] | d[p + 1] << 8);
            float y = static_cast<int16_t>(d[p + 2] | d[p + 3] << 8);
            list_rebro* lt = nullptr;
            list_rebro* rt = nullptr;
            treesearch(root_tree, x, y, &lt, &rt);
            list_rebro* fl = nullptr;
            list_rebro* fr = nullptr;
            fastsearch(root_tree, x, y, &fl, &fr);
            if (fl != lt || fr != rt)
                finding("the fast descent differs from the reference", static_cast<long>(x), static_cast<long>(y));
            // An edge of a slab's node spans the slab, so a boundary found reaches the
            // point's height, whatever order crossing input leaves the edges in.
            if (lt && (y < lt->a->y || y > lt->b->y))
                finding("left boundary not at the point's height", static_cast<long>(x), static_cast<long>(y));
            if (rt && (y < rt->a->y || y > rt->b->y))
                finding("right boundary not at the point's height", static_cast<long>(x), static_cast<long>(y));
            text.locate(x, y);
            // The record of what was found holds the point and the reference's answers.
            const found& f = foundall().back();
            if (foundall().size() != static_cast<std::size_t>(q + 1) || f.x != x || f.y != y || f.lt != lt || f.rt != rt)
                finding("the record differs from the report", static_cast<long>(x), static_cast<long>(y));
        }
    } catch (const plat_exited& e) {
        finding("the computation waited for more keys than a message needs", e.code, 0);
    } catch (const ending& e) {
        finding("the computation ended the program", e.code, e.memory);
    }
    if (chainlen(text.first) != text.rows)
        finding("results chain length differs from its count", chainlen(text.first), text.rows);
    check_margins(text.first);
    parkdata();
    if (!foundall().empty()) finding("the record outlives the graph", static_cast<long>(foundall().size()), 0);
    text.clear();
    dsyms = old;
    sfree(values);
    if (alloc_count() != base) finding("tracked blocks left after the release", alloc_count(), base);
    return 0;
}
