// The computation as the shell calls it: the preprocessing (reading the values, the graph,
// the tree and its printout), one point query with its report, the release of the model;
// and the descent of the tree that answers a query.
#include "task/math.h"

#include <cmath>

#include "console/sound.h"
#include "console/video.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "task/geometry.h"
#include "task/pointdlg.h"
#include "textmem/stream.h"

namespace {
constexpr int fill = 18;    // blank cells of every new line, and the plain headings
constexpr int label = 23;
constexpr int number = 30;

// The decimal text of a coordinate truncated to a whole number (what makeitoa gives for
// the non-negative values the form admits, written into a local buffer: the printout of
// a large tree writes tens of thousands of numbers). A negative value, which only a
// hand-made library file can hold, keeps its sign.
void numtext(float v, char* buf) {
    double t = std::trunc(static_cast<double>(v));
    if (!(t > -1e9)) t = -1e9;   // NaN included
    if (t > 1e9) t = 1e9;
    long long i = static_cast<long long>(t);
    char* p = buf;
    if (i < 0) {
        *p++ = '-';
        i = -i;
    }
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + i % 10);
        i /= 10;
    } while (i > 0);
    while (n > 0) *p++ = digits[--n];
    *p = 0;
}

// A number of an edge or a query point: the value zero is written " 0".
void outcoord(float v) {
    char buf[32];
    numtext(v, buf);
    moutstr(0, 0, buf[0] == '0' ? " 0" : buf, number, fill);
}

void outsplit(float v) {
    char buf[32];
    numtext(v, buf);
    moutstr(0, 0, buf, number, fill);
}

void outside(const char* head, const list_rebro* reb) {
    moutstr(1, 0, head, fill, fill);
    if (reb)
        ansreb(reb);
    else
        moutstr(0, 0, " отсутствует..."_cp, label, fill);
}

// Reads the edge count and four values per edge (converted in place: a copy of each value
// would cost an allocation and a release apiece). The count is trusted only as far as the
// values reach: reading stops at the end of the value string, and an edge whose four
// values are not all there is left out.
void readedges() {
    mreadon(dsyms);
    int cnt = mreadint();
    float poi[4];
    for (int i = 0; i < cnt && !mreadend(); ++i) {
        int k = 0;
        for (; k < 4 && !mreadend(); ++k) poi[k] = static_cast<float>(mreadint());
        if (k < 4) break;
        initreb(poi);
    }
}
}  // namespace

void treesearch(const list_knots* rootree, float x, float y, list_rebro** lt, list_rebro** rt) {
    if (y > bymax || y < bymin || !rootree) return;
    list_vershina v{x, y, nullptr};
    const list_knots* k = rootree;
    while (k) {
        if (!k->reb) {
            k = y <= k->y ? k->left : k->right;
        } else if (cmpvr(&v, k->reb)) {
            *rt = k->reb;
            k = k->left;
        } else {
            *lt = k->reb;
            k = k->right;
        }
    }
}

void ansreb(const list_rebro* reb) {
    moutstr(0, 0, " a:  x>", label, fill);
    outcoord(reb->a->x);
    moutstr(0, 0, "  y>", label, fill);
    outcoord(reb->a->y);
    moutstr(0, 0, "    b:  x>", label, fill);
    outcoord(reb->b->x);
    moutstr(0, 0, "  y>", label, fill);
    outcoord(reb->b->y);
}

// One node on a new line: an edge node's edge, or a median node's split value.
static void nodeline(const list_knots* rtr, const char* edge, const char* median) {
    if (rtr->reb) {
        moutstr(1, 0, edge, label, fill);
        ansreb(rtr->reb);
    } else {
        moutstr(1, 0, median, label, fill);
        outsplit(rtr->y);
    }
}

void treeans(const list_knots* rtr) {
    if (!rtr) {
        moutstr(1, 0, " пусто...  "_cp, label, fill);
        return;
    }
    nodeline(rtr, " Ребро : "_cp, " Медиана : "_cp);
    moutstr(1, 0, " Левое поддерево : "_cp, label, fill);
    treeans(rtr->left);
    nodeline(rtr, " *  Ребро : "_cp, " * Медиана : "_cp);
    moutstr(1, 0, " Правое поддерево : "_cp, label, fill);
    treeans(rtr->right);
}

void locreport(float x, float y) {
    list_rebro* lt = nullptr;
    list_rebro* rt = nullptr;
    treesearch(root_tree, x, y, &lt, &rt);
    bell();
    moutstr(1, 0, " Локализация точки "_cp, label, fill);
    outcoord(x);
    moutstr(0, 0, "  ", fill, fill);
    outcoord(y);
    outside(" Левая  граница ->  "_cp, lt);
    outside(" Правая граница ->  "_cp, rt);
}

void prginst() {
    status("Формирование структуры данных"_cp);
    readedges();
    root_tree = maketree();
    if (balfaults() > 0) message(1, " error list "_cp);
    moutstr(0, 0, " Предобработка : Дерево поиска построено"_cp, fill, fill);
    moutstr(1, 0, " ", fill, fill);
    treeans(root_tree);
    float a = 0, b = 0;
    askpoint(0, &a, &b);
    bell();
}

void prglocal() {
    float x = 0, y = 0;
    if (askpoint(1, &x, &y) == 0) return;
    locreport(x, y);
}

void parkdata() {
    deltree(root_tree);
    root_tree = nullptr;
    clearmodel();
}
