// The mouse's first button in the on-screen picture from its press to its release: a click
// where it did not move, else a drag of the vertex it was pressed on or of the picture;
// and the wheel. Pure: the picture does what each event comes to (task/view.cpp).
#pragma once

struct gesture {
    bool down = false;
    bool dragged = false;
    bool grab = false;   // set by the picture on a press: the press is on a vertex to move
};

enum mouseturn {   // what an event comes to
    mt_none,
    mt_press,      // the cursor to the event's cell; the picture then sets grab
    mt_click,      // Enter at the cursor (where the press put it)
    mt_pan,        // the picture dragged: the cursor's point to the event's cell
    mt_take,       // a vertex's drag begins: taken at the cursor, then the cursor to the cell
    mt_carry,      // ... goes on: the cursor to the cell
    mt_drop,       // ... ends: the cursor to the cell, the vertex put down there
    mt_move,       // the pointer moved, no button down: the cell
    mt_zoomin,     // the wheel: the cursor to the cell, twice as near or as far
    mt_zoomout,
    mt_outside,    // a press outside the grid (the frame's labels)
};

// What the mouse code `code` comes to, ingrid: at a cell of the grid; the gesture goes on.
// *click is set when a press before it had no release: it was a click, which comes first
// (a terminal that drops releases, a script of presses alone).
int mouseturn_of(gesture& g, int code, bool ingrid, bool* click);
// A key came: a press without its release was a click (true), and the gesture is over.
bool mouse_keyed(gesture& g);
