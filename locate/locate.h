// The parts of zok-locate, the computation for scripts: reading the edge and point files,
// the buffered output in the locale's encoding, and the location of the points in batches.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/types.h"

struct list_rebro;
struct found;

// Input (locate/inputs.cpp). The edges as a value string (the count, then four values per
// edge, each followed by 0x01), as the shell's form or a library data file holds them, and
// the points as pairs of whole numbers. A refusal is written to stderr as "FILE:LINE:
// reason" (or "FILE: reason" for the file as a whole); false then.
// With numbers, also the values that valedges gives for the value string (textmem/values.h).
bool readedges(const char* name, std::string* values, std::vector<int>* numbers = nullptr);
// An input without points is refused unless none is true. With jobs > 1 the pieces of the
// file are read one after another and parsed that many at once, each by a thread of its
// own; the points, and the first refusal in the file's order, are the same.
bool readpoints(const char* name, std::vector<short>* xy, bool none = false, int jobs = 1);
// The name a file is given in messages: "-" is standard input.
const char* shownname(const char* name);

// Output (locate/output.cpp): everything goes through a buffer to stdout, each thread's
// own. The lines a job writes between out_turn(t) and out_done() are piece t of the output:
// its buffer goes to stdout when every piece before t has gone (waiting for that when it
// fills), so that the pieces come out in their order; a piece done before its turn waits in
// its buffer while the job goes on with the next in another. out_stop lets every waiting
// job go and drops what is still to come: the run is ending.
void out_turn(long t);
void out_done();
void out_stop();
void out_bytes(const char* s, std::size_t n);
void out_line(const list* l);          // a line of the results text: cells up to the last
                                       // non-blank one, in the locale's encoding, LF; its
                                       // Russian words in English where the locale has none
// The edges' texts (locate/edgetexts.cpp): out_table readies a slot for each of the n
// edges, found by its address, for the table's four fields (tsv) or for the lines of the
// reports that name it, where out_reports says so (else the reports are laid out point by
// point); out_texts makes the texts of part of the parts of the edges (each job one part,
// at once). out_tsv writes a point's line with its two answers, which must be
// among them (none for no edge on that side); out_ahead and, once that has come, out_ahead2
// ask for what their lines will read.
void out_table(list_rebro* const* edge, int n, bool tsv, int parts);
void out_reports(bool reports);
void out_texts(int part, int parts);
void out_tsv(int x, int y, const list_rebro* lt, const list_rebro* rt);
void out_ahead(const list_rebro* lt, const list_rebro* rt);
void out_ahead2(const list_rebro* lt, const list_rebro* rt);
bool out_tablemade();                  // the reports take their edges' lines from the slots
void out_prepare();                    // the encoding and the language decided, before the jobs
void out_tsv(int x, int y, const list_rebro* lt, const list_rebro* rt);
// A point's report (the empty line, then its lines as the results text holds them), laid
// out by the stream in lines[0..reportlines), the caller's.
constexpr int reportlines = 8;
void out_report(list* lines, float x, float y, const list_rebro* lt, const list_rebro* rt);
void out_ahead(const list_rebro* lt, const list_rebro* rt);   // their texts will be wanted soon
bool out_flush();                      // false when stdout failed (errno says why)
// For the edges' texts (locate/edgetexts.cpp): room for n bytes at the end of this thread's
// buffer, and the bytes written there taken; a line as out_line writes it, LF included.
char* out_room(std::size_t n);
void out_took(std::size_t n);
std::string out_linetext(const list* l);
std::string tolocale(const std::string& cp);   // a CP866 text in the locale's encoding
// The messages: Russian where the locale's character set has the letters, else English
// (platform/language.h); say writes a line already in the locale's encoding to stderr, so
// that file names go out as they were given.
std::string tr(const char* ru, const char* en);
std::string helptext();   // --help (locate/help.cpp)
void say(const std::string& text);

// Location (locate/batch.cpp), in root_tree. edgenumbers gives the edges of the model (by
// their ranks where the tree has them) and their count; locateslice fills f[0..to-from)
// with the points xy[2i], xy[2i+1] for i in from..to and their answers, in the points'
// order, located in an order that keeps the tree in the caches unless inorder, sorting in
// s's arrays (each job has its own); locatebatch empties the record of what was found (geometry/located.h)
// and locates the points into it.
struct sorter {
    std::vector<std::uint32_t> keys, tmp, key, count;
};
list_rebro* const* edgenumbers(int* n);
void locateslice(sorter* s, const short* xy, long from, long to, found* f, bool inorder);
// The jobs' way: curvecell is the point's cell (p[0], p[1]) of the curve's coarse grid of
// 64 by 64 cells (the top 12 bits of its place on the curve: a batch's points of one cell
// fall on a few of the tree's paths, in whatever order); locateorder locates the points
// xy[2 (from + order[k])], ... for k in a..b into f[order[k]].
constexpr std::uint32_t curvecells = 1 << 12;
std::uint32_t curvecell(const short* p);
void locateorder(const short* xy, long from, const std::uint32_t* order, long a, long b, found* f);
void locatebatch(const short* xy, long from, long to, bool inorder);

// The points located and their lines written (locate/jobs.cpp) by jobs threads at once,
// in batches held in the record of what was found; the lines in the points' order, the
// same whatever jobs is. False when a job ran out of memory (the run ends then).
struct runplan {
    const short* xy;
    long n;              // points
    int edges;
    bool tsv, inorder;
    int jobs;
};
bool locateall(const runplan& plan);
