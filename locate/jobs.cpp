// zok-locate's jobs: the points of a batch sorted along the curve by several threads
// together and located by them in stretches of that order, into the record of what was
// found; then the lines of the batch written in pieces, the jobs taking the pieces as they
// come free and the pieces going to stdout in their order, so that the output is the one
// of a single job to the byte.
#include <algorithm>
#include <atomic>
#include <barrier>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "geometry/geometry.h"
#include "geometry/located.h"
#include "locate/locate.h"
#include "memory/ending.h"

namespace {
// Points of a piece of the output: a piece's lines fit the job's buffer (1 MB) in the
// table's form and mostly in the reports' too; a batch is a whole number of pieces.
constexpr long piece = 8192;

// What the jobs share. The jobs start together once every thread that could be made is
// there (go).
struct work {
    const runplan* plan;
    found* record;           // a batch's room in the record
    long batch;              // points a batch
    int jobs;                // the jobs there are
    std::barrier<>* phase;   // located / written, batch by batch
    // A batch in the curve's order, sorted by all jobs together: each point's cell, the
    // points of each cell counted by each job and then where its points of the cell go, the
    // batch's points by cell, and the next stretch of them to be located.
    std::vector<std::uint32_t> cell, where, order;
    std::atomic<long> next{0};
    std::atomic<long> nextpiece{0};   // the batch's next piece of output to be written
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    std::atomic<bool> stop{false}, nomemory{false};
};

struct job {
    work* w;
    int index;
    sorter s;
};

// How many points ahead the lines ask for the edges they will read: the edge record first,
// its two ends once it has come (half as far ahead).
constexpr long ahead = 16;

void askedge(const list_rebro* r) {
    if (r) __builtin_prefetch(r);
}
void askends(const list_rebro* r) {
    if (!r) return;
    __builtin_prefetch(r->a);
    __builtin_prefetch(r->b);
}

// The lines of the n points of f.
void lines(const runplan& p, const found* f, long n) {
    list spare[reportlines] = {};
    const bool slots = p.tsv || out_tablemade();
    for (long k = 0; k < n; ++k) {
        // The answers of the points in the file's order are edges anywhere in the graph:
        // what the lines of the points a little further on read is asked for now, the slot
        // or the edge first, the texts or the edge's ends once that has come.
        if (k + ahead < n) {
            if (slots)
                out_ahead(f[k + ahead].lt, f[k + ahead].rt);
            else
                for (const list_rebro* e : {f[k + ahead].lt, f[k + ahead].rt}) askedge(e);
        }
        if (k + ahead / 2 < n) {
            if (slots)
                out_ahead2(f[k + ahead / 2].lt, f[k + ahead / 2].rt);
            else
                for (const list_rebro* e : {f[k + ahead / 2].lt, f[k + ahead / 2].rt}) askends(e);
        }
        if (p.tsv)
            out_tsv(static_cast<int>(f[k].x), static_cast<int>(f[k].y), f[k].lt, f[k].rt);
        else
            out_report(spare, f[k].x, f[k].y, f[k].lt, f[k].rt);
    }
}

// The points of a batch in the order of the curve's cells, all jobs sorting (each its
// share a..b of the m points from `from`) and then locating stretches of the order as they
// come free: each stretch a compact part of the plane, dense with the batch's points, so that
// a job finds what it goes through in the caches as one job on the whole batch does.
void bycells(job* j, long from, long m, long a, long b) {
    work& w = *j->w;
    const short* xy = w.plan->xy;
    std::uint32_t* count = w.where.data() + static_cast<std::size_t>(j->index) * curvecells;
    std::fill(count, count + curvecells, 0u);
    for (long i = a; i < b; ++i) ++count[w.cell[static_cast<std::size_t>(i)] = curvecell(xy + 2 * (from + i))];
    w.phase->arrive_and_wait();
    if (j->index == 0) {   // where each job's points of each cell go
        std::uint32_t at = 0;
        for (std::uint32_t c = 0; c < curvecells; ++c)
            for (int k = 0; k < w.jobs; ++k) {
                std::uint32_t& n = w.where[static_cast<std::size_t>(k) * curvecells + c];
                const std::uint32_t here = n;
                n = at;
                at += here;
            }
        w.next = 0;
    }
    w.phase->arrive_and_wait();
    for (long i = a; i < b; ++i) w.order[count[w.cell[static_cast<std::size_t>(i)]]++] = static_cast<std::uint32_t>(i);
    w.phase->arrive_and_wait();
    constexpr long stretch = 4096;
    for (long k; (k = w.next.fetch_add(stretch)) < m;)
        locateorder(xy, from, w.order.data(), k, std::min(m, k + stretch), w.record);
}

void batches(job* j) {
    work& w = *j->w;
    const runplan& p = *w.plan;
    const long jobs = w.jobs;
    out_texts(j->index, w.jobs);
    w.phase->arrive_and_wait();
    for (long from = 0; from < p.n && !w.stop; from += w.batch) {
        // Every job has taken its last piece of the batch before: the count starts again.
        if (j->index == 0) w.nextpiece = 0;
        const long m = std::min(w.batch, p.n - from);
        const long per = (m + jobs - 1) / jobs;
        const long a = std::min(m, j->index * per), b = std::min(m, (j->index + 1) * per);
        if (jobs == 1 || p.inorder)
            locateslice(&j->s, p.xy, from + a, from + b, w.record + a, p.inorder);
        else
            bycells(j, from, m, a, b);
        w.phase->arrive_and_wait();
        if (w.stop) return;
        // The pieces as they come free: a job that went faster takes more of them.
        const long pieces = (m + piece - 1) / piece, first = from / piece;
        for (long k; !w.stop && (k = w.nextpiece.fetch_add(1)) < pieces;) {
            out_turn(first + k);
            lines(p, w.record + k * piece, std::min(piece, m - k * piece));
            out_done();
        }
        w.phase->arrive_and_wait();
    }
}

// A job's thread: its batches once every job is there; a job that runs out of memory
// stops them all.
void run(job* j) {
    work& w = *j->w;
    {
        std::unique_lock<std::mutex> hold(w.m);
        w.cv.wait(hold, [&] { return w.go; });
    }
    try {
        batches(j);
    } catch (const ending&) {
        w.nomemory = true;
    } catch (const std::bad_alloc&) {
        w.nomemory = true;
    }
    if (w.nomemory) {
        w.stop = true;
        out_stop();
        w.phase->arrive_and_drop();
    }
}
}  // namespace

bool locateall(const runplan& plan) {
    // Batches large enough that the points of one fall on the same paths through the tree
    // many times over (measured best near sixteen points an edge), at most 2^20, a whole
    // number of pieces.
    long batch = 1 << 16;
    while (batch < 16L * plan.edges && batch < (1L << 20)) batch *= 2;
    const long room = std::min(batch, plan.n);
    foundclear();
    work w;
    w.plan = &plan;
    w.record = foundgrow(static_cast<std::size_t>(room));
    w.batch = batch;
    std::vector<job> js(static_cast<std::size_t>(plan.jobs));
    for (int k = 0; k < plan.jobs; ++k) js[static_cast<std::size_t>(k)] = job{&w, k, {}};
    // The threads that can be had do the work: where the address space has no room for
    // another thread's stack, the run goes on with fewer jobs (the output is the same).
    // A job for every piece of output at most: a few points take one thread.
    const long want = std::min<long>(plan.jobs, std::max<long>(1, (plan.n + piece - 1) / piece));
    if (want > 1 && !plan.inorder) {
        w.cell.resize(static_cast<std::size_t>(room));
        w.order.resize(static_cast<std::size_t>(room));
        w.where.resize(static_cast<std::size_t>(want) * curvecells);
    }
    out_flush();   // what was written before the jobs goes first (a failure stays known)
    std::vector<std::thread> threads;
    try {
        threads.reserve(static_cast<std::size_t>(want));
        for (int k = 1; k < want; ++k) threads.emplace_back(run, &js[static_cast<std::size_t>(k)]);
    } catch (const std::system_error&) {
    } catch (const ending&) {
    }
    w.jobs = static_cast<int>(threads.size()) + 1;
    std::barrier<> phase(w.jobs);
    w.phase = &phase;
    {
        std::lock_guard<std::mutex> hold(w.m);
        w.go = true;
    }
    w.cv.notify_all();
    run(&js[0]);
    for (std::thread& t : threads) t.join();
    foundclear();
    return !w.nomemory;
}
