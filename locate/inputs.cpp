// zok-locate's input: the edge file (a plain edge file through the shared reader, or a
// library data file checked as the shell checks it) and the point file or standard input,
// read in pieces, every refusal named by its file and line.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "input/dataform.h"
#include "input/edgefile.h"
#include "input/user.h"
#include "locate/locate.h"
#include "platform/cp866.h"
#include "platform/language.h"
#include "memory/ending.h"
#include "textmem/values.h"

namespace {
constexpr std::size_t piece = 1 << 20;

// The next up to n bytes of f appended to buf; false on a read error (errno says why).
bool more(std::FILE* f, std::string* buf, std::size_t n, bool* end) {
    std::size_t at = buf->size();
    buf->resize(at + n);
    std::size_t got = std::fread(buf->data() + at, 1, n, f);
    buf->resize(at + got);
    *end = got < n;
    return !(got < n && std::ferror(f));
}

std::FILE* openin(const char* name) {
    if (std::strcmp(name, "-") == 0) return stdin;
    return std::fopen(name, "rb");
}

void refuse(const char* name, const edgefault& f, bool points) {
    std::string where = shownname(name);
    if (f.line > 0) where.append(":").append(std::to_string(f.line));
    const bool ru = lang_russian();
    std::string why = edgewhy(f, wide_limits, ru, points);
    say(where + ": " + (ru ? tolocale(why) : why));
}

void refusefile(const char* name, int err, bool points) {
    edgefault f;
    f.what = ef_file;
    f.sys = err;
    refuse(name, f, points);
}
}  // namespace

const char* shownname(const char* name) { return std::strcmp(name, "-") == 0 ? "-" : name; }

bool readedges(const char* name, std::string* values, std::vector<int>* numbers) {
    std::FILE* f = openin(name);
    if (!f) {
        refusefile(name, errno, false);
        return false;
    }
    std::string buf;
    bool end = false;
    while (!end) {
        if (!more(f, &buf, piece, &end)) {
            int err = errno;
            if (f != stdin) std::fclose(f);
            refusefile(name, err, false);
            return false;
        }
    }
    if (f != stdin) std::fclose(f);
    if (buf.find('\x01') != std::string::npos) {
        // A library data file: the value string of the form, as the shell loads it (CR LF
        // read as LF, the one LF at the end dropped).
        std::string v;
        for (std::size_t i = 0; i < buf.size(); ++i)
            if (!(buf[i] == '\r' && i + 1 < buf.size() && buf[i + 1] == '\n')) v += buf[i];
        install();
        std::string copy = v, why;
        long len = static_cast<long>(copy.size());
        const bool ru = lang_russian();
        if (fitform(copy.data(), &len, &why, ru) == 0) {
            say(std::string(shownname(name)) + ":1: " + (ru ? tolocale(why) : why));
            return false;
        }
        if (!v.empty() && v.back() == '\n') v.pop_back();
        *values = v;
        if (numbers) *numbers = valedges(values->c_str());
        return true;
    }
    edgeread r;
    if (!parse_edges(buf.data(), buf.size(), wide_limits, &r)) {
        refuse(name, r.fault, false);
        return false;
    }
    *values = valstring(r.count, r.v);
    if (numbers) {   // the edges the count claims, as far as the values reach
        const std::size_t n = std::min(static_cast<std::size_t>(std::max(r.count, 0L)), r.v.size() / 4);
        numbers->assign(r.v.begin(), r.v.begin() + static_cast<long>(4 * n));
    }
    return true;
}

namespace {
// A piece of the point file cut after a line end, and what its reading gave. A piece after
// the first starts with an empty line, so that only the file's own start may hold the
// byte-order mark; its line numbers are off by that line and by the lines of the pieces
// before it.
struct part {
    std::string text;
    bool lead = false;   // the empty line put in front
    edgeread r;
    std::vector<short> xy;   // its points
    long lines = 0;          // its lines, the one put in front not counted
    bool ok = false, nomemory = false;
};

// A thread's part: its points and its lines; running out of memory is told, not thrown,
// out of a thread.
void parsepart(part* p, const edgelimits* lim) {
    try {
        p->ok = parse_points(p->text.data(), p->text.size(), *lim, &p->r);
        if (!p->ok) return;
        p->xy.resize(p->r.v.size());
        std::transform(p->r.v.begin(), p->r.v.end(), p->xy.begin(), [](int v) { return static_cast<short>(v); });
        p->lines = std::count(p->text.begin(), p->text.end(), '\n') - (p->lead ? 1 : 0);
    } catch (const ending&) {
        p->nomemory = true;
    } catch (const std::bad_alloc&) {
        p->nomemory = true;
    }
}

// The bytes from f's place to its end where f can seek (a file), else 0 (a pipe, a
// terminal).
long long remaining(std::FILE* f) {
    const long at = std::ftell(f);
    if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long last = std::ftell(f);
    std::fseek(f, at, SEEK_SET);
    return last > at ? last - at : 0;
}

// A piece cut from the file and its reading: on a thread of its own where one could be had,
// else by the thread that takes it.
struct pending {
    std::unique_ptr<part> p;
    std::thread t;
};

void joinall(std::deque<pending>* q) {
    for (pending& o : *q)
        if (o.t.joinable()) o.t.join();
    q->clear();
}

// The oldest piece's points after those before it, or its refusal on stderr (false); the
// pieces still being read are let finish first when memory ran out.
bool takeoldest(std::deque<pending>* q, const char* name, const edgelimits& lim, std::vector<short>* xy, long* lines,
                long long bytes) {
    pending o = std::move(q->front());
    q->pop_front();
    if (o.t.joinable())
        o.t.join();
    else
        parsepart(o.p.get(), &lim);
    part& p = *o.p;
    if (p.nomemory) {
        joinall(q);
        throw ending{1, true, true};
    }
    if (!p.ok) {
        p.r.fault.line += *lines - (p.lead ? 1 : 0);
        refuse(name, p.r.fault, true);
        return false;
    }
    // The points of a file of known size are about as dense as in its first piece: room for
    // them all at once spares the copies of growing there (and their first touches).
    if (xy->empty() && bytes > 0 && !p.text.empty())
        xy->reserve(static_cast<std::size_t>(static_cast<double>(p.xy.size()) * static_cast<double>(bytes) * 1.0625 /
                                             static_cast<double>(p.text.size())) + 1024);
    xy->insert(xy->end(), p.xy.begin(), p.xy.end());
    *lines += p.lines;
    return true;
}

// The pieces in the file's order, cut one after another by this thread while those cut
// before are read by threads of their own, as many at once as there are jobs; a refusal
// is the first piece's that has one.
// The limits outlive the threads that read by them: those the caller joins.
bool readpieces(std::FILE* f, const char* name, std::vector<short>* xy, int jobs, const edgelimits& lim,
                std::deque<pending>* q) {
    const long long bytes = remaining(f);
    const std::size_t window = jobs > 1 ? static_cast<std::size_t>(jobs) : 0;
    // Pieces of 1 MB: the memory of those taken is soon the next ones' again.
    std::string carry;   // what follows the last line end read
    long lines = 0;      // the lines of the pieces taken
    bool end = false, first = true;
    while (!(end && carry.empty())) {
        // The piece is read in place, after the empty line in front and the carry; the
        // carry holds no line end: the file is read until one comes, or the end.
        q->push_back(pending{std::make_unique<part>(), std::thread()});
        part& p = *q->back().p;
        p.lead = !first;
        p.text.assign(first ? "" : "\n");
        p.text.append(carry);
        carry.clear();
        std::size_t cut = 0;
        while (!end) {
            if (!more(f, &p.text, piece, &end)) {
                refusefile(name, errno, true);
                return false;
            }
            const std::size_t nl = p.text.rfind('\n');
            if (nl != std::string::npos && nl >= (p.lead ? 1u : 0u)) {   // not the line in front
                cut = nl + 1;
                break;
            }
        }
        if (end) cut = p.text.size();
        carry.assign(p.text, cut, std::string::npos);
        p.text.resize(cut);
        first = false;
        if (window > 0) {
            try {
                q->back().t = std::thread(parsepart, &p, &lim);
            } catch (const std::system_error&) {
            }
        }
        while (q->size() > window)
            if (!takeoldest(q, name, lim, xy, &lines, bytes)) return false;
    }
    while (!q->empty())
        if (!takeoldest(q, name, lim, xy, &lines, bytes)) return false;
    return true;
}
}  // namespace

bool readpoints(const char* name, std::vector<short>* xy, bool none, int jobs) {
    std::FILE* f = openin(name);
    if (!f) {
        refusefile(name, errno, true);
        return false;
    }
    const edgelimits lim{0, wide_limits.maxcount, wide_limits.lo, wide_limits.hi};
    std::deque<pending> q;
    bool ok = false;
    try {
        ok = readpieces(f, name, xy, jobs, lim, &q);
    } catch (...) {
        joinall(&q);
        if (f != stdin) std::fclose(f);
        throw;
    }
    joinall(&q);
    if (f != stdin) std::fclose(f);
    if (ok && xy->empty() && !none) {
        edgefault e;
        e.what = ef_none;
        refuse(name, e, true);
        ok = false;
    }
    return ok;
}
