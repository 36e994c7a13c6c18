// The reader of plain edge files and point files: one pass over the bytes, values straight
// into one flat array, and the reasons of its refusals in Russian and in English.
#include "input/edgefile.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "input/wholefile.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/language.h"

namespace {
// A cursor over the buffer that moves only forward. The line number starts at 1 and goes up
// together with p whenever quickline or skipline passes a line, so it always names the line p
// stands in.
struct lexer {
    const char* p;
    const char* end;
    long line;
    const char* first;   // the first value of the line as written, for the count's reason
    const char* firstend;
};

bool blank(char c) { return c == ' ' || c == '\t'; }

// The cast matters where char is signed: a byte of 0x80 or more would be negative there and count
// as below a space. A tab is a control byte by this test too, so readline skips blanks before it
// asks.
bool control(char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7f; }

// Where a value ends: a separator, a comment, a line end, a control byte (refused next)
// or the end of the bytes.
bool stops(const lexer& lx, const char* q) {
    if (q == lx.end) return true;
    char c = *q;
    return blank(c) || c == ',' || c == '#' || control(c);
}

// A CR belongs to the line end only right before the LF (or at the very end).
bool lineend(const lexer& lx) {
    // The end of the bytes counts as a line end, so a last line without an LF reads like the
    // others. A CR in the middle of a line does not, and readline then refuses it as a stray byte.
    if (lx.p == lx.end || *lx.p == '\n') return true;
    return *lx.p == '\r' && (lx.p + 1 == lx.end || lx.p[1] == '\n');
}

void skipline(lexer* lx) {
    const void* nl = std::memchr(lx->p, '\n', static_cast<std::size_t>(lx->end - lx->p));
    lx->p = nl ? static_cast<const char*>(nl) + 1 : lx->end;
    ++lx->line;
}

// Sets just the three fields common to every fault. The caller adds got, want, text or sys
// afterwards, and what got and want mean depends on the kind; edgewhy reads them back by the same
// convention.
void fail(edgefault* f, edgewhat w, long line, int field) {
    f->what = w;
    f->line = line;
    f->field = field;
}

// The text stays empty when the value does not fit with its terminator or holds a byte outside
// printable ASCII; quoted then leaves it out of the message.
void keeptext(edgefault* f, const char* a, const char* b) {
    f->text[0] = 0;
    if (b - a >= static_cast<long>(sizeof f->text)) return;
    for (const char* c = a; c < b; ++c)
        if (*c < ' ' || *c > '~') return;
    std::memcpy(f->text, a, static_cast<std::size_t>(b - a));
    f->text[b - a] = 0;
}

// A whole number: optional sign, then digits only. Saturates far past any limit. The loop
// by hand: std::from_chars into an unsigned long long measured some 4 % slower here.
bool number(const char* a, const char* b, long long* v) {
    // The sign is stepped over inside the condition, so a lone "-" or "+" leaves no bytes and the
    // next test refuses it.
    bool neg = a < b && (*a == '-' || *a == '+') ? *a++ == '-' : false;
    if (a == b) return false;
    long long x = 0;
    for (; a < b; ++a) {
        if (*a < '0' || *a > '9') return false;
        // Once x reaches 2^50 further digits are dropped, which keeps it below about 1.2e16 and
        // clear of overflow. The loop still runs to the end, so a letter after twenty digits makes
        // the value no number.
        if (x < (1LL << 50)) x = x * 10 + (*a - '0');
    }
    *v = neg ? -x : x;
    return true;
}

// The usual line, taken at once: per numbers an unsigned int holds, each but the first
// after blanks, then the line end. False, with nothing read, for any other line, which
// readline then reads (and refuses where it must) the general way.
bool quickline(lexer* lx, long long* vals, int per) {
    const char* q = lx->p;
    const char* end = lx->end;
    for (int k = 0; k < per; ++k) {
        if (k > 0) {
            if (q == end || !blank(*q)) return false;
            while (q < end && blank(*q)) ++q;
        }
        // from_chars reads no sign into an unsigned: the minus is taken first, and a plus
        // is left to the general way.
        bool neg = q < end && *q == '-';
        q += neg;
        unsigned x = 0;
        auto r = std::from_chars(q, end, x);
        if (r.ec != std::errc{}) return false;
        q = r.ptr;
        if (q < end && !blank(*q) && *q != '\n' && *q != '\r') return false;
        vals[k] = neg ? -static_cast<long long>(x) : x;
    }
    while (q < end && blank(*q)) ++q;
    if (q < end && *q == '\r') ++q;
    if (q < end && *q != '\n') return false;
    lx->p = q < end ? q + 1 : q;
    ++lx->line;
    return true;
}

// Reads the values of one line, at most `room` of them into vals; *got counts them all.
// False with the fault set on a value that is no number or is empty, or a stray byte.
bool readline(lexer* lx, long long* vals, int room, int* got, edgefault* f) {
    *got = 0;
    // Set by a comma and cleared by the next value. "1,,2" fails at the second comma as field 2,
    // ",1" at once as field 1, and "1," at the line end as field 2.
    bool want = false;   // a comma was passed: a value must follow before the line ends
    for (;;) {
        while (lx->p < lx->end && blank(*lx->p)) ++lx->p;
        // Tested before the control bytes, because the CR and LF of a line end are control bytes
        // themselves. A comment may follow values: "1 2 3 4 # a" gives four, while a line of
        // comment alone gives none.
        if (lineend(*lx) || *lx->p == '#') {
            if (want) return fail(f, ef_empty, lx->line, *got + 1), false;
            skipline(lx);
            return true;
        }
        char c = *lx->p;
        if (c == ',') {
            if (*got == 0 || want) return fail(f, ef_empty, lx->line, *got + 1), false;
            want = true;
            ++lx->p;
            continue;
        }
        if (control(c)) {
            fail(f, ef_char, lx->line, *got + 1);
            f->got = static_cast<unsigned char>(c);
            return false;
        }
        // The byte here is no blank, comma, comment sign or control byte, so the value has at
        // least one byte and the loop advances.
        const char* a = lx->p;
        while (!stops(*lx, lx->p)) ++lx->p;
        long long v = 0;
        if (!number(a, lx->p, &v)) {
            fail(f, ef_number, lx->line, *got + 1);
            keeptext(f, a, lx->p);
            return false;
        }
        if (*got == 0) lx->first = a, lx->firstend = lx->p;
        // Values past the room are checked and counted but not stored, so five numbers where four
        // belong are reported as five.
        if (*got < room) vals[*got] = v;
        ++*got;
        want = false;
    }
}

// Takes the bytes line by line, with per values to a record, and stops at the first fault. Values
// kept before a fault stay in out->v, so the result counts only when this returns true.
bool parse(const char* buf, std::size_t n, const edgelimits& lim, int per, edgeread* out) {
    out->v.clear();
    out->count = 0;
    out->countline = false;
    out->fault = edgefault{};
    edgefault* f = &out->fault;
    lexer lx{buf, buf + n, 1, buf, buf};
    if (n >= 3 && std::memcmp(buf, "\xEF\xBB\xBF", 3) == 0) lx.p += 3;

    // The number of LFs plus one is an upper bound on the records, so one reservation of at most
    // maxcount records is enough and push_back need not reallocate.
    long lines = 1;
    for (const char* q = lx.p; (q = static_cast<const char*>(std::memchr(q, '\n', lx.end - q)));
         ++q)
        ++lines;
    long room = lines < lim.maxcount ? lines : lim.maxcount;
    out->v.reserve(static_cast<std::size_t>(room) * per);

    long declared = -1, countat = 0;
    long long vals[4];
    while (lx.p < lx.end) {
        // Taken before reading, since both readers leave lx.line on the following line.
        long at = lx.line;
        int got = 0;
        if (quickline(&lx, vals, per))
            got = per;
        else if (!readline(&lx, vals, per, &got, f))
            return false;
        if (got == 0) continue;
        // A single number is a count only in an edge file, before any edge and only once;
        // elsewhere it falls through to the wrong number of fields. quickline cannot deliver one
        // value when per is 4, so readline has run and lx.first is set for the message.
        if (got == 1 && per == 4 && declared < 0 && out->count == 0) {
            if (vals[0] < lim.mincount || vals[0] > lim.maxcount) {
                fail(f, ef_countrange, at, 1);
                keeptext(f, lx.first, lx.firstend);
                return false;
            }
            declared = static_cast<long>(vals[0]);
            countat = at;
            out->countline = true;
            continue;
        }
        if (got != per) {
            fail(f, ef_fields, at, 0);
            f->got = got;
            f->want = per;
            return false;
        }
        for (int k = 0; k < per; ++k)
            if (vals[k] < lim.lo || vals[k] > lim.hi) {
                fail(f, ef_range, at, k + 1);
                std::string t = std::to_string(vals[k]);
                // The text is made from the parsed value because quickline records no positions;
                // "007" would be shown as 7.
                keeptext(f, t.data(), t.data() + t.size());
                return false;
            }
        // With 2 declared, the third edge is refused before it is stored. Here got carries the
        // line of the count, not a quantity.
        if (declared >= 0 && out->count == declared) {
            fail(f, ef_more, at, 0);
            f->want = declared;
            f->got = countat;
            return false;
        }
        // Reached only without a count line: a declared count is at most maxcount, so the test
        // above would fire first.
        if (out->count == lim.maxcount) {
            fail(f, ef_toomany, at, 0);
            f->want = lim.maxcount;
            return false;
        }
        for (int k = 0; k < per; ++k) out->v.push_back(static_cast<int>(vals[k]));
        ++out->count;
    }
    // Known only at the end of the bytes, so the fault points back to the line of the count.
    if (declared >= 0 && out->count < declared) {
        fail(f, ef_fewer, countat, 0);
        f->want = declared;
        f->got = out->count;
        return false;
    }
    if (out->count < lim.mincount) {
        fail(f, ef_none, 0, 0);
        f->got = out->count;
        f->want = lim.mincount;
        return false;
    }
    return true;
}

std::string num(long long v) { return std::to_string(v); }

std::string quoted(const edgefault& f) {
    return f.text[0] ? std::string(" \"") + f.text + "\"" : std::string();
}
}  // namespace

bool parse_edges(const char* buf, std::size_t n, const edgelimits& lim, edgeread* out) {
    return parse(buf, n, lim, 4, out);
}

bool parse_points(const char* buf, std::size_t n, const edgelimits& lim, edgeread* out) {
    return parse(buf, n, lim, 2, out);
}

bool read_edges(const char* name, std::size_t cap, const edgelimits& lim, edgeread* out) {
    out->v.clear();
    out->count = 0;
    out->fault = edgefault{};
    long got = 0;
    int err = 0;
    char* buf = readall(name, cap, &got, &err);
    if (!buf) {
        fail(&out->fault, ef_file, 0, 0);
        out->fault.sys = got == -1 ? EFBIG : err;
        return false;
    }
    bool ok = parse(buf, static_cast<std::size_t>(got), lim, 4, out);
    sfree(buf);
    return ok;
}

std::string edgewhy(const edgefault& f, const edgelimits& lim, bool ru, bool points) {
    std::string range = num(lim.lo) + ".." + num(lim.hi);
    std::string counts = lim.maxcount >= (1L << 40)
                             ? (ru ? "не меньше "_cp : "at least ") + num(lim.mincount)
                             : num(lim.mincount) + ".." + num(lim.maxcount);
    std::string value = (ru ? "значение "_cp : "value ") + num(f.field) + quoted(f) + ": ";
    const char* things = ru ? (points ? "точек"_cp : "рёбер"_cp) : (points ? "points" : "edges");
    switch (f.what) {
    case ef_ok:
        return {};
    case ef_file:
        if (f.sys == ENOENT) return ru ? "файл не найден"_cp : "no such file";
        if (f.sys == EACCES || f.sys == EPERM) return ru ? "нет доступа к файлу"_cp : "permission denied";
        if (f.sys == EISDIR || f.sys == EINVAL) return ru ? "это не обычный файл"_cp : "not a regular file";
        if (f.sys == EFBIG || f.sys == ELOOP) return sysreason(f.sys, ru);
        return (ru ? "ошибка чтения файла: "_cp : "cannot read the file: ") + sysreason(f.sys, ru);
    case ef_char: {
        static const char hex[] = "0123456789ABCDEF";
        std::string code = {'0', 'x', hex[(f.got >> 4) & 15], hex[f.got & 15]};
        return (ru ? "недопустимый символ "_cp : "unexpected character ") + code;
    }
    case ef_number:
    case ef_range:
        return value + (ru ? "нужно целое число "_cp : "expected a whole number ") + range;
    case ef_empty:
        return value + (ru ? "пусто (лишняя запятая)"_cp : "empty (a stray comma)");
    case ef_fields:
        return ru ? (points ? "в строке нужно 2 числа (x y), а их "_cp
                            : "в строке нужно 4 числа (x1 y1 x2 y2), а их "_cp) +
                        num(f.got)
                  : (points ? "expected 2 numbers (x y), found "
                            : "expected 4 numbers (x1 y1 x2 y2), found ") +
                        num(f.got);
    case ef_countrange:
        return (ru ? "число рёбер"_cp : "edge count") + quoted(f) +
               (ru ? ": нужно "_cp : ": expected ") + counts;
    case ef_toomany:
        return ru ? things + (" больше "_cp + num(f.want))
                  : std::string("more than ") + num(f.want) + " " + things;
    case ef_fewer:
        return ru ? "рёбер объявлено "_cp + num(f.want) + ", а в файле "_cp + num(f.got)
                  : "edges: " + num(f.want) + " announced, " + num(f.got) + " in the file";
    case ef_more:
        return ru ? "рёбер больше объявленных "_cp + num(f.want) + " (строка "_cp + num(f.got) + ")"
                  : "more edges than the " + num(f.want) + " announced on line " + num(f.got);
    case ef_none:
        return ru ? "в файле нет "_cp + std::string(things) : std::string("no ") + things + " in the file";
    }
    return {};
}
