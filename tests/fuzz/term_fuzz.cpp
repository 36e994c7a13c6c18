// Fuzzing the decoding of terminal input: the input is a stream of timed events as curses
// hands them over (characters of any code point, KEY_* codes, Esc delays passing), fed to
// the decoder and taken from it one key at a time, as the key wait does. Every key that
// comes out must be one the system knows (a CP866 byte, 500 + a scan code, or a mouse
// event at a cell of the page); and where the stream holds no Esc and no function key,
// each character with a CP866 form gives exactly its one key: nothing lost, nothing added,
// and no character is ever a key without one (no Alt from a letter, in either mode). The
// first byte chooses the mode: characters (a locale that decodes them) or bytes (ASCII).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {
[[noreturn]] void finding(const char* what, long a) {
    std::fprintf(stderr, "term_fuzz: %s (%ld)\n", what, a);
    std::abort();
}

// 500 + a scan code: the PC keyboard's run to 500 + 145 (Ctrl+Down).
bool known(int k) { return (k >= 0 && k <= 255) || (k >= 499 && k <= 645) || is_mouse(k); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, std::size_t n) {
    if (n == 0) return 0;
    kbd_state s;
    s.delay = 25;
    s.bytes = d[0] & 1;
    long now = 0;
    int out = 0, expected = 0;
    bool plain = true;   // no Esc, no function key so far
    auto drain = [&] {
        for (int k; (k = kbd_take(s)) >= 0;) {
            if (!known(k)) finding("unknown key code", k);
            // Without an Esc nothing but Enter (CR) and Ctrl+@ comes out above the bytes.
            if (plain && k >= 500 && k != 500 && k != 503) finding("a character taken for a key", k);
            ++out;
        }
        if (s.count != 0) finding("keys left after taking them all", s.count);
    };
    for (std::size_t i = 1; i + 1 < n;) {
        uint8_t op = d[i++];
        now += op >> 5 == 7 ? 40 + d[i] : op >> 5;   // gaps of 0..6 ms, or beyond the delay
        if ((op & 0x18) == 0x18) {                    // time passes with no event
            kbd_tick(s, now);
            drain();
            continue;
        }
        unsigned code;
        bool fn = op & 0x10;
        if (fn) {
            code = 0400 + d[i++];                      // curses' KEY_* codes
        } else if (op & 0x08) {
            if (i + 2 > n) break;
            code = (static_cast<unsigned>(d[i]) << 8 | d[i + 1]) % 0x110000;
            if (op & 0x04) code |= 0x10000;            // beyond the 16-bit plane too
            i += 2;
        } else {
            code = d[i++];
        }
        if (fn || code == 27) plain = false;
        if (plain && !s.bytes && kbd_code(false, code) >= 0) ++expected;
        kbd_put(s, kbd_event{fn, code, now});
        drain();
        long dl = kbd_deadline(s);
        if (dl >= 0 && dl < now - 1000000) finding("a deadline long past", dl);
    }
    // The last held Esc comes out once its delay has passed.
    now += s.delay + 10;
    kbd_tick(s, now);
    drain();
    if (s.held) finding("an Esc still held after its delay", s.held);
    if (plain && !s.bytes && out != expected) finding("keys lost or added in plain input", out - expected);
    return 0;
}
