// The planar graph: vertices stored once each and edges normalised to run upwards, both in
// sorted singly linked lists, with the vertical extent of the vertex list.
//
// The lists are what a sorted insertion from the head would give: by y (resp. a.y),
// largest first; a record whose key is at least the head's goes in front of everything,
// any other behind the whole run of its key. Walking the list for every insertion costs
// time in the square of the count, so each list keeps an index beside it: the first and
// last record of every key's run (ordered, to find where a new run goes) and a hash of the
// records already stored (for merging). The lists themselves are exactly the walk's.
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "task/geometry.h"
#include "textmem/alloc.h"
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

void clearindex() {
    vruns.clear();
    vstored.clear();
    eruns.clear();
    estored.clear();
}
}  // namespace

list_vershina* initver(float x, float y) {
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

void clearmodel() {
    pfree(&records);
    listreb = nullptr;
    listver = nullptr;
    clearindex();
}

int graphblocks() { return records.count; }
