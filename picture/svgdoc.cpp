// The picture's document text, one growing tracked block, and the marks written into it:
// numbers without the locale, attributes, texts, lines, rectangles, circles, polygons and
// the names of points and edges.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "memory/alloc.h"
#include "picture/svgparts.h"

namespace svgpic {
namespace {
char* out = nullptr;
long outlen = 0, outcap = 0;
}  // namespace

void doc_start() {
    out = nullptr;
    outlen = outcap = 0;
}

char* doc_take(long* len) {
    char* r = out;
    *len = outlen;
    doc_start();
    return r;
}

void putn(const char* s, long n) {
    if (outlen + n + 1 > outcap) {
        long cap = std::max(outcap * 2, outlen + n + 1);
        if (cap < 4096) cap = 4096;
        char* p = static_cast<char*>(salloc(static_cast<std::size_t>(cap), 1));
        if (outlen) std::memcpy(p, out, static_cast<std::size_t>(outlen));
        sfree(out);
        out = p;
        outcap = cap;
    }
    std::memcpy(out + outlen, s, static_cast<std::size_t>(n));
    outlen += n;
    out[outlen] = 0;
}

void put(const char* s) { putn(s, static_cast<long>(std::strlen(s))); }
void put(const std::string& s) { putn(s.data(), static_cast<long>(s.size())); }

// Ten significant digits, without the locale (the program runs under the user's, whose
// decimal point may be a comma): 1e-6 of 10000 and finer, so the polygons tile the frame
// to far better than a millionth of its area.
std::string num(double v) {
    if (!std::isfinite(v)) v = 0;
    v += 0.0;   // no "-0"
    char b[40];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 10);
    return std::string(b, r.ptr);
}

void attr(const char* name, double v) {
    put(" ");
    put(name);
    put("=\"");
    put(num(v));
    put("\"");
}

namespace {
// An element's opening: its name and class.
void opentag(const char* tag, const char* cls) {
    put("<");
    put(tag);
    put(" class=\"");
    put(cls);
    put("\"");
}

// The element's end after its attributes: empty, or holding its title (the tooltip).
void endtag(const char* tag, const std::string& title) {
    if (title.empty()) {
        put("/>\n");
        return;
    }
    put("><title>" + title + "</title></" + tag + ">\n");
}
}  // namespace

// A text at page coordinates: (x, y) is the baseline's start (or middle or end).
void puttext(double x, double y, const std::string& s, const char* cls, const char* anchor) {
    opentag("text", cls);
    if (anchor) {
        put(" text-anchor=\"");
        put(anchor);
        put("\"");
    }
    attr("x", x);
    attr("y", y);
    put(">");
    put(s);
    put("</text>\n");
}

void segline(const char* cls, double x0, double y0, double x1, double y1, const std::string& title) {
    opentag("line", cls);
    attr("x1", x0);
    attr("y1", y0);
    attr("x2", x1);
    attr("y2", y1);
    endtag("line", title);
}

void rect(const char* cls, double x, double y, double w, double h) {
    opentag("rect", cls);
    attr("x", x);
    attr("y", y);
    attr("width", w);
    attr("height", h);
    endtag("rect", "");
}

void circle(const char* cls, double x, double y, double r, const std::string& title) {
    opentag("circle", cls);
    attr("cx", x);
    attr("cy", y);
    attr("r", r);
    endtag("circle", title);
}

void polygon(const char* cls, const double* xy, int corners, const std::string& title) {
    opentag("polygon", cls);
    put(" points=\"");
    for (int i = 0; i < corners; ++i) {
        if (i) put(" ");
        put(num(xy[2 * i]) + "," + num(xy[2 * i + 1]));
    }
    put("\"");
    endtag("polygon", title);
}

std::string pointname(double x, double y) {
    std::string s = "(";
    s += whole(x) + "," + whole(y) + ")";
    return s;
}

std::string edgename(const list_rebro* e) {
    return pointname(e->a->x, e->a->y) + "–" + pointname(e->b->x, e->b->y);
}
}  // namespace svgpic
