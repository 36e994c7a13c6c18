// zok-locate's input: the edge file (a plain edge file through the shared reader, or a
// library data file checked as the shell checks it) and the point file or standard input,
// read in pieces, every refusal named by its file and line.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "input/dataform.h"
#include "input/edgefile.h"
#include "input/user.h"
#include "locate/locate.h"
#include "platform/cp866.h"
#include "platform/language.h"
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

bool readedges(const char* name, std::string* values) {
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
        return true;
    }
    edgeread r;
    if (!parse_edges(buf.data(), buf.size(), wide_limits, &r)) {
        refuse(name, r.fault, false);
        return false;
    }
    *values = valstring(r.count, r.v);
    return true;
}

bool readpoints(const char* name, std::vector<short>* xy, bool none) {
    std::FILE* f = openin(name);
    if (!f) {
        refusefile(name, errno, true);
        return false;
    }
    // Pieces cut after a line end. A piece after the first starts with an empty line, so
    // that only the file's own start may hold the byte-order mark; its line numbers are
    // off by that line and by the lines of the pieces before it.
    const edgelimits lim{0, wide_limits.maxcount, wide_limits.lo, wide_limits.hi};
    std::string buf;
    long lines = 0;
    bool end = false, first = true, ok = true;
    edgeread r;
    while (ok) {
        if (!end && !more(f, &buf, piece, &end)) {
            refusefile(name, errno, true);
            ok = false;
            break;
        }
        std::size_t cut = buf.size();
        if (!end) {
            std::size_t nl = buf.rfind('\n');
            if (nl == std::string::npos || nl < (first ? 0u : 1u)) continue;   // no whole line yet
            cut = nl + 1;
        }
        if (!parse_points(buf.data(), cut, lim, &r)) {
            r.fault.line += lines - (first ? 0 : 1);
            refuse(name, r.fault, true);
            ok = false;
            break;
        }
        const std::size_t at = xy->size();
        xy->resize(at + r.v.size());
        std::transform(r.v.begin(), r.v.end(), xy->begin() + static_cast<long>(at),
                       [](int v) { return static_cast<short>(v); });
        lines += std::count(buf.data(), buf.data() + cut, '\n');
        if (!first) --lines;
        buf.erase(0, cut);
        buf.insert(buf.begin(), '\n');
        first = false;
        if (end) break;
    }
    if (f != stdin) std::fclose(f);
    if (ok && xy->empty() && !none) {
        edgefault e;
        e.what = ef_none;
        refuse(name, e, true);
        ok = false;
    }
    return ok;
}
