// The xterm mouse report turned into the system's mouse codes, whichever of the three
// encodings (X10, SGR 1006, urxvt 1015) carried it.
#include "platform/mouse.h"

int mouse_report(int b, int col, int row, bool press, int follow) {
    if (b < 0) return -1;
    // Bits 2-4 are Shift, Meta and Ctrl, bit 5 motion, bits 6 and 7 the wheel and the
    // extra buttons; the low two bits number the button within its group (3: release in
    // the X10 form, which does not say which button; only the first is ever held here).
    int button = b & ~(4 | 8 | 16);
    int kind;
    if (button == 32 || button == 35) {   // a move (the X10 form's with no button reads as a release)
        if (follow < (button == 32 ? follow_drags : follow_moves)) return -1;
        kind = button == 32 ? m_drag : m_move;
    } else if (!press || button == 3) {
        if (follow < follow_drags || (button != 0 && button != 3)) return -1;
        kind = m_release;
    } else {
        switch (button) {
        case 0: kind = m_click; break;
        case 64: kind = m_wheelup; break;
        case 65: kind = m_wheeldn; break;
        default: return -1;
        }
    }
    int x = row - 1, y = col - 1;
    if (x < 0) x = 0;
    if (x > 24) x = 24;
    if (y < 0) y = 0;
    if (y > 79) y = 79;
    return mouse_code(kind, x, y);
}
