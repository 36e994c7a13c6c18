// Whether a data file's bytes are the value string of a complete form: the check every
// set passes before it is loaded.
#include "input/dataform.h"

#include <cstring>

#include "input/user.h"

namespace {
// The field that value number f of a value string fills.
const vars& fieldof(int f, int statf) {
    return f < statf ? dstatvars[f] : ddynvars[(f - statf) % ddynelem];
}

bool fits_type(int type, unsigned char c) {
    if (type >= 1 && type <= 3) return c >= '0' && c <= '9';
    return c > ' ';
}

}  // namespace

int fitsform(const char* buf, long n) {
    long end = n;
    if (end > 0 && buf[end - 1] == '\n') --end;
    if (end == 0 || buf[end - 1] != '\x01') return 0;
    int num = 0;
    for (long k = 0; k < end; ++k)
        if (buf[k] == '\x01') ++num;
    int statf = dstatrow > 0 ? dstatelem : 0;
    int groups = 0;
    if (ddynelem > 0 && ddynrow > 0) {
        if (num < statf || (num - statf) % ddynelem != 0) return 0;
        groups = (num - statf) / ddynelem;
    } else if (num != statf) {
        return 0;
    }
    const char* v = buf;
    for (int f = 0; f < num; ++f) {
        const char* e = static_cast<const char*>(std::memchr(v, '\x01', buf + end - v));
        const vars& fd = fieldof(f, statf);
        if (e - v > fd.len) return 0;
        for (const char* c = v; c < e; ++c)
            if (!fits_type(fd.type, static_cast<unsigned char>(*c))) return 0;
        if (fd.type == 2 && f < statf) {
            long count = 0;
            for (const char* c = v; c < e; ++c) count = count * 10 + (*c - '0');
            if (count != groups) return 0;
        }
        v = e + 1;
    }
    return num;
}

long valueint(const char* a, const char* b) {
    while (a < b && *a == ' ') ++a;
    bool neg = false;
    if (a < b && (*a == '-' || *a == '+')) neg = *a++ == '-';
    long v = 0;
    for (; a < b && *a >= '0' && *a <= '9'; ++a)
        if (v < 1000000) v = v * 10 + (*a - '0');
    return neg ? -v : v;
}
