// zok-locate's texts of the edges, made once for a run and found by an edge's address: the
// table's four fields of each, or the lines of the reports that name it (laid out by the
// stream of the results text); and the lines of a point written from them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "locate/locate.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "textmem/stream.h"

namespace {
// A whole number's text, two digits at a time from a table of a hundred pairs.
constexpr char pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* putint(char* p, long v) {
    unsigned long a = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    if (v < 0) *p++ = '-';
    char d[24];
    int k = 24;
    while (a >= 100) {
        unsigned long q = a / 100;
        k -= 2;
        std::memcpy(d + k, pairs + 2 * (a - 100 * q), 2);
        a = q;
    }
    if (a >= 10) {
        k -= 2;
        std::memcpy(d + k, pairs + 2 * a, 2);
    } else {
        d[--k] = static_cast<char>('0' + a);
    }
    std::memcpy(p, d + k, static_cast<std::size_t>(24 - k));
    return p + 24 - k;
}

// Each edge's texts, made once and found by the edge's address: its four fields of the
// table, or the lines of a report that name it as the left and as the right boundary. Open
// addressing in a table at most half full, a slot's place the high bits of the address's
// Fibonacci product; a slot holds the address and where its texts are.
struct slot {
    const list_rebro* r;
    const char* t;         // the texts, in the arena of the job that made them
    unsigned short n1, n2; // the table's fields, or the left lines; the right line
};
std::vector<slot> slots;
int slotbits = 1;
std::vector<int> slotof;             // per edge of the table's list, its slot
// Where a job keeps the texts it made: blocks that are filled and never moved.
struct arena {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t left = 0;
    char* at = nullptr;
    char* take(std::size_t n) {
        constexpr std::size_t size = 1 << 20;
        if (n > left) {
            blocks.emplace_back(new char[size]);
            at = blocks.back().get();
            left = size;
        }
        char* p = at;
        at += n;
        left -= n;
        return p;
    }
};
std::vector<arena> arenas;           // per part of the list, the texts its job made
list_rebro* const* tedge = nullptr;  // the list, and whether its texts are the table's
int tedges = 0;
bool ttsv = false;
bool withreports = false;            // out_report takes the edges' lines from the slots

// The report's head line of a point, cut where its two numbers go: phead x psep y.
std::string phead, psep;
std::string pnone1, pnone2;          // the left and right lines of a side without an edge

constexpr char none[] = "\t-\t-\t-\t-";

std::size_t place(const list_rebro* r) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(r) * 0x9E3779B97F4A7C15ull) >> (64 - slotbits));
}

const slot& slotfor(const list_rebro* r) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = place(r);
    while (slots[i].r != r) i = (i + 1) & mask;
    return slots[i];
}

// A point's number as the reports write it (coordtext's text): the points are whole
// numbers of at most 32767 in magnitude, zero written " 0".
char* putcoord(char* p, float v) {
    if (v == 0) {
        std::memcpy(p, " 0", 2);
        return p + 2;
    }
    return putint(p, static_cast<long>(v));
}

char* putedge(char* p, const list_rebro* r) {
    if (!r) {
        std::memcpy(p, none, 8);
        return p + 8;
    }
    const slot& s = slotfor(r);
    std::memcpy(p, s.t, s.n1);
    return p + s.n1;
}
}  // namespace

namespace {
// The report of (x, y) with the boundaries lt and rt laid out by the stream into
// lines[0..reportlines), the empty line first, without allocating.
void layout(list* lines, float x, float y, const list_rebro* lt, const list_rebro* rt) {
    moutini(&lines[0], 18);
    moutspare(&lines[1], reportlines - 1);
    reporttext(x, y, lt, rt);
    list* last = nullptr;
    int rows = 1;
    moutpark(&last, &rows);
}

// The lines of a report of (x, y) with the boundaries lt and rt as the stream lays them
// out, each as out_line writes it.
std::vector<std::string> reportlinesof(float x, float y, const list_rebro* lt, const list_rebro* rt) {
    list lines[reportlines] = {};
    layout(lines, x, y, lt, rt);
    std::vector<std::string> r;
    for (const list* l = &lines[0]; l; l = l->next) r.push_back(out_linetext(l));
    return r;
}

// A report's lines cut into its pieces: the left boundary's lines (the line and the blank
// one that the stream puts before the right head where it would not fit after it), and the
// right boundary's line. The stream writes the right head on a fresh line whatever the left
// line was, and the point's line never reaches the left head's column: each piece is the
// same in every report that has it.
void cut(const std::vector<std::string>& lines, std::string* left, std::string* right) {
    left->clear();
    for (std::size_t k = 2; k + 1 < lines.size(); ++k) *left += lines[k];
    *right = lines.back();
}
}  // namespace

void out_table(list_rebro* const* edge, int n, bool tsv, int parts) {
    tedge = edge;
    tedges = n;
    ttsv = tsv;
    withreports = false;
    slotbits = 1;
    while ((std::size_t{1} << slotbits) < 2 * static_cast<std::size_t>(n)) ++slotbits;
    slots.assign(std::size_t{1} << slotbits, slot{});
    slotof.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const list_rebro* r = edge[i];
        std::size_t k = place(r);
        while (slots[k].r) k = (k + 1) & (slots.size() - 1);
        slots[k].r = r;
        slotof[static_cast<std::size_t>(i)] = static_cast<int>(k);
    }
    arenas.clear();
    arenas.resize(static_cast<std::size_t>(parts));
}

void out_reports(bool reports) {
    withreports = !ttsv && reports;
    if (withreports) {
        // The point's line of a probe, whose numbers are both 1: "... 1  1".
        std::vector<std::string> probe = reportlinesof(1, 1, nullptr, nullptr);
        std::string p = probe[1];
        p.resize(p.size() - 2);   // "1\n"
        std::size_t blanks = p.size() - p.find_last_not_of(' ') - 1;
        psep = p.substr(p.size() - blanks);
        phead = p.substr(0, p.size() - blanks - 1);
        cut(probe, &pnone1, &pnone2);
    }
}

void out_texts(int part, int parts) {
    const std::size_t from = static_cast<std::size_t>(tedges) * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
    const std::size_t to = static_cast<std::size_t>(tedges) * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts);
    if (!ttsv && !withreports) return;
    arena& a = arenas[static_cast<std::size_t>(part)];
    std::string left, right;
    for (std::size_t i = from; i < to; ++i) {
        const list_rebro* r = tedge[i];
        slot& s = slots[static_cast<std::size_t>(slotof[i])];
        if (ttsv) {
            char t[64];
            char* p = t;
            for (float f : {r->a->x, r->a->y, r->b->x, r->b->y}) {
                *p++ = '\t';
                p = putint(p, static_cast<long>(f));
            }
            s.n1 = static_cast<unsigned short>(p - t);
            s.t = static_cast<const char*>(std::memcpy(a.take(s.n1), t, s.n1));
            continue;
        }
        cut(reportlinesof(1, 1, r, r), &left, &right);
        char* p = a.take(left.size() + right.size());
        std::memcpy(p, left.data(), left.size());
        std::memcpy(p + left.size(), right.data(), right.size());
        s.t = p;
        s.n1 = static_cast<unsigned short>(left.size());
        s.n2 = static_cast<unsigned short>(right.size());
    }
}
// A point's report lines (with the empty line before them) into lines[0..reportlines), which
// the stream takes instead of allocating: the empty line, the three lines, and a blank
// line before a line whose head would not have fitted after the long line above it.
void out_report(list* lines, float x, float y, const list_rebro* lt, const list_rebro* rt) {
    if (withreports) {
        // The empty line, the point's line with its numbers, and each side's lines as the
        // stream laid them out once for the edge.
        const slot* l = lt ? &slotfor(lt) : nullptr;
        const slot* r = rt ? &slotfor(rt) : nullptr;
        const std::size_t nl = l ? l->n1 : pnone1.size(), nr = r ? r->n2 : pnone2.size();
        char* p = out_room(1 + phead.size() + psep.size() + 2 * 24 + 1 + nl + nr);
        char* s = p;
        *p++ = '\n';
        std::memcpy(p, phead.data(), phead.size());
        p += phead.size();
        p = putcoord(p, x);
        std::memcpy(p, psep.data(), psep.size());
        p += psep.size();
        p = putcoord(p, y);
        *p++ = '\n';
        std::memcpy(p, l ? l->t : pnone1.data(), nl);
        p += nl;
        std::memcpy(p, r ? r->t + r->n1 : pnone2.data(), nr);
        p += nr;
        out_took(static_cast<std::size_t>(p - s));
        return;
    }
    lines[0].next = nullptr;
    layout(lines, x, y, lt, rt);
    for (const list* l = &lines[0]; l; l = l->next) out_line(l);
}
void out_ahead(const list_rebro* lt, const list_rebro* rt) {
    for (const list_rebro* r : {lt, rt})
        if (r) __builtin_prefetch(&slots[place(r)]);
}

void out_ahead2(const list_rebro* lt, const list_rebro* rt) {
    for (const list_rebro* r : {lt, rt})
        if (r) {
            const slot& s = slotfor(r);
            for (std::size_t k = 0; k < std::size_t{s.n1} + s.n2; k += 64) __builtin_prefetch(s.t + k);
        }
}

bool out_tablemade() { return withreports; }

void out_tsv(int x, int y, const list_rebro* lt, const list_rebro* rt) {
    char* p = out_room(2 * 32 + 32);
    char* s = p;
    p = putint(p, x);
    *p++ = '\t';
    p = putint(p, y);
    p = putedge(p, lt);
    p = putedge(p, rt);
    *p++ = '\n';
    out_took(static_cast<std::size_t>(p - s));
}
