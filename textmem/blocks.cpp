// Screen-line blocks: template blocks and field tables built from form templates, runs of
// chained lines, filling a run from a template block, releasing the lines of a chain.
#include "textmem/blocks.h"

#include <cstring>

#include "memory/alloc.h"
#include "textmem/values.h"

int limdblk;

namespace {
constexpr int linew = 78;   // cells of a line; nothing is ever written past it
line* bp = nullptr;         // the template line being built
const char* pnt = nullptr;  // type cursor, kept from one fulldata call to the next

void tomem(uchar ch, uchar at, int lj) {
    if (lj < 0 || lj >= linew) return;
    (*bp)[lj].ch = ch;
    (*bp)[lj].at = at;
}

// The next type digit; a type string that ran out gives type 0 and stays at its end.
int16_t nexttype() {
    if (!pnt || !*pnt) return 0;
    return static_cast<int16_t>(*pnt++ - '0');
}
}  // namespace

void fulldata(int row, int elem, const char* const* shab, const char* lty, line** blk,
              vars** vdef, int wcol, int vatr, int tatr) {
    if (lty) pnt = lty;
    *vdef = elem > 0 ? static_cast<vars*>(salloc(elem, sizeof(vars))) : nullptr;
    if (row <= 0) {
        *blk = nullptr;
        return;
    }
    if (wcol > linew) wcol = linew;
    *blk = static_cast<line*>(salloc(row, sizeof(line)));
    bp = *blk;
    int f = 0;
    for (int i = 0; i < row; ++i, ++bp) {
        const char* s = shab[i];
        int len = static_cast<int>(std::strlen(s));
        int a = (wcol - len) / 2;
        int b = a + len;
        for (int j = 0; j < wcol;) {
            if (j < a || j >= b || *s == 0) {
                tomem(' ', static_cast<uchar>(tatr), j++);
            } else if (*s != '/') {
                tomem(static_cast<uchar>(*s++), static_cast<uchar>(tatr), j++);
            } else {
                int y = j;
                while (*s == '/' && j < wcol) {
                    tomem('.', static_cast<uchar>(vatr), j++);
                    ++s;
                }
                int16_t type = nexttype();
                // A template with more fields than announced keeps the extra ones as
                // cells only: the table has room for elem entries.
                if (f < elem)
                    (*vdef)[f] = {static_cast<int16_t>(i), static_cast<int16_t>(y),
                                  static_cast<int16_t>(j - y), type};
                ++f;
            }
        }
    }
}

int getblock(list** adr0, list** adr1, int size) {
    if (size < 1) size = 1;
    list* run = static_cast<list*>(salloc(size, sizeof(list)));
    for (int k = 0; k + 1 < size; ++k) run[k].next = &run[k + 1];
    *adr0 = run;
    *adr1 = &run[size - 1];
    return 1;
}

void writeblock(const line* blk, const vars* vdef, const char** lch, int row, int wcol, int elem,
                list* adr, int atr) {
    if (wcol > linew) wcol = linew;
    int f = 0;
    const vars* pend = elem > 0 ? &vdef[0] : nullptr;
    for (int i = 0; i < row; ++i) {
        line& out = adr[i].dat;
        const line& tpl = blk[i];
        for (int j = 0; j < wcol;) {
            if (!pend || pend->x != i || pend->y != j) {
                out[j] = tpl[j];
                ++j;
                continue;
            }
            int len = pend->len;
            if (j + len > wcol) len = wcol - j;
            int spn = 0;
            const char* val = nullptr;
            if (lch) {
                val = *lch;
                const char* e = valend(val);
                int n = static_cast<int>(e - val);
                if (pend->type == 2) limdblk = valtoi(val);
                *lch = *e == valsep ? e + 1 : e;   // never past the terminator
                // A value longer than its field (a damaged library file) shows its first
                // len characters.
                spn = n < len ? n : len;
            }
            for (int c = 0; c < len - spn; ++c) out[j + c] = {tpl[j + c].ch, static_cast<uchar>(atr)};
            for (int c = 0; c < spn; ++c) {
                int k = j + len - spn + c;
                out[k] = {static_cast<uchar>(val[c]), tpl[k].at};
            }
            j += pend->len > 0 ? pend->len : 1;
            ++f;
            pend = f < elem ? &vdef[f] : nullptr;
        }
    }
}

void clmem(list* area, int mrow) {
    // A line that starts a tracked block starts a run. The links of a run's other lines
    // are read while the run is still live; the run is released only once the walk has
    // reached the first line of the next run (or has visited mrow lines).
    list* p = area;
    int k = 0;
    while (p && k < mrow) {
        list* start = p;
        p = p->next;
        ++k;
        while (p && k < mrow && !alloc_tracked(p)) {
            p = p->next;
            ++k;
        }
        sfree(start);
    }
}

void blocks_reset() {
    bp = nullptr;
    pnt = nullptr;
    limdblk = 0;
}
