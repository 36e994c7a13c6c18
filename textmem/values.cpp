// The value string's reader and writer. A value's number is read with std::from_chars
// after the blanks and the sign, and written with std::to_chars straight into the string.
#include "textmem/values.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

namespace {
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number at *sp as valtoi reads it; *sp moves on to where the digits stop.
int leadint(const char** sp) {
    const char* s = *sp;
    while (blank(*s)) ++s;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    // from_chars stops at the first byte that is no digit, and the NUL is none; it takes no
    // sign of its own here, the sign having gone already.
    const char* e = s;
    while (*e >= '0' && *e <= '9') ++e;
    unsigned long long v = 0;
    if (std::from_chars(s, e, v).ec != std::errc{} || v > INT_MAX) v = e == s ? 0 : INT_MAX;
    *sp = e;
    int i = static_cast<int>(v);
    return neg ? -i : i;
}
}  // namespace

int valtoi(const char* s) { return s ? leadint(&s) : 0; }

const char* valend(const char* p) {
    while (*p && *p != valsep) ++p;
    return p;
}

int valnext(const char** p) {
    const char* s = *p;
    int v = leadint(&s);
    s = valend(s);
    *p = *s == valsep ? s + 1 : s;
    return v;
}

std::vector<int> valedges(const char* values) {
    std::vector<int> v;
    if (!values) return v;
    const char* p = values;
    int cnt = valnext(&p);
    // A value takes a byte at least, so the string's length bounds what the count may claim.
    if (cnt > 0) v.reserve(std::min(static_cast<std::size_t>(cnt) * 4, std::strlen(p)));
    for (int i = 0; i < cnt && *p; ++i) {
        int e[4];
        int k = 0;
        for (; k < 4 && *p; ++k) e[k] = valnext(&p);
        if (k < 4) break;
        v.insert(v.end(), e, e + 4);
    }
    return v;
}

std::string valstring(long count, const std::vector<int>& v) {
    // Eleven bytes hold any int with its sign, one more its separator; the count's long
    // twenty and one.
    std::string s(v.size() * 12 + 21, '\0');
    char* at = s.data();
    char* end = s.data() + s.size();
    at = std::to_chars(at, end, count).ptr;
    *at++ = valsep;
    for (int x : v) {
        at = std::to_chars(at, end, x).ptr;
        *at++ = valsep;
    }
    s.resize(static_cast<std::size_t>(at - s.data()));
    return s;
}
