// Fuzzing the one reader of plain edge and point files: the input is a file's bytes, read
// within the form's limits and within the wide ones. A file that is taken must hold what
// its lines say: four values an edge (two a point), every coordinate within the limits,
// the count within them and equal to the count line's where there is one; written back
// one record a line, it reads back to the same values. A refused file names a line inside
// the file (or none, for the file as a whole) and a reason that is not empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "input/edgefile.h"

namespace {
[[noreturn]] void finding(const char* what, long a) {
    std::fprintf(stderr, "edges_fuzz: %s (%ld)\n", what, a);
    std::abort();
}

long lines_in(const uint8_t* d, std::size_t n) {
    long l = 1;
    for (std::size_t i = 0; i < n; ++i)
        if (d[i] == '\n') ++l;
    return l;
}

void check(const uint8_t* d, std::size_t n, const edgelimits& lim, int per) {
    edgeread r;
    const char* buf = reinterpret_cast<const char*>(d);
    bool ok = per == 4 ? parse_edges(buf, n, lim, &r) : parse_points(buf, n, lim, &r);
    if (!ok) {
        if (r.fault.what == ef_ok) finding("refused without a reason", 0);
        if (r.fault.line < 0 || r.fault.line > lines_in(d, n)) finding("a refusal's line outside the file", r.fault.line);
        if (edgewhy(r.fault, lim, true, per == 2).empty() || edgewhy(r.fault, lim, false, per == 2).empty())
            finding("an empty reason", r.fault.what);
        return;
    }
    if (r.fault.what != ef_ok) finding("taken with a fault", r.fault.what);
    if (static_cast<long>(r.v.size()) != per * r.count) finding("values and count disagree", r.count);
    if (r.count < lim.mincount || r.count > lim.maxcount) finding("a count outside the limits", r.count);
    for (int v : r.v)
        if (v < lim.lo || v > lim.hi) finding("a value outside the limits", v);
    std::string back;
    for (std::size_t i = 0; i < r.v.size(); ++i)
        back += std::to_string(r.v[i]) + ((i + 1) % static_cast<std::size_t>(per) == 0 ? "\n" : " ");
    edgeread again;
    bool ok2 = per == 4 ? parse_edges(back.data(), back.size(), lim, &again)
                        : parse_points(back.data(), back.size(), lim, &again);
    if (!ok2 || again.v != r.v) finding("written back, read otherwise", static_cast<long>(again.v.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, std::size_t n) {
    check(d, n, form_limits, 4);
    check(d, n, wide_limits, 4);
    check(d, n, form_limits, 2);
    return 0;
}
