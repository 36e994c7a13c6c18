// The texts the computation writes into the results text: an edge, the printout of a
// tree (by ranks where it was built so, node by node otherwise), one query's report lines.
#include "task/report.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/video.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "platform/cp866.h"
#include "textmem/stream.h"

namespace {
constexpr int fill = 18;    // blank cells of every new line, and the plain headings
constexpr int label = 23;
constexpr int number = 30;

struct text {
    const char* s;
    int n;
};

text mk(const char* s) { return {s, static_cast<int>(std::strlen(s))}; }

// The labels, with their lengths: the printout of a large tree writes tens of thousands.
const text t_a = mk(" a:  x>"), t_y = mk("  y>"), t_b = mk("    b:  x>");
const text t_edge = mk(" Ребро : "_cp), t_edge2 = mk(" *  Ребро : "_cp);
const text t_med = mk(" Медиана : "_cp), t_med2 = mk(" * Медиана : "_cp);
const text t_left = mk(" Левое поддерево : "_cp), t_right = mk(" Правое поддерево : "_cp);
const text t_empty = mk(" пусто...  "_cp), t_none = mk(" отсутствует..."_cp);

// The decimal text of a coordinate truncated to a whole number (what makeitoa gives for
// the non-negative values the form admits, written into a local buffer). A negative
// value, which only a hand-made library file can hold, keeps its sign; the text is cut
// at -1e9 and 1e9 (NaN at -1e9). Returns its length.
int numtext(float v, char* buf) {
    long long i;
    if (v >= 0.0f && v < 10000.0f) {
        i = static_cast<int>(v);
    } else {
        double t = std::trunc(static_cast<double>(v));
        if (!(t > -1e9)) t = -1e9;   // NaN included
        if (t > 1e9) t = 1e9;
        i = static_cast<long long>(t);
    }
    char* end = std::to_chars(buf, buf + 24, i).ptr;
    *end = 0;
    return static_cast<int>(end - buf);
}

}  // namespace

int coordtext(float v, char* buf) {
    int n = numtext(v, buf);
    if (buf[0] == '0') {
        std::memcpy(buf, " 0", 3);
        n = 2;
    }
    return n;
}

namespace {

void outcoord(float v) {
    char buf[32];
    int n = coordtext(v, buf);
    moutstrn(0, 0, buf, n, number, fill);
}

void outsplit(float v) {
    char buf[32];
    int n = numtext(v, buf);
    moutstrn(0, 0, buf, n, number, fill);
}

void out(int x, const text& t, int atr) { moutstrn(x, 0, t.s, t.n, atr, fill); }

local1* put(local1* c, const char* s, int n, int atr) {
    for (int k = 0; k < n; ++k) c[k] = {static_cast<uchar>(s[k]), static_cast<uchar>(atr)};
    return c + n;
}

// The labels of an edge as cells, made once, copied whole into each line.
struct cells {
    local1 c[24];
    int n;
};

cells mkcells(const text& t) {
    cells r{};
    r.n = t.n;
    put(r.c, t.s, t.n, label);
    return r;
}

const cells c_a = mkcells(t_a), c_y = mkcells(t_y), c_b = mkcells(t_b);
const cells c_edge = mkcells(t_edge), c_edge2 = mkcells(t_edge2), c_med = mkcells(t_med),
            c_med2 = mkcells(t_med2), c_left = mkcells(t_left), c_right = mkcells(t_right),
            c_empty = mkcells(t_empty);

// A label that starts a line, with the whole line it makes.
struct headline {
    line l;
    int n;
};

headline mkline(const cells& t) {
    headline h;
    for (local1& c : h.l) c = {' ', static_cast<uchar>(fill)};
    std::memcpy(&h.l[1], t.c, sizeof(local1) * static_cast<std::size_t>(t.n));
    h.n = t.n;
    return h;
}

const headline h_edge = mkline(c_edge), h_edge2 = mkline(c_edge2), h_med = mkline(c_med),
               h_med2 = mkline(c_med2), h_left = mkline(c_left), h_right = mkline(c_right),
               h_empty = mkline(c_empty);

void out(const headline& h) { moutline(h.l, h.n, fill); }

local1* put(local1* c, const cells& t) {
    std::memcpy(c, t.c, sizeof(local1) * static_cast<std::size_t>(t.n));
    return c + t.n;
}

void outside(const char* head, const list_rebro* reb) {
    moutstr(1, 0, head, fill, fill);
    if (reb)
        ansreb(reb);
    else
        out(0, t_none, label);
}

}  // namespace

namespace {
// The coordinates 0 to 9999 as number cells, four to a word (zero as " 0"), made once: an
// edge's line is then its labels and four stores.
struct coordcells {
    std::uint64_t c[10000];
    unsigned char n[10000];
    coordcells() {
        for (int i = 0; i < 10000; ++i) {
            char buf[32];
            n[i] = static_cast<unsigned char>(coordtext(static_cast<float>(i), buf));
            local1 cells[4] = {};
            put(cells, buf, n[i] < 4 ? n[i] : 4, number);   // four at most, as the compiler cannot tell
            std::memcpy(&c[i], cells, 8);
        }
    }
};
const coordcells coords;

bool inform(float v) { return v >= 0.0f && v < 10000.0f; }
}  // namespace

void ansreb(const list_rebro* reb) {
    const float v[4] = {reb->a->x, reb->a->y, reb->b->x, reb->b->y};
    if (inform(v[0]) && inform(v[1]) && inform(v[2]) && inform(v[3])) {
        int i[4];
        for (int k = 0; k < 4; ++k) i[k] = static_cast<int>(v[k]);
        int total = t_a.n + t_y.n + t_b.n + t_y.n + coords.n[i[0]] + coords.n[i[1]] +
                    coords.n[i[2]] + coords.n[i[3]];
        if (local1* c = moutspan(total)) {
            // Each word of number cells may run into the label after it, which follows and
            // puts its own cells there; the last number is copied to its length.
            const cells* heads[4] = {&c_a, &c_y, &c_b, &c_y};
            for (int k = 0; k < 4; ++k) {
                c = put(c, *heads[k]);
                if (k < 3)
                    std::memcpy(c, &coords.c[i[k]], 8);
                else
                    std::memcpy(c, &coords.c[i[k]], sizeof(local1) * coords.n[i[k]]);
                c += coords.n[i[k]];
            }
            return;
        }
    }
    char num[4][32];
    int len[4];
    len[0] = coordtext(reb->a->x, num[0]);
    len[1] = coordtext(reb->a->y, num[1]);
    len[2] = coordtext(reb->b->x, num[2]);
    len[3] = coordtext(reb->b->y, num[3]);
    // All eight pieces on the current line, when they fit there, in one go.
    int total = t_a.n + t_y.n + t_b.n + t_y.n + len[0] + len[1] + len[2] + len[3];
    if (local1* c = moutspan(total)) {
        c = put(c, c_a);
        c = put(c, num[0], len[0], number);
        c = put(c, c_y);
        c = put(c, num[1], len[1], number);
        c = put(c, c_b);
        c = put(c, num[2], len[2], number);
        c = put(c, c_y);
        put(c, num[3], len[3], number);
        return;
    }
    const text* heads[4] = {&t_a, &t_y, &t_b, &t_y};
    for (int k = 0; k < 4; ++k) {
        out(0, *heads[k], label);
        moutstrn(0, 0, num[k], len[k], number, fill);
    }
}

// One node on a new line: an edge node's edge, or a median node's split value.
static void nodeline(const list_knots* rtr, const headline& edge, const headline& median) {
    if (rtr->reb) {
        out(edge);
        ansreb(rtr->reb);
    } else {
        out(median);
        outsplit(rtr->y);
    }
}

namespace {
// The printout of a tree built from ranks walks its descent array, and writes each edge's
// line from cells made the first time the edge comes up (an edge has a node in every slab
// it spans, and so a line for each).
const qnode* flat = nullptr;
struct edgeline {
    local1 c[64];
};
std::vector<edgeline> lines;
std::vector<int> made;   // per edge: its cells, 0 while not made, -1 when written the general way

void flatedge(const qnode& q) {
    edgeline& e = lines[static_cast<std::size_t>(q.rank)];
    int& en = made[static_cast<std::size_t>(q.rank)];
    if (en == 0) {
        const list_rebro* r = q.reb;
        const float v[4] = {r->a->x, r->a->y, r->b->x, r->b->y};
        en = -1;
        if (inform(v[0]) && inform(v[1]) && inform(v[2]) && inform(v[3])) {
            const cells* heads[4] = {&c_a, &c_y, &c_b, &c_y};
            local1* c = e.c;
            for (int k = 0; k < 4; ++k) {
                int i = static_cast<int>(v[k]);
                c = put(c, *heads[k]);
                std::memcpy(c, &coords.c[i], 8);
                c += coords.n[i];
            }
            en = static_cast<int>(c - e.c);
        }
    }
    local1* c = en > 0 ? moutspan(en) : nullptr;
    if (c)
        std::memcpy(c, e.c, sizeof(local1) * static_cast<std::size_t>(en));
    else
        ansreb(q.reb);
}

void flatline(const qnode& q, const headline& edge, const headline& median) {
    if (q.kind) {
        out(edge);
        flatedge(q);
    } else {
        out(median);
        outsplit(q.y);
    }
}

void flattree(int i) {
    const qnode& q = flat[i];
    flatline(q, h_edge, h_med);
    out(h_left);
    if (q.left)
        flattree(i + 1);
    else
        out(h_empty);
    flatline(q, h_edge2, h_med2);
    out(h_right);
    if (q.right >= 0)
        flattree(q.right);
    else
        out(h_empty);
}
}  // namespace

void treeans(const list_knots* rtr) {
    int edges = 0;
    if (const qnode* q = rtr ? descent(rtr, &edges) : nullptr) {
        flat = q;
        if (lines.size() < static_cast<std::size_t>(edges)) lines.resize(static_cast<std::size_t>(edges));
        made.assign(static_cast<std::size_t>(edges), 0);
        flattree(0);
        flat = nullptr;
        return;
    }
    if (!rtr) {
        out(h_empty);
        return;
    }
    nodeline(rtr, h_edge, h_med);
    out(h_left);
    treeans(rtr->left);
    nodeline(rtr, h_edge2, h_med2);
    out(h_right);
    treeans(rtr->right);
}

void treeprint(const list_knots* rtr) {
    moutstr(0, 0, " Предобработка : Дерево поиска построено"_cp, fill, fill);
    moutstr(1, 0, " ", fill, fill);
    treeans(rtr);
}

std::string printline(const list_rebro* edge, float y) {
    char buf[32];
    if (!edge) {
        std::string t(t_med.s, static_cast<std::size_t>(t_med.n));
        return t.append(buf, static_cast<std::size_t>(numtext(y, buf)));
    }
    std::string t(t_edge.s, static_cast<std::size_t>(t_edge.n));
    const text* heads[4] = {&t_a, &t_y, &t_b, &t_y};
    const float v[4] = {edge->a->x, edge->a->y, edge->b->x, edge->b->y};
    for (int k = 0; k < 4; ++k) {
        t.append(heads[k]->s, static_cast<std::size_t>(heads[k]->n));
        t.append(buf, static_cast<std::size_t>(coordtext(v[k], buf)));
    }
    return t;
}

void reporttext(float x, float y, const list_rebro* lt, const list_rebro* rt) {
    moutstr(1, 0, " Локализация точки "_cp, label, fill);
    outcoord(x);
    moutstr(0, 0, "  ", fill, fill);
    outcoord(y);
    outside(" Левая  граница ->  "_cp, lt);
    outside(" Правая граница ->  "_cp, rt);
}
