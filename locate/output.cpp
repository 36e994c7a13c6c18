// zok-locate's output: one buffer in front of stdout, lines of the results text converted
// from code page 866 to the locale's encoding by a table made once, the tab-separated form.
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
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

// Each thread's buffer, and the piece of the output its lines belong to (-1: none, the
// main thread's writing before and after the jobs).
struct outbuf {
    std::unique_ptr<char[]> b;
    std::size_t used = 0;
    long piece = -1;
};
thread_local outbuf ob;

// The order of the pieces: the one whose turn it is to go to stdout.
std::mutex order;
constexpr int spins = 20000;
std::condition_variable next;
std::atomic<long> turn{0};
std::atomic<bool> stopped{false};
std::atomic<bool> failed{false};

char* buf() {
    if (!ob.b) ob.b.reset(new char[bufsize]);
    return ob.b.get();
}

// The buffer to stdout, once every piece before this thread's has gone.
void drain() {
    if (ob.used == 0) return;
    if (ob.piece >= 0) {
        // The turn mostly comes within microseconds, from a job writing on another
        // processor: it is watched a while before this thread sleeps, since waking a
        // sleeping thread at every piece chains a wake-up's delay through the jobs.
        for (int k = 0; k < spins && turn.load(std::memory_order_acquire) != ob.piece && !stopped; ++k)
            std::this_thread::yield();
        std::unique_lock<std::mutex> hold(order);
        next.wait(hold, [] { return turn == ob.piece || stopped; });
        if (stopped) {
            ob.used = 0;
            return;
        }
    }
    if (!failed && std::fwrite(ob.b.get(), 1, ob.used, stdout) != ob.used) failed = true;
    ob.used = 0;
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
    if (ob.used + n > bufsize) drain();
    return buf() + ob.used;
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

void out_took(std::size_t n) { ob.used += n; }

void out_turn(long t) { ob.piece = t; }

void out_done() {
    drain();
    ob.piece = -1;
    std::lock_guard<std::mutex> hold(order);
    ++turn;
    next.notify_all();
}

void out_stop() {
    std::lock_guard<std::mutex> hold(order);
    stopped = true;
    next.notify_all();
}

void out_prepare() {
    if (!enc.made) makeenc();
    if (inenglish < 0) inenglish = lang_russian() ? 0 : 1;
}
void out_bytes(const char* s, std::size_t n) {
    if (n > bufsize) {
        drain();
        if (!failed && std::fwrite(s, 1, n, stdout) != n) failed = true;
        return;
    }
    std::memcpy(room(n), s, n);
    ob.used += n;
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
    ob.used = static_cast<std::size_t>(p - ob.b.get());
}
bool out_flush() {
    drain();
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
