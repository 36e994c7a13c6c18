// Terminal input turned into the system's key codes: characters to CP866 bytes, function
// keys and their escape sequences to 500 + PC scan code, Esc + a letter key to Alt, and
// xterm mouse reports in each of their three forms to mouse codes (platform/mouse.h).
// Pure functions over timed events, so that a test table can drive them.
#pragma once

// One input event as curses delivers it: a character (a code point) or, when fn is set,
// a curses KEY_* code; at is the time it arrived, in milliseconds.
struct kbd_event {
    bool fn;
    unsigned code;
    long at;
};

// What the decoder holds between events: an Esc (or the start of an escape sequence),
// kept until the next event or the end of the Esc delay shows what it begins, and the
// key codes decoded and not yet taken.
struct kbd_state {
    int delay = 25;        // ms: an event no later than this after an Esc belongs to it
    // The terminal sends Alt + a letter key as the key's code plus 128 (xterm's eight-bit
    // form, "ø" for Alt+x): known only when the terminal says its mode 1036 stays off
    // after it was asked for. Until then no character is ever taken for Alt.
    bool meta8 = false;
    // What of the mouse a screen follows besides presses and the wheel (mouse_follow):
    // drags and releases, also moves without a button (platform/mouse.h).
    int follow = 0;
    // Events are the locale's bytes, not characters (plain ASCII): a byte above 127 is no
    // character of the locale, and the bytes of one UTF-8 character are one refused key.
    bool bytes = false;
    // 0 nothing, 1 Esc, 2 Esc [ (CSI), 3 Esc O (SS3), 4 Esc [ M (X10 mouse), 5 the first
    // bytes of a UTF-8 character in byte mode
    int held = 0;
    long held_at = 0;      // arrival of the last held event
    char seq[16] = {};     // parameter bytes of a held sequence
    int nseq = 0;          // ... or the X10 mouse report's values, the UTF-8 bytes, so far
    int x10[3] = {};       // the X10 report's values; x10[0] the UTF-8 lead byte, x10[1] its length
    int out[32] = {};      // decoded codes, a ring
    int head = 0, count = 0;
    // curses codes of keys its terminal description names but curses has no KEY_* for
    // (Ctrl with Home, End and the arrows), with the system's codes they stand for; 0: none
    unsigned ext[6][2] = {};
};

// Key code of one event alone, never an Alt key: -1 for no key.
int kbd_code(bool fn, unsigned code);
int kbd_alt(unsigned ch);               // 500 + scan code of the letter key typing ch; -1

void kbd_put(kbd_state& s, kbd_event e);
void kbd_tick(kbd_state& s, long now);   // a held Esc whose follower is late is a key
long kbd_deadline(const kbd_state& s);   // when kbd_tick ends the held part; -1: none
int kbd_take(kbd_state& s);              // next decoded code, -1 when none
