// Mouse events among the key codes: a click or a wheel step at a cell of the page (and,
// while a screen follows the mouse, the first button's moves and its release, and the
// pointer's moves), packed into one code above every key code, and the xterm mouse report
// that gives one.
#pragma once

// m_click is the first button's press; m_drag a move with it held down, m_release its
// release, m_move a move with no button down: those only while a screen follows them
// (plat_mouse_follow).
enum mouse_kind { m_click = 0, m_wheelup = 1, m_wheeldn = 2, m_drag = 3, m_release = 4, m_move = 5 };
// What the mouse reports besides presses and the wheel.
enum mouse_follow { follow_none, follow_drags, follow_moves };

struct mouse_at {
    int kind;   // mouse_kind
    int x, y;   // the cell: row 0..24, column 0..79
};

constexpr int mouse_first = 2000;               // codes mouse_first .. mouse_first + 6 * 2000 - 1
constexpr int mouse_code(int kind, int x, int y) { return mouse_first + kind * 2000 + x * 80 + y; }
constexpr bool is_mouse(int code) { return code >= mouse_first && code < mouse_first + 6 * 2000; }
constexpr mouse_at mouse_of(int code) {
    int c = code - mouse_first;
    return {c / 2000, c % 2000 / 80, c % 80};
}

// The code of one xterm mouse report: button byte b (without the offset of 32 of the
// X10 form), the 1-based column and row, press or release. A press of the first button
// is a click and the wheel's two directions are steps; following drags, a move with the
// first button down is a drag and a release (in the X10 form: button 3) a release;
// following moves, a move without a button is a move too. The rest (other buttons, what
// is not followed) gives -1. A cell beyond the page counts at the page's nearest edge,
// where no box is.
int mouse_report(int b, int col, int row, bool press, int follow = follow_none);
