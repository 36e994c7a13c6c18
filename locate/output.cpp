// zok-locate's output: one buffer in front of stdout, lines of the results text converted
// from code page 866 to the locale's encoding by a table made once, the tab-separated form.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "locate/locate.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/language.h"
#include "geometry/geometry.h"

namespace {
constexpr std::size_t bufsize = 1 << 20;
char buf[bufsize];
std::size_t used = 0;
bool failed = false;

void drain() {
    if (used && !failed && std::fwrite(buf, 1, used, stdout) != used) failed = true;
    used = 0;
}

// Each CP866 byte in the locale's encoding, through the platform's conversion; a character
// the encoding cannot spell becomes "?".
struct encoding {
    char b[256][4];
    unsigned char n[256];
    bool made = false;
};
encoding enc;

void makeenc() {
    for (int c = 0; c < 256; ++c) {
        char in[2] = {static_cast<char>(c), 0};
        char out[8];
        if (c > 0 && c < 0x80)   // ASCII stays as it is in every encoding
            std::strcpy(out, in);
        else if (c == 0 || name_to_locale(in, out, sizeof out) != 0 || std::strlen(out) > 4)
            std::strcpy(out, c == 0 ? " " : "?");
        enc.n[c] = static_cast<unsigned char>(std::strlen(out));
        std::memcpy(enc.b[c], out, enc.n[c]);
    }
    enc.made = true;
}

// The results text's words where the locale cannot spell Russian: each phrase by its
// English one, the heads of the report's lines kept as long as they are, so that a report
// keeps its layout.
struct phrase {
    const char* ru;
    const char* en;
};
const phrase english[] = {
    {"Предобработка : Дерево поиска построено"_cp, "Preprocessing : the search tree is built"},
    {"Локализация точки"_cp, "Location of point"},
    {"Левая  граница ->"_cp, "Left  boundary ->"},
    {"Правая граница ->"_cp, "Right boundary ->"},
    {"отсутствует..."_cp, "none..."},
    {"Левое поддерево :"_cp, "Left subtree :"},
    {"Правое поддерево :"_cp, "Right subtree :"},
    {"Медиана :"_cp, "Median :"},
    {"Ребро :"_cp, "Edge :"},
    {"пусто..."_cp, "empty..."},
};
int inenglish = -1;   // -1: not decided yet

std::string toenglish(std::string t) {
    for (const phrase& p : english)
        for (std::size_t at = t.find(p.ru); at != std::string::npos; at = t.find(p.ru, at))
            t.replace(at, std::strlen(p.ru), p.en);
    return t;
}

char* room(std::size_t n) {
    if (used + n > bufsize) drain();
    return buf + used;
}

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

// Each edge's four fields of the table as one slot, made once and found by the edge's
// address: a side of a line is then one look-up and one copy from one cache line. Open
// addressing in a table at most half full, a slot's place the high bits of the address's
// Fibonacci product; a slot holds the address, the text and, in its last byte, its length.
struct alignas(64) slot {
    const list_rebro* r;
    char t[55];
    unsigned char n;
};
static_assert(sizeof(slot) == 64);
std::vector<slot> slots;
int slotbits = 1;
constexpr char none[] = "\t-\t-\t-\t-";

std::size_t place(const list_rebro* r) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(r) * 0x9E3779B97F4A7C15ull) >> (64 - slotbits));
}

char* putedge(char* p, const list_rebro* r) {
    if (!r) {
        std::memcpy(p, none, 8);
        return p + 8;
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t i = place(r);
    while (slots[i].r != r) i = (i + 1) & mask;
    std::memcpy(p, slots[i].t, sizeof slots[i].t);
    return p + slots[i].n;
}
}  // namespace

void out_bytes(const char* s, std::size_t n) {
    if (n > bufsize) {
        drain();
        if (!failed && std::fwrite(s, 1, n, stdout) != n) failed = true;
        return;
    }
    std::memcpy(room(n), s, n);
    used += n;
}

void out_line(const list* l) {
    if (!enc.made) makeenc();
    int n = 78;
    while (n > 0 && l->dat[n - 1].ch == ' ') --n;
    if (inenglish < 0) inenglish = lang_russian() ? 0 : 1;
    if (inenglish) {
        std::string t;
        for (int k = 0; k < n; ++k) t += static_cast<char>(l->dat[k].ch);
        t = tolocale(toenglish(t)) + "\n";
        out_bytes(t.data(), t.size());
        return;
    }
    char* p = room(4 * 78 + 1);
    static_assert(sizeof(local1) == 2);
    // Every byte through the table, ASCII too (itself there): no test to guess wrong.
    auto one = [&](unsigned c) {
        std::memcpy(p, enc.b[c], 4);
        p += enc.n[c];
    };
    int k = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Four cells at a time: where all four hold ASCII, which every encoding keeps as it is,
    // their bytes go out without a test each.
    for (; k + 4 <= n; k += 4) {
        std::uint64_t w;
        std::memcpy(&w, &l->dat[k], 8);
        const std::uint64_t ch = w & 0x00FF00FF00FF00FFull;
        if (((ch | (ch - 0x0001000100010001ull)) & 0x0080008000800080ull) == 0) {
            p[0] = static_cast<char>(ch);
            p[1] = static_cast<char>(ch >> 16);
            p[2] = static_cast<char>(ch >> 32);
            p[3] = static_cast<char>(ch >> 48);
            p += 4;
        } else {
            for (int j = 0; j < 4; ++j) one(l->dat[k + j].ch);
        }
    }
#endif
    for (; k < n; ++k) one(l->dat[k].ch);
    *p++ = '\n';
    used = static_cast<std::size_t>(p - buf);
}

void out_edges(list_rebro* const* edge, int n) {
    slotbits = 1;
    while ((std::size_t{1} << slotbits) < 2 * static_cast<std::size_t>(n)) ++slotbits;
    slots.assign(std::size_t{1} << slotbits, slot{});
    for (int i = 0; i < n; ++i) {
        const list_rebro* r = edge[i];
        std::size_t k = place(r);
        while (slots[k].r) k = (k + 1) & (slots.size() - 1);
        slot& s = slots[k];
        s.r = r;
        char* p = s.t;
        for (float f : {r->a->x, r->a->y, r->b->x, r->b->y}) {
            *p++ = '\t';
            p = putint(p, static_cast<long>(f));
        }
        s.n = static_cast<unsigned char>(p - s.t);
    }
}

void out_ahead(const list_rebro* lt, const list_rebro* rt) {
    for (const list_rebro* r : {lt, rt})
        if (r) __builtin_prefetch(&slots[place(r)]);
}

void out_tsv(int x, int y, const list_rebro* lt, const list_rebro* rt) {
    char* p = room(2 * sizeof(slot) + 32);
    char* s = p;
    p = putint(p, x);
    *p++ = '\t';
    p = putint(p, y);
    p = putedge(p, lt);
    p = putedge(p, rt);
    *p++ = '\n';
    used += static_cast<std::size_t>(p - s);
}

bool out_flush() {
    drain();
    if (!failed && std::fflush(stdout) != 0) failed = true;
    return !failed;
}

std::string tolocale(const std::string& cp) {
    if (!enc.made) makeenc();
    std::string r;
    for (unsigned char c : cp) r.append(enc.b[c], enc.n[c]);
    return r;
}

std::string tr(const char* ru, const char* en) { return lang_text(ru, en); }

void say(const std::string& text) {
    std::string s = text + "\n";
    std::fwrite(s.data(), 1, s.size(), stderr);
}
