// The terminal back end's input: curses events fed to the key decoder with their arrival
// times, and the key wait, which also wakes for a signal or the end of an Esc delay.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/terminal.h"
#include "platform/termparts.h"

using namespace tty;

namespace {
kbd_state kbd;
bool mouse_on = false;           // the terminal reports the mouse to us
bool curses_holds_esc = false;   // curses itself waits the Esc delay after an Esc
int idle_reads = 0;              // input reported ready but nothing came: end of input

long now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// One event read without waiting for more than curses' own Esc delay; false when none.
bool read_event() {
    wint_t wc = 0;
    long t0 = now_ms();
    int r;
    if (locale_ascii()) {
        // In plain ASCII curses cannot decode a byte above 127 and swallows it without a
        // word (the bytes of a UTF-8 character typed anyway among them); read byte by byte,
        // so that the decoder sees them and refuses them aloud.
        int c = wgetch(stdscr);
        if (c == ERR) return false;
        r = c >= KEY_MIN ? KEY_CODE_YES : OK;
        wc = static_cast<wint_t>(c);
    } else {
        r = wget_wch(stdscr, &wc);
        if (r == ERR) return false;
    }
    idle_reads = 0;
    if (r == KEY_CODE_YES && wc == KEY_RESIZE) {
        werase(stdscr);
        redraw();
        return true;
    }
    long at = t0;
    // An Esc curses held back for its delay arrived that long before it came out.
    if (r == OK && wc == 27 && curses_holds_esc && now_ms() - t0 >= kbd.delay) at = now_ms() - kbd.delay;
    kbd_put(kbd, kbd_event{r == KEY_CODE_YES, static_cast<unsigned>(wc), at});
    return true;
}

// Waits for input, a signal, or the time limit (ms, -1 none).
void wait_input(int limit) {
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {wake[0], POLLIN, 0}};
    int n = poll(p, wake[0] >= 0 ? 2 : 1, limit);
    if (n > 0 && (p[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
        note_hangup();
    } else if (n > 0 && (p[0].revents & POLLIN)) {
        // Ready input that yields nothing, again and again, is the end of the input.
        if (++idle_reads > 100) note_hangup();
    }
    if (n > 0 && wake[0] >= 0 && (p[1].revents & POLLIN)) {
        char buf[16];
        while (read(wake[0], buf, sizeof buf) > 0) {
        }
    }
}

// A termination signal has arrived. After a hang-up nothing is written to a terminal
// that is gone; the alarm set by the handler keeps the way out from hanging on one.
int signal_key() {
    if (hung_up()) gone = 1;
    return key_signal;
}

int escdelay_setting() {
    const char* e = std::getenv("ESCDELAY");
    if (e && *e) {
        char* end = nullptr;
        long v = std::strtol(e, &end, 10);
        if (*end == 0 && v >= 0 && v <= 10000) return static_cast<int>(v);
    }
    return 25;
}

// The curses code of a key its terminal description names by capability cap; 0: none.
unsigned named_key(const char* cap) {
    const char* s = tigetstr(cap);
    if (!s || s == reinterpret_cast<const char*>(-1)) return 0;
    int k = key_defined(s);
    return k > 0 ? static_cast<unsigned>(k) : 0;
}

// Mouse reports are asked for through curses, which sends what the terminal description
// gives for it (xterm's includes the SGR form; others get the 1000 mode alone, so the SGR
// form is asked for besides: it has no limit of 223 columns, and its releases name their
// button). The reports themselves come to the key decoder as characters: curses' own
// reading of them is switched off, so that one decoder sees every form of them.
// A sequence straight to the terminal. The order against what curses still holds in its
// buffer does not matter for the mouse modes; putp would leave it in stdio's buffer
// until the exit.
void send(const char* seq) {
    std::fputs(seq, stdout);
    std::fflush(stdout);
}

// A terminal whose description curses knows no mouse for is asked for nothing.
void start_mouse() {
    if (mousemask(BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr) == 0) return;
    mouseinterval(0);
    send("\033[?1006h");
    add_restore("\033[?1006l\033[?1000l");
}

// xterm sends Alt + a key as Esc and the key only in mode 1036 (metaSendsEscape), which
// is off by default. The mode's value is saved (XTSAVE) and set; at the end it is reset
// and the saved value restored (XTRESTORE): xterm ends as the user had it, a terminal
// with the mode but without the save ends with the mode off, its default, and a terminal
// without either ignores private modes it does not know (a restore with nothing saved
// changes nothing).
constexpr const char* meta_on = "\033[?1036s\033[?1036h";
constexpr const char* meta_off = "\033[?1036l\033[?1036r";
// Then the terminal is asked whether the mode is set (DECRQM): a terminal that knows the
// mode and still reports it off sends Alt as the eight-bit form, which only then is read
// as Alt (platform/keyboard.h). Terminals that do not know the question ignore it.
constexpr const char* meta_ask = "\033[?1036$p";
}  // namespace

void tty::setup_input(bool mouse) {
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(escdelay_setting());
    kbd = kbd_state{};
    kbd.delay = get_escdelay();
    kbd.bytes = locale_ascii();
    curses_holds_esc = key_defined("\033") < 0;
    const struct {
        const char* name;
        unsigned code;
    } ctrl[6] = {{"kHOM5", 619}, {"kEND5", 617}, {"kUP5", 641}, {"kDN5", 645}, {"kLFT5", 615}, {"kRIT5", 616}};
    for (int k = 0; k < 6; ++k) {
        kbd.ext[k][0] = named_key(ctrl[k].name);
        kbd.ext[k][1] = ctrl[k].code;
    }
    idle_reads = 0;
    mouse_on = mouse;
    if (mouse) start_mouse();
    keyok(KEY_MOUSE, FALSE);
    send(meta_on);
    add_restore(meta_off);
    send(meta_ask);
}

void tty::close_input() {
    send(meta_off);
    if (!mouse_on) return;
    mousemask(0, nullptr);
    send("\033[?1006l");
    mouse_on = false;
}

// Alt+X, which ends the program from any key wait.
constexpr int alt_x = 545;

int term_getkey() {
    if (!is_open) return 501;
    for (;;) {
        if (pending_sig) return signal_key();
        int k = kbd_take(kbd);
        // While the notice hides the page a key would act unseen; only the way out counts.
        if (k >= 0 && notice_shown() && k != alt_x) continue;
        if (k >= 0 && is_mouse(k) && !mouse_on) continue;   // reports nobody asked for
        if (k >= 0) return k;
        if (read_event()) continue;
        long now = now_ms();
        kbd_tick(kbd, now);
        if (kbd.count) continue;
        long dl = kbd_deadline(kbd);
        wait_input(dl < 0 ? -1 : static_cast<int>(dl > now ? dl - now : 0));
    }
}

int term_keywaiting() {
    if (!is_open) return 0;
    while (!pending_sig && kbd.count == 0 && !kbd.held && read_event()) {
        while (notice_shown() && kbd.count > 0 && kbd.out[kbd.head] != alt_x) kbd_take(kbd);
    }
    if (!pending_sig && kbd.count == 0 && !kbd.held) {
        pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) note_hangup();
    }
    return pending_sig || kbd.count > 0 || kbd.held;
}

int term_signal() { return pending_sig; }

// Mode 1000 reports presses and releases, 1002 also moves while a button is down, 1003
// every move. Each replaces the others (and 1000's reset at the end ends any of them).
void term_mouse_follow(int what) {
    kbd.follow = what;
    if (!is_open || !mouse_on) return;
    send(what == follow_moves ? "\033[?1003h" : what == follow_drags ? "\033[?1002h" : "\033[?1000h");
}
