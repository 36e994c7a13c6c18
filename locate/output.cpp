// zok-locate's output: each thread's buffers in front of stdout and the order of the jobs'
// pieces, lines of the results text converted from code page 866 to the locale's encoding
// by a table made once, the tab-separated form.
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "locate/locate.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/language.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "textmem/stream.h"

namespace {
constexpr std::size_t bufsize = 1 << 20;
// The buffers a job may fill before the oldest of them has gone to stdout: a job goes on
// with the pieces after its own while another job's piece before it is still being made.
constexpr int ahead = 4;

// A buffer of lines, free or holding a piece that waits for its turn (busy, guarded by
// order once the jobs write).
struct block {
    std::unique_ptr<char[]> b;
    std::size_t used = 0;
    bool busy = false;
};

// Each thread's buffers, the one being filled, and the piece of the output its lines belong
// to (-1: none, the main thread's writing before and after the jobs). They are kept for the
// whole run, each thread reaching its own through a plain pointer: a thread's object with a
// destructor of its own would have the C library register the destructor, which aborts
// the process where memory has run out.
struct outbuf {
    block blocks[ahead];
    block spare;            // where the lines of a stopped run go, never out
    block* cur = nullptr;
    long piece = -1;
};
std::vector<std::unique_ptr<outbuf>> outbufs;
thread_local outbuf* mine = nullptr;

// The order of the pieces: the one whose turn it is to go to stdout, and the pieces done
// before their turn, by their numbers. The thread whose piece's turn it is writes it and
// then every waiting piece that follows; nobody else writes meanwhile.
std::mutex order;
std::condition_variable next;

long turn = 0;
std::map<long, block*> waiting;
std::atomic<bool> stopped{false};
std::atomic<bool> failed{false};

outbuf& newbuf() {
    auto b = std::make_unique<outbuf>();
    std::lock_guard<std::mutex> hold(order);
    outbufs.push_back(std::move(b));
    mine = outbufs.back().get();
    return *mine;
}
inline outbuf& mybuf() { return mine ? *mine : newbuf(); }

void put(block* k) {
    if (!failed && !stopped && std::fwrite(k->b.get(), 1, k->used, stdout) != k->used) failed = true;
    k->used = 0;
}

block* firstblock() {
    outbuf& o = mybuf();
    if (!o.cur) o.cur = &o.blocks[0];
    if (!o.cur->b) o.cur->b.reset(new char[bufsize]);
    return o.cur;
}
// The buffer the thread's lines go to now (a piece's, else its first).
inline block* current() { return mine && mine->cur && mine->cur->b ? mine->cur : firstblock(); }

// A full buffer in the middle of a piece goes out once the piece's turn has come.
void spill() {
    block* k = current();
    const long t = mybuf().piece;
    if (t >= 0) {
        std::unique_lock<std::mutex> hold(order);
        next.wait(hold, [t] { return turn == t || stopped; });
    }
    put(k);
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
        if (c > 0 && c < 0x80)   // ASCII stays as it is in every encoding
            std::strcpy(out, in);
        else if (c == 0 || name_to_locale(in, out, sizeof out) != 0 || std::strlen(out) > 4)
            std::strcpy(out, c == 0 ? " " : "?");
        enc.n[c] = static_cast<unsigned char>(std::strlen(out));
        std::memcpy(enc.b[c], out, enc.n[c]);
    }
    enc.made = true;
}

// The results text's words where the locale cannot spell Russian: each phrase by its
// English one, the heads of the report's lines kept as long as they are, so that a report
// keeps its layout.
struct phrase {
    const char* ru;
    const char* en;
};
const phrase english[] = {
    {"Предобработка : Дерево поиска построено"_cp, "Preprocessing : the search tree is built"},
    {"Локализация точки"_cp, "Location of point"},
    {"Левая  граница ->"_cp, "Left  boundary ->"},
    {"Правая граница ->"_cp, "Right boundary ->"},
    {"отсутствует..."_cp, "none..."},
    {"Левое поддерево :"_cp, "Left subtree :"},
    {"Правое поддерево :"_cp, "Right subtree :"},
    {"Медиана :"_cp, "Median :"},
    {"Ребро :"_cp, "Edge :"},
    {"пусто..."_cp, "empty..."},
};
int inenglish = -1;   // -1: not decided yet

std::string toenglish(std::string t) {
    for (const phrase& p : english)
        for (std::size_t at = t.find(p.ru); at != std::string::npos; at = t.find(p.ru, at))
            t.replace(at, std::strlen(p.ru), p.en);
    return t;
}

char* room(std::size_t n) {
    block* k = current();
    if (k->used + n > bufsize) spill();
    return k->b.get() + k->used;
}

}  // namespace

std::string out_linetext(const list* l) {
    int n = 78;
    while (n > 0 && l->dat[n - 1].ch == ' ') --n;
    std::string t(static_cast<std::size_t>(n), ' ');
    for (int k = 0; k < n; ++k) t[static_cast<std::size_t>(k)] = static_cast<char>(l->dat[k].ch);
    std::string r = tolocale(inenglish ? toenglish(t) : t);
    r += '\n';
    return r;
}

char* out_room(std::size_t n) { return room(n); }

void out_took(std::size_t n) { current()->used += n; }

void out_turn(long t) {
    outbuf& o = mybuf();
    o.piece = t;
    std::unique_lock<std::mutex> hold(order);
    block* k = nullptr;
    next.wait(hold, [&] {
        for (block& b : o.blocks)
            if (!b.busy) {
                k = &b;
                break;
            }
        return k || stopped;
    });
    if (!k) k = &o.spare;   // the run is ending: the lines go nowhere
    if (!k->b) k->b.reset(new char[bufsize]);
    if (k == &o.spare)
        k->used = 0;
    else
        k->busy = true;
    o.cur = k;
}

void out_done() {
    outbuf& o = mybuf();
    block* k = current();
    const long t = o.piece;
    o.piece = -1;
    o.cur = nullptr;
    std::unique_lock<std::mutex> hold(order);
    if (k == &o.spare || stopped) {
        k->used = 0;
        k->busy = false;
        next.notify_all();
        return;
    }
    if (turn != t) {   // a piece before it is still to come
        waiting.emplace(t, k);
        return;
    }
    // This piece's turn: it goes out, and every piece after it that is done.
    for (;;) {
        hold.unlock();
        put(k);
        hold.lock();
        k->busy = false;
        ++turn;
        auto w = waiting.find(turn);
        if (w == waiting.end()) break;
        k = w->second;
        waiting.erase(w);
    }
    next.notify_all();
}

void out_stop() {
    std::lock_guard<std::mutex> hold(order);
    stopped = true;
    // The pieces waiting for their turn will not go out: their buffers are free again.
    for (auto& [t, k] : waiting) k->busy = false;
    waiting.clear();
    next.notify_all();
}

void out_prepare() {
    if (!enc.made) makeenc();
    if (inenglish < 0) inenglish = lang_russian() ? 0 : 1;
}
void out_bytes(const char* s, std::size_t n) {
    if (n > bufsize) {
        spill();
        if (!failed && std::fwrite(s, 1, n, stdout) != n) failed = true;
        return;
    }
    std::memcpy(room(n), s, n);
    current()->used += n;
}

void out_line(const list* l) {
    if (!enc.made) makeenc();
    int n = 78;
    while (n > 0 && l->dat[n - 1].ch == ' ') --n;
    if (inenglish < 0) inenglish = lang_russian() ? 0 : 1;
    if (inenglish) {
        std::string t;
        for (int k = 0; k < n; ++k) t += static_cast<char>(l->dat[k].ch);
        t = tolocale(toenglish(t)) + "\n";
        out_bytes(t.data(), t.size());
        return;
    }
    char* p = room(4 * 78 + 1);
    static_assert(sizeof(local1) == 2);
    // Every byte through the table, ASCII too (itself there): no test to guess wrong.
    auto one = [&](unsigned c) {
        std::memcpy(p, enc.b[c], 4);
        p += enc.n[c];
    };
    int k = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Four cells at a time: where all four hold ASCII, which every encoding keeps as it is,
    // their bytes go out without a test each.
    for (; k + 4 <= n; k += 4) {
        std::uint64_t w;
        std::memcpy(&w, &l->dat[k], 8);
        const std::uint64_t ch = w & 0x00FF00FF00FF00FFull;
        if (((ch | (ch - 0x0001000100010001ull)) & 0x0080008000800080ull) == 0) {
            p[0] = static_cast<char>(ch);
            p[1] = static_cast<char>(ch >> 16);
            p[2] = static_cast<char>(ch >> 32);
            p[3] = static_cast<char>(ch >> 48);
            p += 4;
        } else {
            for (int j = 0; j < 4; ++j) one(l->dat[k + j].ch);
        }
    }
#endif
    for (; k < n; ++k) one(l->dat[k].ch);
    *p++ = '\n';
    block* b = current();
    b->used = static_cast<std::size_t>(p - b->b.get());
}
bool out_flush() {
    spill();
    if (!failed && std::fflush(stdout) != 0) failed = true;
    return !failed;
}

std::string tolocale(const std::string& cp) {
    if (!enc.made) makeenc();
    // Room for four bytes a character: each is copied whole, its length counted.
    std::string r(4 * cp.size(), '\0');
    char* p = r.data();
    for (unsigned char c : cp) {
        std::memcpy(p, enc.b[c], 4);
        p += enc.n[c];
    }
    r.resize(static_cast<std::size_t>(p - r.data()));
    return r;
}

std::string tr(const char* ru, const char* en) { return lang_text(ru, en); }

void say(const std::string& text) {
    std::string s = text + "\n";
    std::fwrite(s.data(), 1, s.size(), stderr);
}
