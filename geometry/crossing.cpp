// The check that the input is a planar straight-line graph: the edges as the graph keeps
// them, the order sweep's exact test over them, and the meeting point and its message.
#include "geometry/crossing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "platform/cp866.h"
#include "geometry/order.h"
#include "textmem/values.h"

namespace {
using i64 = long long;

struct kept {
    std::vector<int> v;      // lower end first, four per edge
    std::vector<long> num;   // the input number of each
};

// The edges as the graph keeps them: horizontal ones dropped, each turned lower end first,
// a repeat dropped in favour of its first entry.
bool keep(const int* v, long n, kept* k) {
    std::vector<long> order;
    order.reserve(static_cast<std::size_t>(n));
    std::vector<int> norm(4 * static_cast<std::size_t>(n));
    for (long e = 0; e < n; ++e) {
        const int* c = v + 4 * e;
        for (int j = 0; j < 4; ++j)
            if (std::abs(c[j]) > 32767) return false;
        if (c[1] == c[3]) continue;
        int* o = norm.data() + 4 * e;
        bool up = c[1] < c[3];
        o[0] = up ? c[0] : c[2];
        o[1] = up ? c[1] : c[3];
        o[2] = up ? c[2] : c[0];
        o[3] = up ? c[3] : c[1];
        order.push_back(e);
    }
    auto same = [&](long a, long b) {
        return std::equal(norm.begin() + 4 * a, norm.begin() + 4 * a + 4, norm.begin() + 4 * b);
    };
    std::sort(order.begin(), order.end(), [&](long a, long b) {
        auto pa = norm.begin() + 4 * a, pb = norm.begin() + 4 * b;
        if (std::equal(pa, pa + 4, pb)) return a < b;
        return std::lexicographical_compare(pa, pa + 4, pb, pb + 4);
    });
    std::vector<long> first;
    first.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (i == 0 || !same(order[i - 1], order[i])) first.push_back(order[i]);
    std::sort(first.begin(), first.end());
    for (long e : first) {
        k->v.insert(k->v.end(), norm.begin() + 4 * e, norm.begin() + 4 * e + 4);
        k->num.push_back(e + 1);
    }
    return true;
}

i64 cross(i64 ax, i64 ay, i64 bx, i64 by) { return ax * by - ay * bx; }

bool at(const meeting& m, i64 x, i64 y) { return m.xn == x * m.d && m.yn == y * m.d; }

// Where two edges (lower end first) that the sweep found to meet have a point in common.
void where(const int* s, const int* t, meeting* m) {
    i64 rx = s[2] - s[0], ry = s[3] - s[1], qx = t[2] - t[0], qy = t[3] - t[1];
    i64 den = cross(rx, ry, qx, qy);
    if (den != 0) {
        i64 num = cross(t[0] - s[0], t[1] - s[1], qx, qy);
        if (den < 0) den = -den, num = -num;
        m->xn = s[0] * den + rx * num;
        m->yn = s[1] * den + ry * num;
        m->d = den;
        i64 g = std::gcd(std::gcd(std::llabs(m->xn), std::llabs(m->yn)), m->d);
        m->xn /= g, m->yn /= g, m->d /= g;
        bool end = at(*m, s[0], s[1]) || at(*m, s[2], s[3]) || at(*m, t[0], t[1]) ||
                   at(*m, t[2], t[3]);
        m->kind = end ? mk_touch : mk_cross;
        return;
    }
    // On one line: the stretch they share runs from the higher of the lower ends to the
    // lower of the upper ends; its lower end unless that is the end they share.
    m->kind = mk_overlap;
    m->d = 1;
    if (s[0] == t[0] && s[1] == t[1]) {
        const int* u = s[3] < t[3] ? s : t;
        m->xn = u[2], m->yn = u[3];
    } else {
        const int* u = s[1] > t[1] ? s : t;
        m->xn = u[0], m->yn = u[1];
    }
}

}  // namespace

meeting findmeeting(const int* v, long n) {
    meeting m;
    kept k;
    if (n <= 0 || !keep(v, n, &k) || k.num.size() < 2) return m;
    int i = 0, j = 0;
    if (!firstmeet(k.v.data(), static_cast<int>(k.num.size()), &i, &j)) return m;
    where(k.v.data() + 4 * i, k.v.data() + 4 * j, &m);
    m.e1 = std::min(k.num[i], k.num[j]);
    m.e2 = std::max(k.num[i], k.num[j]);
    return m;
}

meeting valuesmeeting(const char* values) {
    std::vector<int> v = valedges(values);
    return findmeeting(v.data(), static_cast<long>(v.size() / 4));
}

std::string meetcoord(long long num, long long d, int places) {
    long long scale = 1;
    for (int k = 0; k < places; ++k) scale *= 10;
    bool neg = num < 0;
    unsigned long long a = static_cast<unsigned long long>(neg ? -num : num);
    unsigned long long ud = static_cast<unsigned long long>(d);
    // Rounded half away from zero to `places` places: (2 a scale + d) / (2 d).
    unsigned long long r = (2 * a * scale + ud) / (2 * ud);
    unsigned long long whole = r / scale, frac = r % scale;
    std::string s = neg && r != 0 ? "-" : "";
    s += std::to_string(whole);
    if (frac != 0) {
        std::string f = std::to_string(frac);
        f.insert(0, static_cast<std::size_t>(places) - f.size(), '0');
        while (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

std::string meetpoint(const meeting& m, int places) {
    std::string s = "(";
    s += meetcoord(m.xn, m.d, places) + "," + meetcoord(m.yn, m.d, places) + ")";
    return s;
}

std::string meetmessage(const meeting& m) {
    if (m.kind == mk_none) return {};
    const char* verb = m.kind == mk_cross   ? " пересекаются в точке "_cp
                       : m.kind == mk_touch ? " касаются в точке "_cp
                                            : " перекрываются в точке "_cp;
    std::string head = "Рёбра "_cp + std::to_string(m.e1) + " и "_cp + std::to_string(m.e2) + verb;
    // The full text where it fits the box's line; a point of far-off non-whole coordinates
    // gets one place and a shorter ending.
    std::string t = head + meetpoint(m, 2) + ": ответы могут быть неверны"_cp;
    if (t.size() > 72) t = head + meetpoint(m, 1) + ": ответы могут быть неверны"_cp;
    if (t.size() > 72) t = head + meetpoint(m, 1) + ": ответы ненадёжны"_cp;
    return t;
}
