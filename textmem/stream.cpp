// The text stream: a write stream that lays texts out into a growing chain of lines
// (column 0 and column 77 always stay blank).
#include "textmem/stream.h"

#include <cstring>

#include "memory/alloc.h"

namespace {
// New lines are handed out from runs obtained a few at a time, each run twice as long as
// the one before (up to maxrun): a long printout costs a few allocations instead of one
// per line. A run's first line is always used first, so releasing the chain line by line
// (clmem) releases every run, the unused tail of the last one included.
constexpr int maxrun = 256;

// The stream's state is each thread's own: zok-locate's jobs lay out reports at once,
// each through a stream of its own.
struct outstream {
    list* mstrpnt = nullptr;   // the line being written, always the stream's last line
    int mcurcol = 1;           // column of the next character
    int mmaxrow = 0;           // lines added since moutini
    list* spare = nullptr;     // the unused lines of the current run ...
    int nspare = 0;            // ... and how many
    int runlen = 0;            // the current run's length
    line blank;                // a blank line in the last fill attribute, copied into every new line
    int blankatr = -1;
};
thread_local outstream os;

void blankline(list* l, int atr) {
    if (atr != os.blankatr) {
        for (local1& c : os.blank) c = {' ', static_cast<uchar>(atr)};
        os.blankatr = atr;
    }
    std::memcpy(l->dat, os.blank, sizeof(line));
}

// The lines of a run not used when the stream closes are written blank and unlinked: the
// runs come from sallocfill, and every byte of them is written before anything reads it.
void dropspare() {
    for (int k = 0; k < os.nspare; ++k) {
        blankline(&os.spare[k], os.blankatr < 0 ? 0 : os.blankatr);
        os.spare[k].next = nullptr;
    }
    os.spare = nullptr;
    os.nspare = 0;
}

list* newline() {
    if (os.nspare == 0) {
        os.runlen = os.runlen == 0 ? 1 : os.runlen * 2 > maxrun ? maxrun : os.runlen * 2;
        os.spare = static_cast<list*>(sallocfill(os.runlen, sizeof(list)));
        os.nspare = os.runlen;
    }
    --os.nspare;
    return os.spare++;
}

// A new line after the current one, which it becomes; its cells are the caller's to fill.
list* appendline() {
    list* l = newline();
    l->next = os.mstrpnt->next;
    os.mstrpnt->next = l;
    os.mstrpnt = l;
    ++os.mmaxrow;
    return l;
}
}  // namespace

void moutini(list* adr, int atr) {
    blankline(adr, atr);
    os.mstrpnt = adr;
    os.mmaxrow = 0;
    os.mcurcol = 1;
    // Spare lines of a stream that was never closed are forgotten, not written: their run
    // may have gone with its chain since.
    os.spare = nullptr;
    os.nspare = 0;
    os.runlen = 0;
}

void moutstr(int x, int y, const char* str, int tatr, int fatr) {
    moutstrn(x, y, str, static_cast<int>(std::strlen(str)), tatr, fatr);
}

namespace {
// moutstr's layout of a text of len characters, which put writes, k characters from its
// index from on; the text's rest goes two lines further down when the line is full.
template <typename Put>
void layout(int x, int y, int len, int fatr, Put put) {
    if (!os.mstrpnt) return;
    if (y < 0) y = 0;
    if (y != 0) os.mcurcol = y;
    // The fit test looks at the current line, before the requested breaks: a text that
    // would not have fitted there costs one more line, which stays blank.
    if (os.mcurcol + len >= 77) {
        ++x;
        y = 0;
    }
    if (x > 0) {
        os.mcurcol = 1;
        for (int k = 0; k < x; ++k) blankline(appendline(), fatr);
    }
    if (y != 0) os.mcurcol = y;
    if (len == 0) {
        os.mcurcol = 1;
        return;
    }
    int from = 0;
    for (;;) {
        int n = len - from;
        if (os.mcurcol + n + 1 > 78) n = 77 - os.mcurcol;
        put(&os.mstrpnt->dat[os.mcurcol], from, n);
        os.mcurcol += n;
        from += n;
        if (from == len) return;
        // The rest: the column stands at 77, so the fit test adds a second break.
        for (int k = 0; k < 2; ++k) blankline(appendline(), fatr);
        os.mcurcol = 1;
    }
}
}  // namespace

void moutstrn(int x, int y, const char* str, int len, int tatr, int fatr) {
    layout(x, y, len, fatr, [&](local1* cell, int from, int n) {
        for (int k = 0; k < n; ++k) cell[k] = {static_cast<uchar>(str[from + k]), static_cast<uchar>(tatr)};
    });
}

void moutcells(int x, const local1* cells, int len, int fatr) {
    layout(x, 0, len, fatr, [&](local1* cell, int from, int n) {
        std::memcpy(cell, cells + from, sizeof(local1) * static_cast<std::size_t>(n));
    });
}

void moutline(const line& proto, int n, int fatr) {
    if (!os.mstrpnt) return;
    if (n <= 0 || os.mcurcol + n >= 77) {   // not the plain case: the general layout
        moutcells(1, &proto[1], n, fatr);
        return;
    }
    std::memcpy(appendline()->dat, proto, sizeof(line));
    os.mcurcol = 1 + n;
}

local1* moutspan(int n) {
    if (!os.mstrpnt || n <= 0 || os.mcurcol + n >= 77) return nullptr;
    local1* cell = &os.mstrpnt->dat[os.mcurcol];
    os.mcurcol += n;
    return cell;
}

void moutspare(list* lines, int n) {
    os.spare = lines;
    os.nspare = n;
}

void moutpark(list** area1, int* mrow) {
    if (!os.mstrpnt) return;
    *area1 = os.mstrpnt;
    *mrow += os.mmaxrow;
    // The stream is closed: a stray write finds no line to write into.
    os.mstrpnt = nullptr;
    dropspare();
}

void stream_reset() { os = outstream{}; }   // the blank line too, made again at its next use
