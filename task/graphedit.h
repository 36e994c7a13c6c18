// The editing of the input data's graph, as the view draws it: an edge added or deleted, a
// vertex moved with all its edges, each edit checked exactly for crossings before it is
// made; undo and redo back to the data the editing began with. No screen and no keys.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct gpt {
    int x, y;
};
struct gedge {           // as the values give it: start, end
    gpt a, b;
};

// One change of the value string: the bytes `out` at offset `at` replaced by `in`. An
// edit is the changes in the order they were made, so undoing them in the reverse order
// gives back the string byte for byte.
struct gsplice {
    std::size_t at;
    std::string out, in;
};
struct gedit {
    std::vector<gsplice> parts;
    std::string note;    // what the edit did, CP866
};

// The state of one editing: the value string (the edge count, then start X, start Y, end
// X, end Y of each edge, each value followed by 0x01) as edited, its edges as the
// computation reads them, the edits to undo and to redo.
struct graphedit {
    std::string opened;          // the value string the editing began with
    std::string values;
    std::vector<gedge> edges;    // in input order: edge k is edges[k - 1]
    std::vector<gedit> done;     // the last made on top
    std::vector<gedit> undone;   // the next to redo on top
    std::string note;            // what the last call did, or why it refused, CP866
};

constexpr int edit_maxedges = 999;   // what the form holds
constexpr int edit_maxcoord = 9999;  // coordinates are whole numbers 0..9999

// Begins an editing of the value string (none: an empty graph).
void editopen(graphedit* g, const char* values);

// The edits. Each either is made (true; the redo list is dropped, note says what was done
// and names the edge's number) or refused with nothing changed (false; note says why:
// an end outside 0..9999, the form's 999 edges, a horizontal edge, which the computation
// drops, an edge given twice, or the first edge it would cross, touch away from a shared
// end or overlap, and where).
bool editadd(graphedit* g, gpt a, gpt b);
bool editdelete(graphedit* g, int number);      // edge `number`, from 1
// Every end of an edge at `from` moves to `to`.
bool editmove(graphedit* g, gpt from, gpt to);

// Undo and redo of the last edit; false when there is none.
bool editundo(graphedit* g);
bool editredo(graphedit* g);
// Every edit undone (each can be redone): the data the editing began with.
bool editdropall(graphedit* g);
// The values differ from those the editing began with.
bool edited(const graphedit& g);

// What the user points at, within the box x0..x1 x y0..y1 (a cell of the view), nearest
// its centre, ties to the lower edge number: a vertex (false when none lies in it), and
// an edge that passes through it (its number, 0 when none does).
struct gbox {
    double x0, y0, x1, y1;
};
bool vertexin(const graphedit& g, const gbox& b, gpt* v);
int edgein(const graphedit& g, const gbox& b);
