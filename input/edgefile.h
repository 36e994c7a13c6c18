// Plain edge files and point files: lines of whole numbers, read into flat arrays, with
// the line and the reason of the first thing that does not fit (input/edgefile.cpp).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The lexical form, one for both kinds of file:
// - UTF-8 or ASCII text; a UTF-8 byte-order mark at the start is skipped;
// - lines end in LF or CR LF; the last line may lack its end;
// - numbers are separated by blanks, tabs or one comma (with blanks around it, if any);
//   a comma with no number on one side is an empty value and refused;
// - a number is an optional sign and decimal digits, nothing else;
// - `#` to the end of the line is a comment; lines holding nothing else are skipped.
// An edge file holds four numbers x1 y1 x2 y2 a line, and may open with a line holding
// its edge count alone (then the count must match). A point file holds x y a line.

// What a reader accepts: how many edges (or points), and the range of every coordinate.
struct edgelimits {
    long mincount, maxcount;
    int lo, hi;
};

// The form's limits (the shell), and those of the computation's own programs.
inline constexpr edgelimits form_limits{1, 999, 0, 9999};
inline constexpr edgelimits wide_limits{1, 1L << 40, -32767, 32767};

enum edgewhat {
    ef_ok,
    ef_file,      // the file cannot be read: sys holds the errno (EFBIG: over the cap)
    ef_char,      // a character that belongs to no number, separator or comment
    ef_number,    // a value that is not a whole number (letters, a point, a lone sign)
    ef_empty,     // an empty value beside a comma
    ef_range,     // a coordinate outside lo..hi
    ef_fields,    // a line with another number of values than the kind asks
    ef_countrange,// the count line's count outside mincount..maxcount
    ef_toomany,   // more edges (points) than maxcount
    ef_fewer,     // the count line announces more edges than follow
    ef_more,      // more edges follow than the count line announces
    ef_none,      // no edge (point) at all
};

// The first fault. line is 1-based; 0 stands for the file as a whole (ef_file, ef_none).
// field is the value's place in its line (1-based, 0 when the line as a whole is meant);
// text is the value as written (at most 15 bytes, printable ASCII only, else empty);
// got and want are the counts the reason names (values in a line, count and edges).
struct edgefault {
    edgewhat what = ef_ok;
    long line = 0;
    int field = 0;
    int sys = 0;
    long got = 0, want = 0;
    char text[16] = {};
};

struct edgeread {
    std::vector<int> v;   // per = 4 (edges: x1 y1 x2 y2) or 2 (points: x y) values each
    long count = 0;       // edges or points read
    bool countline = false;
    edgefault fault;
};

// Parse n bytes of buf (no NUL needed). True when every line fits; else false with
// out->fault set (out->v then holds what was read before the fault).
bool parse_edges(const char* buf, std::size_t n, const edgelimits& lim, edgeread* out);
bool parse_points(const char* buf, std::size_t n, const edgelimits& lim, edgeread* out);

// Reads the edge file `name` (as the file system spells it) whole, at most cap bytes,
// through the platform's capped read, then parses it as above. (Point files are read in
// pieces by their one reader, zok-locate, through parse_points.)
bool read_edges(const char* name, std::size_t cap, const edgelimits& lim, edgeread* out);

// The reason of a fault as a short text without the line: in Russian code page 866 for the
// shell (ru), or in English for the command-line programs. The line number stays apart, so
// a caller writes "FILE:LINE: reason" or "строка LINE: reason" as it needs. points chooses
// the word for the records (points, not edges).
std::string edgewhy(const edgefault& f, const edgelimits& lim, bool ru, bool points = false);
