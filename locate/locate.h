// The parts of zok-locate, the computation for scripts: reading the edge and point files,
// the buffered output in the locale's encoding, and the location of the points in batches.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "console/types.h"

struct list_rebro;

// Input (locate/inputs.cpp). The edges as a value string (the count, then four values per
// edge, each followed by 0x01), as the shell's form or a library data file holds them, and
// the points as pairs of whole numbers. A refusal is written to stderr as "FILE:LINE:
// reason" (or "FILE: reason" for the file as a whole); false then.
bool readedges(const char* name, std::string* values);
// An input without points is refused unless none is true.
bool readpoints(const char* name, std::vector<short>* xy, bool none = false);
// The name a file is given in messages: "-" is standard input.
const char* shownname(const char* name);

// Output (locate/output.cpp): everything goes through one buffer to stdout.
void out_bytes(const char* s, std::size_t n);
void out_line(const list* l);          // a line of the results text: cells up to the last
                                       // non-blank one, in the locale's encoding, LF; its
                                       // Russian words in English where the locale has none
// The table's lines: out_edges makes the text of each of the n edges once (the four
// coordinates of a whole-numbered graph), out_tsv writes a point's line with its two
// answers, which must be among them (none for no edge on that side).
void out_edges(list_rebro* const* edge, int n);
void out_tsv(int x, int y, const list_rebro* lt, const list_rebro* rt);
void out_ahead(const list_rebro* lt, const list_rebro* rt);   // their texts will be wanted soon
bool out_flush();                      // false when stdout failed (errno says why)
std::string tolocale(const std::string& cp);   // a CP866 text in the locale's encoding
// The messages: Russian where the locale's character set has the letters, else English
// (platform/language.h); say writes a line already in the locale's encoding to stderr, so
// that file names go out as they were given.
std::string tr(const char* ru, const char* en);
void say(const std::string& text);

// Location (locate/batch.cpp), in root_tree. edgenumbers gives the edges of the model (by
// their ranks where the tree has them) and their count; locatebatch empties the record of
// what was found (geometry/located.h) and fills it with the points xy[2i], xy[2i+1] for i
// in from..to and their answers, in the points' order, located in an order that keeps the
// tree in the caches unless inorder, by the fast descent's blocks where blocks (else node
// by node).
list_rebro* const* edgenumbers(int* n);
void locatebatch(const short* xy, long from, long to, bool inorder, bool blocks);
