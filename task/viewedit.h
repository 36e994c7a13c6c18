// The editing mode of the on-screen picture (task/view.cpp gives it the keys, clicks and
// drags while it is on): edges added end by end at the cursor, deleted under it, vertices
// taken and moved with their edges, each edit checked exactly before it is made
// (task/graphedit.h) and the computation run again after it, the located points searched
// again on the new graph; and what leaving the picture does with the edits.
#pragma once
#include <string>
#include <vector>

#include "picture/viewparts.h"
#include "task/graphedit.h"

enum edittool { t_draw, t_delete };   // what a click (and Enter) does

struct viewedit {
    bool on = false;            // the mode is on: its keys, its hints
    bool begun = false;         // g holds an editing of the input data
    graphedit g;
    int tool = t_draw;
    bool half = false;          // an edge's first end is placed, at first
    gpt first{0, 0};
    bool taken = false;         // the vertex at from is taken to be moved
    gpt from{0, 0};
    // Per point of the record of what was found: located while the graph was edited, so
    // that it has no report in the results text, which belongs to the data before.
    std::vector<bool> extra;
    std::string note;           // what the last action did, or why it was refused (CP866)
    bool refused = false;       // ... refused: the caller rings the bell
};

// What the keys and the mouse ask for at the cursor.
enum editact {
    ea_enter,     // draw tool: an edge's first or second end, or the taken vertex put
                  // down; delete tool: the edge under the cursor deleted
    ea_delete,    // the edge under the cursor deleted
    ea_take,      // the vertex under the cursor taken; one taken already is put down
    ea_back,      // a half-drawn edge dropped, a taken vertex put back
    ea_undo,
    ea_redo,
    ea_dropall,   // every edit undone (each can be redone)
};

// The keys of the mode: the action a key stands for (editact), ek_mode where it ends the
// mode (F4, and Esc with no edit under way), ek_none for keys it does not take; Tab
// changes the tool itself. (Undo and redo, Ctrl+Z and Ctrl+Y, are the picture's in
// either mode.)
enum { ek_none = -1, ek_mode = -2 };
int editkeyof(viewedit& e, int key);
// The picture's frame (page rows 1 to row, the whole width) with the mode in its title, and
// the labels on its bottom line: the mode's, and in it the tools'.
void editframe(const viewedit& e, int row);
// A click on the page's cell x, y: a tool's label chooses it; true for the mode's label
// (the mode to be turned on or off).
bool editlabel(viewedit& e, int row, int x, int y);

// Begins an editing of the input data (dsyms) where none has begun. The picture may show
// the last calculation of other data: the computation then runs on the input data, and
// true says so (the scene is to be rebuilt).
bool editbegin(viewedit& e);
// Does what act asks for at the cursor of v; true when the graph changed, and the
// computation has run again on it (the scene is to be rebuilt). note says what was done.
bool editdo(viewedit& e, const viewpic::viewer& v, int act);
// The point an end put at the cursor takes: the vertex within the cursor's cell nearest
// its centre, else the cursor's own point.
gpt snapped(const viewedit& e, const viewpic::viewer& v);
bool vertexat(const viewedit& e, const viewpic::viewer& v, gpt* p);   // that vertex, if any
// The lines of the edit under way, in the draft's ink: the half-drawn edge to the cursor,
// the taken vertex's edges to where it would go.
void editdraft(const viewedit& e, const viewpic::viewer& v, std::vector<viewpic::segment>& segs);
// The comment window's line while nothing else is said: what Enter would do at the cursor.
std::string editcursor(const viewedit& e, const viewpic::viewer& v);
const char* edithint(const viewedit& e);   // the key-hint line

// A point located at (x, y) while the graph is edited: its answers into the record (no
// report), the bell. The answer's text is the caller's.
void editfind(viewedit& e, float x, float y);
// True while the graph differs from the input data the editing began with.
bool editchanged(const viewedit& e);

// Leaving the picture with edits: with no edge left they are dropped (the form needs
// one), else the question of the form's editing, "Запомнить новые данные ?": Да makes them
// the input data (the form laid out from them and drawn into the page `under`, which the
// picture covers), Нет drops them, Esc stays. Dropped edits leave the data and the
// computation as the editing found them. Returns false to stay in the picture; *handed
// whether the edits became the input data; *note what the comment window says afterwards.
bool editleave(viewedit& e, unsigned char* under, bool* handed, std::string* note);
