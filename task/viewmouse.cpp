// The picture's mouse gestures: presses, drags, releases and the wheel turned into what
// each comes to, from the state of the first button.
#include "task/viewmouse.h"

#include "platform/mouse.h"

bool mouse_keyed(gesture& g) {
    bool click = g.down && !g.dragged;
    g = gesture{};
    return click;
}

int mouseturn_of(gesture& g, int code, bool ingrid, bool* click) {
    *click = false;
    switch (mouse_of(code).kind) {
    case m_click:
        *click = mouse_keyed(g);
        if (!ingrid) return mt_outside;
        g.down = true;
        return mt_press;
    case m_drag: {
        if (!g.down) return mt_none;
        bool first = !g.dragged;
        g.dragged = true;
        if (!g.grab) return mt_pan;
        return first ? mt_take : mt_carry;
    }
    case m_release: {
        if (!g.down) return mt_none;
        gesture was = g;
        g = gesture{};
        if (!was.dragged) return mt_click;
        return was.grab ? mt_drop : mt_none;
    }
    case m_move: return ingrid ? mt_move : mt_none;
    case m_wheelup:
    case m_wheeldn:
        *click = mouse_keyed(g);
        if (!ingrid) return mt_none;
        return mouse_of(code).kind == m_wheelup ? mt_zoomin : mt_zoomout;
    default: return mt_none;
    }
}
