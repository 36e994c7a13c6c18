// String builders: each result is new tracked memory of exactly its length plus one.
#include "console/strings.h"

#include <cstring>

#include "memory/alloc.h"

const char* flname = "d_s_2";

char* makestr(const char* a, const char* b) {
    std::size_t la = std::strlen(a), lb = std::strlen(b);
    char* s = static_cast<char*>(salloc(la + lb + 1, 1));
    std::memcpy(s, a, la);
    std::memcpy(s + la, b, lb);
    return s;
}

char* makeitoa(int i) {
    if (i < 0) i = 0;   // callers pass non-negative values; never write a sign
    int digits = 1;
    for (int v = i; v >= 10; v /= 10) ++digits;
    char* s = static_cast<char*>(salloc(digits + 1, 1));
    for (int k = digits - 1; k >= 0; --k, i /= 10) s[k] = static_cast<char>('0' + i % 10);
    return s;
}

char* makefln(int i) {
    char* base = makestr(flname, ".d");
    char* num = makeitoa(i);
    char* s = makestr(base, num);
    sfree(base);
    sfree(num);
    return s;
}

char* makenote(int i, const char* note) {
    char* num = makeitoa(i);
    char* a = makestr(num, " ");
    char* b = makestr(a, note);
    char* s = makestr(b, "\n");
    sfree(num);
    sfree(a);
    sfree(b);
    return s;
}
