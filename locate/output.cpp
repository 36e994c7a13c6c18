// zok-locate's output: one buffer in front of stdout, lines of the results text converted
// from code page 866 to the locale's encoding by a table made once, the tab-separated form.
#include <cerrno>
#include <cstring>

#include "locate/locate.h"
#include "platform/files.h"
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
        if (c == 0 || name_to_locale(in, out, sizeof out) != 0 || std::strlen(out) > 4)
            std::strcpy(out, c == 0 ? " " : "?");
        enc.n[c] = static_cast<unsigned char>(std::strlen(out));
        std::memcpy(enc.b[c], out, enc.n[c]);
    }
    enc.made = true;
}

char* room(std::size_t n) {
    if (used + n > bufsize) drain();
    return buf + used;
}

// The texts of -32767..32767, the range of every coordinate, made once: a number is then
// one copy of eight bytes.
struct numbers {
    char t[65535][8];
    unsigned char n[65535];
    numbers() {
        for (int v = -32767; v <= 32767; ++v) {
            char* p = t[v + 32767];
            int a = v < 0 ? -v : v, k = 0;
            char d[8];
            do {
                d[k++] = static_cast<char>('0' + a % 10);
                a /= 10;
            } while (a > 0);
            int m = 0;
            if (v < 0) p[m++] = '-';
            while (k > 0) p[m++] = d[--k];
            n[v + 32767] = static_cast<unsigned char>(m);
        }
    }
};
const numbers nums;

char* putint(char* p, int v) {
    if (v >= -32767 && v <= 32767) {
        std::memcpy(p, nums.t[v + 32767], 8);
        return p + nums.n[v + 32767];
    }
    std::string s = std::to_string(v);
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

char* putedge(char* p, const list_rebro* r) {
    if (!r) {
        std::memcpy(p, "\t-\t-\t-\t-", 8);
        return p + 8;
    }
    const float v[4] = {r->a->x, r->a->y, r->b->x, r->b->y};
    for (float f : v) {
        *p++ = '\t';
        p = putint(p, static_cast<int>(f));
    }
    return p;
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
    char* p = room(4 * 78 + 1);
    for (int k = 0; k < n; ++k) {
        unsigned c = l->dat[k].ch;
        if (c < 0x80 && c != 0) {
            *p++ = static_cast<char>(c);
        } else {
            std::memcpy(p, enc.b[c], 4);
            p += enc.n[c];
        }
    }
    *p++ = '\n';
    used = static_cast<std::size_t>(p - buf);
}

void out_tsv(int x, int y, const list_rebro* lt, const list_rebro* rt) {
    char* p = room(128);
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

void say(const std::string& cp) {
    std::string s = tolocale(cp) + "\n";
    std::fwrite(s.data(), 1, s.size(), stderr);
}
