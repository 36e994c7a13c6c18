// The planar graph: vertices stored once each and edges normalised to run upwards, both in
// sorted singly linked lists, with the vertical extent of the vertex list.
//
// The lists are what a sorted insertion from the head would give: by y (resp. a.y),
// largest first; a record whose key is at least the head's goes in front of everything,
// any other behind the whole run of its key. Walking the list for every insertion costs
// time in the square of the count, so each list keeps an index beside it: the first and
// last record of every key's run (ordered, to find where a new run goes) and a hash of the
// records already stored (for merging). The lists themselves are exactly the walk's.
// The input's edges come in one batch (initrebs), which links the lists once at the end.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "memory/alloc.h"
#include "geometry/geometry.h"
#include "textmem/pool.h"

list_vershina* listver = nullptr;
list_rebro* listreb = nullptr;
float bymin = 0;
float bymax = 0;
list_knots* root_tree = nullptr;

namespace {
struct vrun {
    list_vershina* first;
    list_vershina* last;
};
struct erun {
    list_rebro* first;
    list_rebro* last;
};

std::map<float, vrun, std::greater<float>> vruns;
std::unordered_map<std::uint64_t, list_vershina*> vstored;
std::map<float, erun, std::greater<float>> eruns;

struct vpair {
    const list_vershina* a;
    const list_vershina* b;
    bool operator==(const vpair&) const = default;
};
struct vpairhash {
    std::size_t operator()(const vpair& p) const {
        auto h = std::hash<const void*>{};
        return h(p.a) * 31 + h(p.b);
    }
};
std::unordered_set<vpair, vpairhash> estored;

// The records come from one pool, released with the model.
pool records;

// Equal floats give equal keys (+0 and -0 alike).
std::uint64_t pointkey(float x, float y) {
    x += 0.0f;
    y += 0.0f;
    std::uint32_t bx, by;
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    return (std::uint64_t{bx} << 32) | by;
}

bool stale = false;   // the lists were linked by a batch; the index is built on demand

void clearindex() {
    vruns.clear();
    vstored.clear();
    eruns.clear();
    estored.clear();
    stale = false;
}

// The index of lists that a batch linked, for insertions one by one after it.
void freshen() {
    if (!stale) return;
    clearindex();
    for (list_vershina* v = listver; v; v = v->next) {
        vstored[pointkey(v->x, v->y)] = v;
        vrun& run = vruns[v->y];
        if (!run.first) run.first = v;
        run.last = v;
    }
    for (list_rebro* r = listreb; r; r = r->next) {
        estored.insert({r->a, r->b});
        erun& run = eruns[r->a->y];
        if (!run.first) run.first = r;
        run.last = r;
    }
}
}  // namespace

list_vershina* initver(float x, float y) {
    freshen();
    if (!listver) {
        clearindex();
        auto* v = static_cast<list_vershina*>(palloc(&records, sizeof(list_vershina)));
        v->x = x;
        v->y = y;
        listver = v;
        bymin = bymax = y;
        vruns[y] = {v, v};
        vstored[pointkey(x, y)] = v;
        return v;
    }
    if (y < bymin)
        bymin = y;
    else if (y > bymax)
        bymax = y;
    auto found = vstored.find(pointkey(x, y));
    if (found != vstored.end()) return found->second;

    auto* v = static_cast<list_vershina*>(palloc(&records, sizeof(list_vershina)));
    v->x = x;
    v->y = y;
    vstored[pointkey(x, y)] = v;
    if (y >= listver->y) {
        v->next = listver;
        listver = v;
        vrun& r = vruns[y];
        if (!r.last) r.last = v;
        r.first = v;
        return v;
    }
    auto it = vruns.find(y);
    if (it == vruns.end()) {
        it = vruns.emplace(y, vrun{v, v}).first;
        list_vershina* behind = std::prev(it)->second.last;   // the run just above
        v->next = behind->next;
        behind->next = v;
    } else {
        v->next = it->second.last->next;
        it->second.last->next = v;
        it->second.last = v;
    }
    return v;
}

void initreb(const float* mm) {
    if (mm[1] == mm[3]) return;
    freshen();
    list_vershina* s = initver(mm[0], mm[1]);
    list_vershina* e = initver(mm[2], mm[3]);
    list_vershina* a = mm[1] < mm[3] ? s : e;
    list_vershina* b = mm[1] < mm[3] ? e : s;
    float key = a->y;
    if (!listreb) eruns.clear(), estored.clear();
    if (!estored.insert({a, b}).second) return;   // the same edge is stored already

    auto* r = static_cast<list_rebro*>(palloc(&records, sizeof(list_rebro)));
    r->a = a;
    r->b = b;
    if (!listreb || key >= listreb->a->y) {
        r->next = listreb;
        listreb = r;
        erun& run = eruns[key];
        if (!run.last) run.last = r;
        run.first = r;
        return;
    }
    auto it = eruns.find(key);
    if (it == eruns.end()) {
        it = eruns.emplace(key, erun{r, r}).first;
        list_rebro* behind = std::prev(it)->second.last;
        r->next = behind->next;
        behind->next = r;
    } else {
        r->next = it->second.last->next;
        it->second.last->next = r;
        it->second.last = r;
    }
}

namespace {
// The batch: vertices and edges are looked up in open-addressing tables and remembered in
// order of arrival with the way they went in (in front of everything, or behind their run);
// the lists are linked once at the end, run by run, the ones put in front in reverse order
// of arrival and then the others in order of arrival: what the insertions one by one give,
// since a key that was once below the head's stays below it. The records are made only
// then, in the lists' order, so that a walk along a list reads memory in order.
struct varrival {
    float x, y;
    bool front;
};
struct earrival {
    int a, b;    // the vertices' arrivals, a the lower end
    float key;   // the lower end's height
    bool front;
};
std::vector<varrival> varr;
std::vector<earrival> earr;
// A slot of the tables: the key (the point's, or the edge's two vertices' arrivals) and the
// arrival plus one, 0 for a free slot; a probe reads one slot, one cache line.
struct slot {
    std::uint64_t key;
    int arrival;
};
std::vector<slot> vslot, eslot;
std::vector<std::uint64_t> order;   // the arrivals by their places in a list
std::vector<list_vershina*> vrec;   // the record of each vertex's arrival

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 31;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// The float's order as an unsigned number's, for a key sorted largest first.
std::uint64_t downward(float y) {
    std::uint32_t u;
    std::memcpy(&u, &y, 4);
    u = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
    return ~u;
}

// The arrivals in list order: order[k] is the arrival of the k-th record.
template <typename A, typename K>
void listorder(const std::vector<A>& arr, K key) {
    const std::uint64_t n = arr.size();
    order.resize(arr.size());
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t place = arr[i].front ? n - 1 - i : n + i;   // front ones first, newest first
        order[i] = (downward(key(arr[i])) << 32) | place;
    }
    std::sort(order.begin(), order.end());
    for (std::uint64_t& o : order) {
        std::uint64_t place = o & 0xFFFFFFFFu;
        o = place < n ? n - 1 - place : place - n;
    }
}

int batchver(float x, float y, float* top) {
    if (varr.empty())
        bymin = bymax = y;
    else if (y < bymin)
        bymin = y;
    else if (y > bymax)
        bymax = y;
    const std::uint64_t key = pointkey(x, y);   // equal keys: the same point
    const std::size_t mask = vslot.size() - 1;
    for (std::size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        slot& t = vslot[i];
        if (t.arrival == 0) {
            t = {key, static_cast<int>(varr.size()) + 1};
            varr.push_back({x, y, varr.empty() || y >= *top});
            if (varr.size() == 1 || y > *top) *top = y;
            return t.arrival - 1;
        }
        if (t.key == key) return t.arrival - 1;
    }
}
}  // namespace

void initrebs(const float* mm, int n) {
    if (listver || listreb || n <= 0) {   // only onto an empty model; else one by one
        for (int k = 0; k < n; ++k) initreb(mm + 4 * k);
        return;
    }
    clearindex();
    std::size_t cap = 16;
    while (cap < 4 * static_cast<std::size_t>(n)) cap *= 2;
    vslot.assign(cap, slot{0, 0});
    eslot.assign(cap / 2, slot{0, 0});   // at most n edges: half full at most, as vslot
    varr.clear();
    earr.clear();
    float vtop = 0, etop = 0;
    for (int k = 0; k < n; ++k) {
        const float* m = mm + 4 * k;
        if (m[1] == m[3]) continue;
        int s = batchver(m[0], m[1], &vtop);
        int e = batchver(m[2], m[3], &vtop);
        int a = m[1] < m[3] ? s : e;
        int b = m[1] < m[3] ? e : s;
        const std::uint64_t key = static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b);
        const std::size_t mask = eslot.size() - 1;
        bool known = false;
        for (std::size_t i = mix(key) & mask;; i = (i + 1) & mask) {
            slot& t = eslot[i];
            if (t.arrival == 0) {
                t = {key, static_cast<int>(earr.size()) + 1};
                break;
            }
            if (t.key == key) {
                known = true;
                break;
            }
        }
        if (known) continue;
        float ay = varr[static_cast<std::size_t>(a)].y;
        earr.push_back({a, b, ay, earr.empty() || ay >= etop});
        if (earr.size() == 1 || ay > etop) etop = ay;
    }
    // The vertices' records in their list's order, then the edges' in theirs.
    listorder(varr, [](const varrival& v) { return v.y; });
    vrec.resize(varr.size());
    list_vershina** vlink = &listver;
    for (std::uint64_t i : order) {
        auto* v = static_cast<list_vershina*>(palloc(&records, sizeof(list_vershina)));
        v->x = varr[i].x;
        v->y = varr[i].y;
        vrec[i] = v;
        *vlink = v;
        vlink = &v->next;
    }
    listorder(earr, [](const earrival& e) { return e.key; });
    list_rebro** elink = &listreb;
    for (std::uint64_t i : order) {
        auto* r = static_cast<list_rebro*>(palloc(&records, sizeof(list_rebro)));
        r->a = vrec[static_cast<std::size_t>(earr[i].a)];
        r->b = vrec[static_cast<std::size_t>(earr[i].b)];
        *elink = r;
        elink = &r->next;
    }
    stale = true;   // the index of the one-by-one insertion follows when it is needed
    // The tables are the batch's alone: a large graph's would stay behind unused (the
    // form's graphs keep theirs from one batch to the next).
    if (n <= 4096) return;
    std::vector<varrival>().swap(varr);
    std::vector<earrival>().swap(earr);
    std::vector<slot>().swap(vslot);
    std::vector<slot>().swap(eslot);
    std::vector<std::uint64_t>().swap(order);
    std::vector<list_vershina*>().swap(vrec);
}

void clearmodel() {
    pfree(&records);
    listreb = nullptr;
    listver = nullptr;
    clearindex();
}

int graphblocks() { return records.count; }
