// The search tree built from the edges' ranks, step for step as trapezium builds it, and
// the choice between the two constructions. A large graph's tree may be built by several
// threads: the two halves of a median node are independent, and the lower one of a large
// slab goes to a thread of its own while threads are to be had (the same tree, node for node).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "memory/alloc.h"
#include "geometry/buildlog.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "geometry/treeparts.h"
#include "textmem/pool.h"

std::vector<treepool::pooled> treepool::pools;
int treepool::threads = 1;

using namespace treepool;

namespace {
// The construction from ranks: trapezium step for step, with two shortcuts that the ranks
// allow. A slab's crossing edges are sorted by rank, which is the order their sorted
// insertion gives; and an inner edge joins the group of the first crossing edge it lies
// left of, found by a binary search over the ranks instead of lefter against each crossing
// edge in turn. Edges go by their ranks here (red[rank] is the edge). The edges of a slab,
// its crossing edges and its groups are runs of one scratch stack, the slab's group bounds
// and nodes are collected on two others; each slab gives back what it took.
struct redge {
    float ay, by;
    int ia, ib;   // the places of ay and by among all end heights in ascending order
    list_rebro* r;
};
struct span {   // an edge's height range, apart: the classification reads nothing else
    float ay, by;
};

// What one thread of the construction works in: where its nodes come from and its stacks.
struct part {
    pool* nodes = nullptr;          // where the tree being built takes its nodes
    int built = 0;                  // nodes made for it
    std::vector<int> work;          // the stack of slab edges, crossing edges and groups
    std::vector<std::size_t> bounds;   // the stack of the slabs' group bounds
    std::vector<std::size_t> atg;      // where the counting sort writes each group next
    std::vector<int> groupof;       // the group of each inner edge of the slab at hand
    std::vector<list_knots*> made;  // the stack of the slabs' nodes
    std::vector<unsigned> seen;     // per end height: the group that last took it
    std::vector<int> picked;        // a large group's distinct heights, by their places
    unsigned stamp = 0;             // the group whose heights seen marks now
};

// The module's state: the edges as every part reads them and the first thread's part; the
// form's graphs keep the arrays from one construction to the next.
struct builder {
    std::vector<int> ranks;         // per edge of the list, in list order
    std::vector<redge> red;         // per rank
    std::vector<span> spans;        // per rank
    std::vector<float> tall;        // every end height once, ascending
    std::vector<int> placeof;       // a large graph's: the place in tall of each whole height
    part main;
};
builder st;

// The threads: how many more a construction may still start (threads says how many it may
// use), and the lock that the tracked blocks of the nodes are taken under while more than
// one works.
std::atomic<int> spare{0};
std::atomic<bool> several{false};
std::mutex blocks;
// A slab of fewer edges is not worth a thread.
constexpr std::size_t parallelfrom = 2048;
constexpr std::size_t nodesize = (sizeof(rnode) + 15) & ~std::size_t{15};

list_knots* poolknot(part& p) {
    ++p.built;
    void* r;
    if (p.nodes->left < nodesize && several.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> hold(blocks);
        r = palloc(p.nodes, sizeof(rnode));
    } else {
        r = palloc(p.nodes, sizeof(rnode));
    }
    return &static_cast<rnode*>(r)->k;
}

// getmed over the end heights of the edges work[from..to) strictly inside ymin..ymax.
float split(part& p, float ymin, float ymax, std::size_t from, std::size_t to) {
    if (from == to) return ymin;
    if (to - from == 1) {   // the commonest group: one edge, its two ends in order
        const redge& e = st.red[static_cast<std::size_t>(p.work[from])];
        bool a = ymin < e.ay && e.ay < ymax, b = ymin < e.by && e.by < ymax;
        return b ? e.by : a ? e.ay : ymin;
    }
    // The distinct heights in ascending order, by insertion: groups are small.
    float h[64];
    int n = 0;
    auto add = [&](float y) {
        if (!(ymin < y && y < ymax)) return;
        int k = n;
        while (k > 0 && h[k - 1] > y) --k;
        if (k > 0 && h[k - 1] == y) return;
        for (int j = n; j > k; --j) h[j] = h[j - 1];
        h[k] = y;
        ++n;
    };
    if (to - from > 32) {
        // A large group: its distinct heights by their places, marked once each, and the
        // one wanted selected in linear time.
        if (p.seen.size() != st.tall.size()) {
            p.seen.assign(st.tall.size(), 0u);
            p.stamp = 0;
        }
        if (++p.stamp == 0) {
            std::fill(p.seen.begin(), p.seen.end(), 0u);
            p.stamp = 1;
        }
        p.picked.clear();
        for (std::size_t k = from; k < to; ++k) {
            const redge& e = st.red[static_cast<std::size_t>(p.work[k])];
            if (ymin < e.ay && e.ay < ymax && p.seen[static_cast<std::size_t>(e.ia)] != p.stamp) {
                p.seen[static_cast<std::size_t>(e.ia)] = p.stamp;
                p.picked.push_back(e.ia);
            }
            if (ymin < e.by && e.by < ymax && p.seen[static_cast<std::size_t>(e.ib)] != p.stamp) {
                p.seen[static_cast<std::size_t>(e.ib)] = p.stamp;
                p.picked.push_back(e.ib);
            }
        }
        int d = static_cast<int>(p.picked.size());
        if (d == 0) return ymin;
        int m = (d + 1) / 2;
        int at = m < d ? m : m - 1;
        std::nth_element(p.picked.begin(), p.picked.begin() + at, p.picked.end());
        return st.tall[static_cast<std::size_t>(p.picked[static_cast<std::size_t>(at)])];
    }
    for (std::size_t k = from; k < to; ++k) {
        add(st.red[static_cast<std::size_t>(p.work[k])].ay);
        add(st.red[static_cast<std::size_t>(p.work[k])].by);
    }
    int m = (n + 1) / 2;
    if (m < n) return h[m];
    return m > 0 ? h[m - 1] : ymin;
}

list_knots* rankedslab(part& p, float ymin, float ymax, std::size_t from, std::size_t to);

// The lower half of a median node on a thread of its own: its edges copied, its nodes from a
// pool of its own that joins the tree's when it is done.
struct lowertask {
    float ymin, ymed;
    std::vector<int> edges;
    pool nodes;
    int built = 0;
    list_knots* root = nullptr;
    std::exception_ptr fault;
};

void lowerhalf(lowertask* t) {
    try {
        part q;
        q.work = std::move(t->edges);
        q.nodes = &t->nodes;
        const std::size_t n = q.work.size();
        t->root = rankedslab(q, t->ymin, t->ymed, 0, n);
        t->built = q.built;
    } catch (...) {
        t->fault = std::current_exception();
    }
    spare.fetch_add(1);
}

// A thread for the lower half, if one may be started: false when there is none to be had.
bool startlower(lowertask* t, std::thread* th) {
    int n = spare.load();
    do {
        if (n <= 0) return false;
    } while (!spare.compare_exchange_weak(n, n - 1));
    try {
        *th = std::thread(lowerhalf, t);
    } catch (const std::system_error&) {
        spare.fetch_add(1);
        return false;
    } catch (...) {   // no memory for the thread: the construction ends as it would anyway
        spare.fetch_add(1);
        throw;
    }
    return true;
}

// slab, at and size: what the record of the steps says of the node, when one is written.
list_knots* rankedmed(part& p, float ymin, float ymed, float ymax, std::size_t from, std::size_t to,
                      int slab, int at) {
    list_knots* k = poolknot(p);
    k->y = ymed;
    if (!treelog::log && to - from >= parallelfrom && spare.load(std::memory_order_relaxed) > 0) {
        lowertask t{ymin, ymed, {}, {}, 0, nullptr, {}};
        t.edges.assign(p.work.begin() + static_cast<long>(from), p.work.begin() + static_cast<long>(to));
        std::thread th;
        if (startlower(&t, &th)) {
            std::exception_ptr fault;
            try {
                k->right = rankedslab(p, ymed, ymax, from, to);
            } catch (...) {
                fault = std::current_exception();
            }
            th.join();
            pjoin(p.nodes, &t.nodes);
            p.built += t.built;
            if (!fault) fault = t.fault;
            if (fault) std::rethrow_exception(fault);
            k->left = t.root;
            return k;
        }
    }
    int step = treelog::log ? treelog::made(slab, k, nullptr, ymed, at, static_cast<int>(to - from)) : -1;
    if (treelog::log) {
        treelog::cutstep = step;
        treelog::cutupper = false;
    }
    k->left = rankedslab(p, ymin, ymed, from, to);
    if (treelog::log) {
        treelog::cutstep = step;
        treelog::cutupper = true;
    }
    k->right = rankedslab(p, ymed, ymax, from, to);
    return k;
}

list_knots* rankedslab(part& p, float ymin, float ymax, std::size_t from, std::size_t to) {
    // The crossing edges, then the inner ones, each in the order of the slab's edges: one
    // pass that writes every edge to both lists and counts it where it belongs.
    std::vector<int>& work = p.work;
    const std::size_t base = work.size(), m = to - from;
    work.resize(base + 2 * m);
    int* cr = work.data() + base;
    int* in = cr + m;
    std::size_t nc = 0, ni = 0;
    for (std::size_t k = from; k < to; ++k) {
        int e = work[k];
        const span& r = st.spans[static_cast<std::size_t>(e)];
        bool over = (r.ay <= ymin) & (r.by >= ymax);
        bool inside = ((ymin < r.ay) & (r.ay < ymax)) | ((ymin < r.by) & (r.by < ymax));
        cr[nc] = e;
        nc += over;
        in[ni] = e;
        ni += inside;
    }
    std::memmove(cr + nc, in, ni * sizeof(int));
    const std::size_t cross = base + nc, inner = cross + ni;
    const int n = static_cast<int>(nc);
    if (nc <= 16) {   // mostly a handful
        for (std::size_t i = 1; i < nc; ++i) {
            int v = cr[i];
            std::size_t j = i;
            for (; j > 0 && cr[j - 1] > v; --j) cr[j] = cr[j - 1];
            cr[j] = v;
        }
    } else {
        std::sort(cr, cr + nc);
    }
    int slab = -1;
    if (treelog::log && nc + ni > 0) {
        slab = treelog::openslab(ymin, ymax, static_cast<int>(ni));
        for (std::size_t i = 0; i < nc; ++i) treelog::slabedge(st.red[static_cast<std::size_t>(cr[i])].r);
    }
    // Group g of the inner edges lies before the g-th crossing edge (n: after the last).
    // Without crossing edges the inner edges are the one group; else a counting sort,
    // stable, lays the groups out one after the other behind the inner edges.
    const std::size_t b0 = p.bounds.size();
    p.bounds.resize(b0 + static_cast<std::size_t>(n) + 2, 0);
    std::size_t* gb = &p.bounds[b0];
    if (n == 0) {
        work.resize(inner);
        gb[0] = cross;
        gb[1] = inner;
    } else {
        p.groupof.resize(ni);
        const int* c = work.data() + base;
        for (std::size_t k = 0; k < ni; ++k) {
            int e = work[cross + k], g = 0;
            if (n <= 16) {
                for (int j = 0; j < n; ++j) g += c[j] < e;
            } else {
                g = static_cast<int>(std::upper_bound(c, c + n, e) - c);
            }
            p.groupof[k] = g;
            ++gb[g + 1];
        }
        gb[0] = inner;
        for (int g = 0; g <= n; ++g) gb[g + 1] += gb[g];
        work.resize(inner + ni);
        p.atg.assign(gb, gb + n + 1);
        for (std::size_t k = 0; k < ni; ++k) work[p.atg[static_cast<std::size_t>(p.groupof[k])]++] = work[cross + k];
    }

    const std::size_t nodes = p.made.size();
    for (int g = 0; g <= n; ++g) {
        gb = &p.bounds[b0];   // the recursion may move the bounds
        std::size_t g0 = gb[g], g1 = gb[g + 1];
        float ymed = split(p, ymin, ymax, g0, g1);
        if (ymed != ymin) {
            list_knots* k = rankedmed(p, ymin, ymed, ymax, g0, g1, slab, g);
            p.made.push_back(k);
        }
        if (g < n) {
            list_knots* k = poolknot(p);
            int rank = work[base + static_cast<std::size_t>(g)];
            k->reb = st.red[static_cast<std::size_t>(rank)].r;
            reinterpret_cast<rnode*>(k)->rank = rank;
            if (treelog::log) treelog::made(slab, k, k->reb, 0, g, 0);
            p.made.push_back(k);
        }
    }
    list_knots* root = balance(p.made.data() + nodes, static_cast<int>(p.made.size() - nodes));
    p.made.resize(nodes);
    p.bounds.resize(b0);
    work.resize(base);
    return root;
}

// The working arrays given back: a large graph's would stay behind unused.
void release() { st = builder{}; }

list_knots* rankedtree() {
    const int n = static_cast<int>(st.ranks.size());   // one a listed edge
    st.red.assign(static_cast<std::size_t>(n), {});
    st.spans.assign(static_cast<std::size_t>(n), {});
    // Every end is a vertex, and the vertex list runs by height, largest first.
    std::vector<float>& tall = st.tall;
    tall.clear();
    for (const list_vershina* v = listver; v; v = v->next)
        if (tall.empty() || tall.back() != v->y) tall.push_back(v->y);
    std::reverse(tall.begin(), tall.end());
    part& m = st.main;
    m.seen.assign(tall.size(), 0u);
    m.stamp = 0;
    // The place of an upper end's height: looked up by the height itself in a large graph
    // (the ranks were given for whole heights of at most 32767), else searched for.
    const bool direct = n > 4096;
    if (direct) {
        st.placeof.assign(65535, 0);
        for (std::size_t i = 0; i < tall.size(); ++i) st.placeof[static_cast<std::size_t>(tall[i] + 32767.0f)] = static_cast<int>(i);
    }
    auto place = [direct](float y) {
        if (direct) return st.placeof[static_cast<std::size_t>(y + 32767.0f)];
        return static_cast<int>(std::lower_bound(st.tall.begin(), st.tall.end(), y) - st.tall.begin());
    };
    m.work.clear();
    int k = 0;
    int low = static_cast<int>(tall.size()) - 1;   // the lower ends come largest first
    for (list_rebro* r = listreb; r; r = r->next, ++k) {
        while (tall[static_cast<std::size_t>(low)] != r->a->y) --low;
        std::size_t at = static_cast<std::size_t>(st.ranks[static_cast<std::size_t>(k)]);
        st.red[at] = {r->a->y, r->b->y, low, place(r->b->y), r};
        st.spans[at] = {r->a->y, r->b->y};
        m.work.push_back(static_cast<int>(at));
    }
    pool p;
    m.nodes = &p;
    m.built = 0;
    const bool parallel = threads > 1 && static_cast<std::size_t>(n) >= 2 * parallelfrom && !treelog::log;
    spare.store(parallel ? threads - 1 : 0);
    several.store(parallel);
    struct alone {   // however the construction ends, no thread is to be had after it
        ~alone() { several = false, spare = 0; }
    } after;
    list_knots* root = rankedslab(m, bymin, bymax, 0, m.work.size());
    const int built = m.built;
    m.nodes = nullptr;
    m.work.clear();
    // The form's graphs keep their arrays from one construction to the next.
    if (n > 4096) release();
    if (root)
        pools.push_back({root, p, n, built});
    else
        pfree(&p);
    return root;
}
}  // namespace

list_knots* maketree(buildlog* log) {
    treelog::start(log);
    list_knots* root = listreb && edgeranks(&st.ranks) ? rankedtree() : wholeband();
    treelog::finish(root);
    return root;
}

list_knots* maketree() { return maketree(nullptr); }

void treethreads(int n) { threads = std::max(1, n); }
