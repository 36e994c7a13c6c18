// Decoding of terminal input into the system's key codes. curses turns the sequences its
// terminal description knows into KEY_* codes; what it passes through as characters (an
// Esc with a follower, sequences of another terminal type) is decoded here.
#define NCURSES_WIDECHAR 1
#include "platform/keyboard.h"

#include <curses.h>

#include <cstring>

#include "platform/cp866.h"
#include "platform/keycodes.h"
#include "platform/layout.h"
#include "platform/mouse.h"

namespace {
struct fnkey {
    int curses;
    int code;
};
const fnkey fnkeys[] = {
    {KEY_UP, 572}, {KEY_DOWN, 580}, {KEY_LEFT, 575}, {KEY_RIGHT, 577},
    {KEY_HOME, 571}, {KEY_END, 579}, {KEY_PPAGE, 573}, {KEY_NPAGE, 581},
    {KEY_IC, 582}, {KEY_DC, 583}, {KEY_BTAB, 515}, {KEY_ENTER, 500},
    {KEY_BACKSPACE, 8}, {KEY_F(11), 633}, {KEY_F(12), 634},
    // the keypad's corners, as the PC keypad gives them with Num Lock off
    {KEY_A1, 571}, {KEY_A3, 573}, {KEY_C1, 579}, {KEY_C3, 581},
    // the PC keyboard gives the grey keys the same codes with Shift held
    {KEY_SR, 572}, {KEY_SF, 580}, {KEY_SLEFT, 575}, {KEY_SRIGHT, 577},
    {KEY_SHOME, 571}, {KEY_SEND, 579}, {KEY_SPREVIOUS, 573}, {KEY_SNEXT, 581},
    {KEY_SIC, 582}, {KEY_SDC, 583},
};

void emit(kbd_state& s, int code) {
    if (code < 0 || s.count == static_cast<int>(sizeof s.out / sizeof s.out[0])) return;
    s.out[(s.head + s.count) % (sizeof s.out / sizeof s.out[0])] = code;
    ++s.count;
}

// The cursor keys' finals, shared by the CSI and the SS3 forms; -1 for any other final.
int cursor_code(unsigned final) {
    switch (final) {
    case 'A': return 572;
    case 'B': return 580;
    case 'C': return 577;
    case 'D': return 575;
    case 'H': return 571;
    case 'F': return 579;
    default: return -1;
    }
}

// Ctrl with a cursor key's final: Ctrl+Home, Ctrl+End and the arrows of the PC keyboard.
int ctrl_code(unsigned final) {
    switch (final) {
    case 'H': return 619;
    case 'F': return 617;
    case 'A': return 641;
    case 'B': return 645;
    case 'C': return 616;
    case 'D': return 615;
    default: return -1;
    }
}

// The decimal parameters of a held sequence, separated by ';' (an empty one is 0); the
// count, or -1 when anything else is among them or there are more than max.
int params(const kbd_state& s, int from, int* p, int max) {
    int k = 0;
    p[0] = 0;
    for (int i = from; i < s.nseq; ++i) {
        if (s.seq[i] == ';') {
            if (++k == max) return -1;
            p[k] = 0;
        } else if (s.seq[i] >= '0' && s.seq[i] <= '9') {
            p[k] = p[k] * 10 + (s.seq[i] - '0');
            if (p[k] > 99999) return -1;
        } else {
            return -1;
        }
    }
    return k + 1;
}

// The code of a finished CSI sequence (Esc [ params final) in the xterm / VT220 / rxvt
// forms: keys, Ctrl with Home, End and the arrows, and the mouse reports of the SGR form
// (Esc [ < b ; x ; y M or m) and the urxvt form (Esc [ b+32 ; x ; y M). Other modified
// keys and everything else give -1 and are dropped whole.
int csi_code(const kbd_state& s, unsigned final) {
    int p[3];
    if (s.nseq > 0 && s.seq[0] == '<') {
        if ((final != 'M' && final != 'm') || params(s, 1, p, 3) != 3) return -1;
        return mouse_report(p[0], p[1], p[2], final == 'M', s.follow);
    }
    int np = params(s, 0, p, 3);
    if (np == 3) return final == 'M' ? mouse_report(p[0] - 32, p[1], p[2], true, s.follow) : -1;
    if (np == 2 && p[0] == 1 && p[1] == 5) return ctrl_code(final);
    if (np == 1 && final == '^') return p[0] == 7 || p[0] == 1 ? 619 : p[0] == 8 || p[0] == 4 ? 617 : -1;
    int n = 0;
    for (int i = 0; i < s.nseq; ++i) {
        if (s.seq[i] < '0' || s.seq[i] > '9') return -1;
        n = n * 10 + (s.seq[i] - '0');
        if (n > 99) return -1;
    }
    if (final == '~') {
        switch (n) {
        case 1: case 7: return 571;
        case 2: return 582;
        case 3: return 583;
        case 4: case 8: return 579;
        case 5: return 573;
        case 6: return 581;
        case 11: case 12: case 13: case 14: case 15: return 559 + (n - 11);
        case 17: case 18: case 19: case 20: case 21: return 564 + (n - 17);
        case 23: return 633;
        case 24: return 634;
        default: return -1;
        }
    }
    if (n > 1) return -1;
    if (final == 'Z') return 515;
    return cursor_code(final);
}

// The code of Esc O final: cursor keys, F1-F4, and the keypad in application mode; rxvt
// gives Ctrl with the arrows as the lower-case finals.
int ss3_code(unsigned final) {
    if (int c = cursor_code(final); c >= 0) return c;
    if (final >= 'a' && final <= 'd') return ctrl_code(final - 'a' + 'A');
    switch (final) {
    case 'P': case 'Q': case 'R': case 'S': return 559 + static_cast<int>(final - 'P');
    case 'M': return 500;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default:
        if (final >= 'p' && final <= 'y') return static_cast<int>('0' + (final - 'p'));
        return -1;
    }
}

bool is_char(const kbd_event& e, unsigned lo, unsigned hi) { return !e.fn && e.code >= lo && e.code <= hi; }

// xterm without metaSendsEscape (its default) sends Alt + a key as the key's code plus
// 128, which a UTF-8 terminal delivers as the character of that code: Alt+x as U+00F8.
// Those are letters of other languages too ("ø", "é"), so the form is read only where
// the terminal is known to send it (meta8), and then only for the Latin letters: Alt + a
// digit or a sign would collide with characters the code page has (U+00B0 is Alt+0).
// -1 for any other code.
int eight_bit_alt(unsigned code) {
    unsigned c = code - 0x80;
    if (code < 0x80 || code > 0xFF || !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return -1;
    return kbd_alt(c);
}

// A character typed: its key code, or Alt where the terminal sends the eight-bit form.
int char_code(const kbd_state& s, const kbd_event& e) {
    if (s.meta8 && !e.fn)
        if (int a = eight_bit_alt(e.code); a >= 0) return a;
    return kbd_code(e.fn, e.code);
}

// A byte above 127 in byte mode that belongs to no UTF-8 character: the eight-bit Alt
// form where the terminal sends it, else no character of the locale.
int lone_byte(const kbd_state& s, unsigned b) {
    int a = s.meta8 ? eight_bit_alt(b) : -1;
    return a >= 0 ? a : key_refused;
}

// The length of the UTF-8 character that byte b begins; 0 when b begins none.
int utf8_length(unsigned b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// The terminal's answer to the question whether mode 1036 is set (DECRQM): Esc [ ? 1036 ;
// value $ y. The value 1 or 3 (set, permanently set) means Esc-prefixed Alt; 2 or 4
// (reset, permanently reset) means the terminal knows the mode and keeps it off, so it
// sends the eight-bit form; 0 (not known) changes nothing.
void mode_report(kbd_state& s) {
    static const char head[] = "?1036;";
    int n = static_cast<int>(sizeof head) - 1;
    if (s.nseq != n + 2 || std::memcmp(s.seq, head, static_cast<std::size_t>(n)) != 0 || s.seq[n + 1] != '$') return;
    char v = s.seq[n];
    if (v == '2' || v == '4') s.meta8 = true;
    if (v == '1' || v == '3') s.meta8 = false;
}

// The held part ends without a follower: a lone Esc, Alt + the key of [ or O, a UTF-8
// character cut short (refused), or an unfinished sequence, which is dropped.
void release(kbd_state& s) {
    if (s.held == 1) emit(s, 501);
    else if (s.held == 5) emit(s, s.nseq == 0 ? lone_byte(s, static_cast<unsigned>(s.x10[0])) : key_refused);
    else if (s.held != 4 && s.nseq == 0) emit(s, kbd_alt(s.held == 2 ? '[' : 'O'));
    s.held = 0;
    s.nseq = 0;
}
}  // namespace

// The X10 mouse report: Esc [ M and three events, each a value + 32 (button, column,
// row); a terminal in the UTF-8 extension (1005) sends the larger ones as characters.
static void x10_part(kbd_state& s, const kbd_event& e) {
    if (e.fn || e.code < 32) {   // not a report after all: dropped, the event goes on
        s.held = 0;
        s.nseq = 0;
        kbd_put(s, e);
        return;
    }
    s.x10[s.nseq++] = static_cast<int>(e.code > 0xFFFF ? 0xFFFF : e.code) - 32;
    s.held_at = e.at;
    if (s.nseq < 3) return;
    s.held = 0;
    s.nseq = 0;
    emit(s, mouse_report(s.x10[0], s.x10[1], s.x10[2], (s.x10[0] & 3) != 3, s.follow));
}

int kbd_code(bool fn, unsigned code) {
    if (fn) {
        if (code >= static_cast<unsigned>(KEY_F(1)) && code <= static_cast<unsigned>(KEY_F(10)))
            return 559 + static_cast<int>(code - KEY_F(1));
        for (const fnkey& k : fnkeys)
            if (static_cast<unsigned>(k.curses) == code) return k.code;
        return -1;
    }
    switch (code) {
    case 13: return 500;
    case 27: return 501;
    case 127: return 8;      // the Backspace key of most terminals
    case 0: return 503;      // Ctrl+@: the PC keyboard gives a zero byte and scan code 3
    default: break;
    }
    if (code < 0x80) return static_cast<int>(code);
    // A character the system cannot hold is still a key the user pressed: it comes out as
    // the refusal, so that it is answered rather than lost without a sign. (Without a
    // locale that decodes them, curses passes the bytes of a UTF-8 character one by one.)
    int c = cp866::from_unicode(static_cast<char32_t>(code));
    return c >= 0 ? c : key_refused;
}

int kbd_alt(unsigned ch) {
    layout_pos p = layout_find(static_cast<char32_t>(ch));
    return p.key < 0 ? -1 : 500 + layout_scan(p.key);
}

void kbd_put(kbd_state& s, kbd_event e) {
    if (s.held && e.at - s.held_at > s.delay) release(s);
    if (e.fn && s.held == 0)
        for (auto& x : s.ext)
            if (x[0] && x[0] == e.code) {
                emit(s, static_cast<int>(x[1]));
                return;
            }
    switch (s.held) {
    case 0:
        if (is_char(e, 27, 27)) {
            s.held = 1;
            s.held_at = e.at;
            return;
        }
        if (s.bytes && is_char(e, 0x80, 0xFF)) {
            if (int n = utf8_length(e.code); n > 0) {
                s.held = 5;
                s.held_at = e.at;
                s.x10[0] = static_cast<int>(e.code);
                s.x10[1] = n;
                s.nseq = 0;
            } else {
                emit(s, lone_byte(s, e.code));
            }
            return;
        }
        emit(s, char_code(s, e));
        return;
    case 1:
        if (is_char(e, '[', '[') || is_char(e, 'O', 'O')) {
            s.held = e.code == '[' ? 2 : 3;
            s.held_at = e.at;
            s.nseq = 0;
            return;
        }
        if (!e.fn && kbd_alt(e.code) >= 0) {
            s.held = 0;
            emit(s, kbd_alt(e.code));
            return;
        }
        s.held = 0;   // Esc and another key: two keys
        emit(s, 501);
        kbd_put(s, e);
        return;
    case 4: x10_part(s, e); return;
    case 5:
        if (is_char(e, 0x80, 0xBF)) {   // the character's next byte
            s.held_at = e.at;
            if (++s.nseq + 1 < s.x10[1]) return;
            s.held = 0;
            s.nseq = 0;
            emit(s, key_refused);
            return;
        }
        release(s);   // cut short: what came of it is refused, the event goes on
        kbd_put(s, e);
        return;
    default:
        if (is_char(e, 0x20, 0x3F)) {   // parameter and intermediate bytes
            if (s.nseq == static_cast<int>(sizeof s.seq))
                s.seq[0] = '?';   // far too long for a key: read to its end and dropped
            else
                s.seq[s.nseq++] = static_cast<char>(e.code);
            s.held_at = e.at;
            return;
        }
        if (s.held == 2 && s.nseq == 0 && is_char(e, 'M', 'M')) {
            s.held = 4;
            s.held_at = e.at;
            return;
        }
        if (s.held == 2 && is_char(e, 'y', 'y')) {
            mode_report(s);
            s.held = 0;
            s.nseq = 0;
            return;
        }
        if (is_char(e, 0x40, 0x7E)) {
            int code = s.held == 2 ? csi_code(s, e.code) : s.nseq == 0 ? ss3_code(e.code) : -1;
            s.held = 0;
            s.nseq = 0;
            emit(s, code);
            return;
        }
        release(s);   // not a sequence after all
        kbd_put(s, e);
        return;
    }
}

void kbd_tick(kbd_state& s, long now) {
    if (s.held && now >= kbd_deadline(s)) release(s);
}

long kbd_deadline(const kbd_state& s) { return s.held ? s.held_at + s.delay + 1 : -1; }

int kbd_take(kbd_state& s) {
    if (s.count == 0) return -1;
    int c = s.out[s.head];
    s.head = (s.head + 1) % static_cast<int>(sizeof s.out / sizeof s.out[0]);
    --s.count;
    return c;
}
