// The text stream: a read cursor over a value string, and a write stream that lays texts
// out into a growing chain of lines (column 0 and column 77 always stay blank).
#include "textmem/stream.h"

#include <climits>
#include <cstring>

#include "memory/alloc.h"

namespace {
// The stream's state is each thread's own: zok-locate's jobs write their reports at once,
// each through a stream of its own.
thread_local const char* lsvar = nullptr;   // next unread byte of the value string
thread_local list* mstrpnt = nullptr;       // the line being written, always the stream's last line
thread_local int mcurcol = 1;               // column of the next character
thread_local int mmaxrow = 0;               // lines added since moutini

// New lines are handed out from runs obtained a few at a time, each run twice as long as
// the one before (up to maxrun): a long printout costs a few allocations instead of one
// per line. A run's first line is always used first, so releasing the chain line by line
// (clmem) releases every run, the unused tail of the last one included.
constexpr int maxrun = 256;
thread_local list* spare = nullptr;
thread_local int nspare = 0;
thread_local int runlen = 0;

constexpr char sep = 1;

// A blank line in the last fill attribute, copied into every new line.
thread_local line blank;
thread_local int blankatr = -1;

void blankline(list* l, int atr) {
    if (atr != blankatr) {
        for (local1& c : blank) c = {' ', static_cast<uchar>(atr)};
        blankatr = atr;
    }
    std::memcpy(l->dat, blank, sizeof(line));
}

// The lines of a run not used when the stream closes are written blank and unlinked: the
// runs come from sallocfill, and every byte of them is written before anything reads it.
void dropspare() {
    for (int k = 0; k < nspare; ++k) {
        blankline(&spare[k], blankatr < 0 ? 0 : blankatr);
        spare[k].next = nullptr;
    }
    spare = nullptr;
    nspare = 0;
}

list* newline() {
    if (nspare == 0) {
        runlen = runlen == 0 ? 1 : runlen * 2 > maxrun ? maxrun : runlen * 2;
        spare = static_cast<list*>(sallocfill(runlen, sizeof(list)));
        nspare = runlen;
    }
    --nspare;
    return spare++;
}

// A new line after the current one, which it becomes; its cells are the caller's to fill.
list* appendline() {
    list* l = newline();
    l->next = mstrpnt->next;
    mstrpnt->next = l;
    mstrpnt = l;
    ++mmaxrow;
    return l;
}
}  // namespace

void mreadon(const char* ls) { lsvar = ls; }

char* mread() {
    if (!lsvar) return nullptr;
    std::size_t n = 0;
    while (lsvar[n] && lsvar[n] != sep) ++n;
    if (n == 0) {
        if (*lsvar == sep) ++lsvar;
        return nullptr;
    }
    char* s = static_cast<char*>(salloc(n + 1, 1));
    std::memcpy(s, lsvar, n);
    lsvar += n;
    if (*lsvar == sep) ++lsvar;   // a last value without its separator ends at the NUL
    return s;
}

int mreadend() { return !lsvar || *lsvar == 0; }

namespace {
// The number at *sp as valtoi reads it (blanks, a sign, digits, saturated at INT_MAX);
// *sp moves on to where the digits stop.
int leadint(const char** sp) {
    const char* s = *sp;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (v <= INT_MAX) v = v * 10 + (*s - '0');
    if (v > INT_MAX) v = INT_MAX;
    *sp = s;
    return static_cast<int>(neg ? -v : v);
}
}  // namespace

int mreadint() {
    if (!lsvar) return 0;
    // valtoi, and the cursor moved on from where the digits stopped: one pass over the value.
    const char* s = lsvar;
    int v = leadint(&s);
    while (*s && *s != sep) ++s;
    if (*s == sep) ++s;
    lsvar = s;
    return v;
}

int valtoi(const char* s) { return s ? leadint(&s) : 0; }

void moutini(list* adr, int atr) {
    blankline(adr, atr);
    mstrpnt = adr;
    mmaxrow = 0;
    mcurcol = 1;
    // Spare lines of a stream that was never closed are forgotten, not written: their run
    // may have gone with its chain since.
    spare = nullptr;
    nspare = 0;
    runlen = 0;
}

void moutstr(int x, int y, const char* str, int tatr, int fatr) {
    moutstrn(x, y, str, static_cast<int>(std::strlen(str)), tatr, fatr);
}

namespace {
// moutstr's layout of a text of len characters, which put writes, k characters from its
// index from on; the text's rest goes two lines further down when the line is full.
template <typename Put>
void layout(int x, int y, int len, int fatr, Put put) {
    if (!mstrpnt) return;
    if (y < 0) y = 0;
    if (y != 0) mcurcol = y;
    // The fit test looks at the current line, before the requested breaks: a text that
    // would not have fitted there costs one more line, which stays blank.
    if (mcurcol + len >= 77) {
        ++x;
        y = 0;
    }
    if (x > 0) {
        mcurcol = 1;
        for (int k = 0; k < x; ++k) blankline(appendline(), fatr);
    }
    if (y != 0) mcurcol = y;
    if (len == 0) {
        mcurcol = 1;
        return;
    }
    int from = 0;
    for (;;) {
        int n = len - from;
        if (mcurcol + n + 1 > 78) n = 77 - mcurcol;
        put(&mstrpnt->dat[mcurcol], from, n);
        mcurcol += n;
        from += n;
        if (from == len) return;
        // The rest: the column stands at 77, so the fit test adds a second break.
        for (int k = 0; k < 2; ++k) blankline(appendline(), fatr);
        mcurcol = 1;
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
    if (!mstrpnt) return;
    if (n <= 0 || mcurcol + n >= 77) {   // not the plain case: the general layout
        moutcells(1, &proto[1], n, fatr);
        return;
    }
    std::memcpy(appendline()->dat, proto, sizeof(line));
    mcurcol = 1 + n;
}

local1* moutspan(int n) {
    if (!mstrpnt || n <= 0 || mcurcol + n >= 77) return nullptr;
    local1* cell = &mstrpnt->dat[mcurcol];
    mcurcol += n;
    return cell;
}

void moutspare(list* lines, int n) {
    spare = lines;
    nspare = n;
}

void moutpark(list** area1, int* mrow) {
    if (!mstrpnt) return;
    *area1 = mstrpnt;
    *mrow += mmaxrow;
    // The stream is closed: a stray write finds no line to write into.
    mstrpnt = nullptr;
    dropspare();
}

void stream_reset() {
    lsvar = nullptr;
    mstrpnt = nullptr;
    mcurcol = 1;
    mmaxrow = 0;
    spare = nullptr;
    nspare = 0;
    runlen = 0;
}
