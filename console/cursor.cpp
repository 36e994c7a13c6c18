// Line-window cursor movement: moves a line cursor through a chain of lines and keeps the
// window in step, scrolling for short moves past an edge and repainting for long ones.
#include "console/cursor.h"

#include "console/video.h"

namespace {
list* nth(list* mem, int k) {
    while (k-- > 0) mem = mem->next;
    return mem;
}
}  // namespace

void curup(int i, int x1, int y1, int wc, int wr, list* mem, int* l1, int* vr, int* dr, int atr) {
    if (i <= 0) return;
    if (*dr < i) i = *dr;
    if (*vr >= i) {
        *vr -= i;
        *dr -= i;
        return;
    }
    int a = i - *vr;
    *dr -= i;
    *l1 -= a;
    *vr = 0;
    list* top = nth(mem, *l1);
    // Fewer than half the rows new: moving the rest costs less than painting them all.
    if (2 * a < wr) {
        scroll(x1, y1, x1 + wr - 1, y1 + wc - 1, a, 1, atr);
        outwin(x1, y1, a, wc, top);
    } else {
        outwin(x1, y1, wr, wc, top);
    }
}

void curdn(int i, int x1, int y1, int wc, int wr, int maxr, list* mem, int* l1, int* vr, int* dr,
           int atr) {
    if (*dr + i + 1 > maxr) i = maxr - *dr - 1;
    if (i <= 0) return;
    if (*vr + i < wr) {
        *vr += i;
        *dr += i;
        return;
    }
    int a = i + *vr - wr + 1;
    *dr += i;
    *vr = wr - 1;
    *l1 += a;
    int row = x1, n = wr;
    if (2 * a < wr) {
        scroll(x1, y1, x1 + wr - 1, y1 + wc - 1, a, 0, atr);
        row = x1 + wr - a;
        n = a;
    }
    outwin(row, y1, n, wc, nth(mem, *dr - n + 1));
}
