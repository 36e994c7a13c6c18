// The ncursesw back end: the page drawn on the terminal, keys read and decoded, the
// termination and crash signals, and the user's terminal given back.
#define NCURSES_WIDECHAR 1
#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>

#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/look.h"
#include "platform/platform.h"

namespace {
constexpr int rows = 25, cols = 80;

SCREEN* scrn = nullptr;
bool is_open = false;
volatile sig_atomic_t gone = 0;   // the terminal hung up: nothing more is written to it
termios shell_tio;          // the tty modes found at start, for the crash path
bool have_tio = false;

int colours = 0;            // 16, 8, or 0 for the monochrome look
wchar_t glyph[256];         // what each CP866 byte shows as
attr_t glyph_attr[256];     // A_ALTCHARSET where a line-drawing fallback is used

unsigned char shown[page_bytes];   // the page as last drawn, to draw only changes
bool shown_valid = false;
const unsigned char* last_page = nullptr;
int last_x = 50, last_y = 50;
bool too_small = false;
int cursor_shown = -1;

kbd_state kbd;
bool curses_holds_esc = false;   // curses itself waits the Esc delay after an Esc
int idle_reads = 0;              // input reported ready but nothing came: end of input

volatile sig_atomic_t pending_sig = 0;
int wake[2] = {-1, -1};          // the signal handler's wake-up for the key wait

constexpr int stop_sigs[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int fatal_sigs[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction old_stop[4], old_fatal[5], old_alarm;

char restore_seq[512];           // written by the crash path: attributes, cursor, screen
std::size_t restore_len = 0;
char alt_stack[64 * 1024];

long now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool hung_up();

// Gives the terminal back from inside a signal handler: the sequence prepared at the
// start and the tty modes found at the start. The sequence goes to a terminal that is
// still there in one write that cannot block (the handler may have interrupted a write
// stuck on it); the descriptor's flags, shared with the user's shell, are put back.
void restore_from_handler() {
    if (!gone && !hung_up() && restore_len) {
        int fl = fcntl(STDOUT_FILENO, F_GETFL);
        if (fl >= 0) fcntl(STDOUT_FILENO, F_SETFL, fl | O_NONBLOCK);
        ssize_t r = write(STDOUT_FILENO, restore_seq, restore_len);
        (void)r;
        if (fl >= 0) fcntl(STDOUT_FILENO, F_SETFL, fl);
    }
    if (have_tio) tcsetattr(STDIN_FILENO, TCSANOW, &shell_tio);
}

[[noreturn]] void emergency_exit(int code) {
    restore_from_handler();
    _exit(code);
}

// A termination signal is acted on at the next key wait. A program that does not get
// there in time (busy, or wedged on a terminal that went away), or a second signal
// before it did, ends at once, the terminal given back all the same.
constexpr unsigned stop_grace = 3;   // seconds

void on_stop(int sig) {
    int e = errno;
    if (pending_sig) emergency_exit(128 + pending_sig);
    pending_sig = sig;
    alarm(stop_grace);
    if (wake[1] >= 0) {
        ssize_t r = write(wake[1], "", 1);
        (void)r;
    }
    errno = e;
}

void on_alarm(int) { emergency_exit(128 + (pending_sig ? pending_sig : SIGALRM)); }

void on_fatal(int sig) {
    restore_from_handler();
    for (int i = 0; i < 5; ++i)
        if (fatal_sigs[i] == sig) sigaction(sig, &old_fatal[i], nullptr);
    raise(sig);   // delivered with the previous action once this handler returns
}

// A terminal capability string without its padding marks, appended to the crash path's
// restore sequence.
void add_restore(const char* cap) {
    const char* s = tigetstr(cap);
    if (!s || s == reinterpret_cast<const char*>(-1)) return;
    for (; *s; ++s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* e = std::strchr(s, '>');
            if (e) {
                s = e;
                continue;
            }
        }
        if (restore_len + 1 < sizeof restore_seq) restore_seq[restore_len++] = *s;
    }
}

void install_signals() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_stop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;   // no restart: the key wait wakes
    for (int i = 0; i < 4; ++i) sigaction(stop_sigs[i], &sa, &old_stop[i]);
    sa.sa_handler = on_alarm;
    sigaction(SIGALRM, &sa, &old_alarm);

    stack_t cur;
    if (sigaltstack(nullptr, &cur) == 0 && (cur.ss_flags & SS_DISABLE)) {
        stack_t st;
        st.ss_sp = alt_stack;
        st.ss_size = sizeof alt_stack;
        st.ss_flags = 0;
        sigaltstack(&st, nullptr);
    }
    sa.sa_handler = on_fatal;
    sa.sa_flags = SA_ONSTACK;
    for (int i = 0; i < 5; ++i) sigaction(fatal_sigs[i], &sa, &old_fatal[i]);
}

void remove_signals() {
    for (int i = 0; i < 5; ++i) sigaction(fatal_sigs[i], &old_fatal[i], nullptr);
    for (int i = 0; i < 4; ++i) sigaction(stop_sigs[i], &old_stop[i], nullptr);
    sigaction(SIGALRM, &old_alarm, nullptr);
}

// The terminal has hung up when its output side reports it.
bool hung_up() {
    pollfd p = {STDOUT_FILENO, POLLOUT, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void note_hangup() {
    if (!pending_sig) {
        pending_sig = SIGHUP;
        alarm(stop_grace);
    }
}

// One pair per foreground and background, numbered in the terminal's colours:
// 1 + bg * 16 + fg with 16 colours, bg * 8 + fg with 8 (pair 0 is the terminal's own).
void setup_colours() {
    const char* nc = std::getenv("NO_COLOR");
    colours = 0;
    if ((nc && *nc) || !has_colors() || start_color() != OK) return;
    use_default_colors();   // outside the page (a larger window, the notice): the user's colours
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
        colours = 16;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(fg), static_cast<short>(bg));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        colours = 8;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (bg || fg) init_pair(static_cast<short>(bg * 8 + fg), static_cast<short>(fg), static_cast<short>(bg));
    }
}

// Line-drawing arms of a box-drawing character: up 1, down 2, left 4, right 8.
int box_arms(char32_t u) {
    switch (u) {
    case 0x2502: return 3;
    case 0x2500: return 12;
    case 0x250C: return 10;
    case 0x2510: return 6;
    case 0x2514: return 9;
    case 0x2518: return 5;
    case 0x251C: return 11;
    case 0x2524: return 7;
    case 0x252C: return 14;
    case 0x2534: return 13;
    case 0x253C: return 15;
    case 0x2550: return 12;
    case 0x2551: return 3;
    default: break;
    }
    static const int groups[] = {10, 6, 9, 5, 11, 7, 14, 13, 15};   // U+2552..U+256C by threes
    if (u >= 0x2552 && u <= 0x256C) return groups[(u - 0x2552) / 3];
    return 0;
}

// Glyphs the locale cannot show fall back to the terminal's line drawing, or '?'.
void setup_glyphs() {
    for (int b = 0; b < 256; ++b) {
        char32_t u = cp866::to_unicode[b];
        glyph[b] = static_cast<wchar_t>(u);
        glyph_attr[b] = 0;
        char buf[MB_LEN_MAX];
        std::mbstate_t st{};
        if (u < 0x80 || (std::wcrtomb(buf, static_cast<wchar_t>(u), &st) != static_cast<std::size_t>(-1) &&
                         wcwidth(static_cast<wchar_t>(u)) == 1))
            continue;
        static const char acs_by_arms[16] = {0, 0, 0, 'x', 0, 'j', 'k', 'u', 0, 'm', 'l', 't', 'q', 'v', 'w', 'n'};
        char a = acs_by_arms[box_arms(u)];
        if (u >= 0x2591 && u <= 0x2593) a = 'a';
        if (u == 0x2588 || (u >= 0x2580 && u <= 0x2590)) a = '0';
        if (a) {
            glyph[b] = a;
            glyph_attr[b] = A_ALTCHARSET;
        } else {
            glyph[b] = L'?';
        }
    }
}

void draw_cell(int x, int y, unsigned char ch, unsigned char at) {
    look l = attr_look(at, colours);
    attr_t a = (l.bold ? A_BOLD : 0) | (l.reverse ? A_REVERSE : 0) | (l.underline ? A_UNDERLINE : 0) |
               (l.blink ? A_BLINK : 0);
    short pair = 0;
    if (colours == 16) pair = static_cast<short>(1 + l.bg * 16 + l.fg);
    if (colours == 8) pair = static_cast<short>(l.bg * 8 + l.fg);
    wchar_t wc[2] = {l.blank ? L' ' : glyph[ch], 0};
    cchar_t cc;
    setcchar(&cc, wc, a | (l.blank ? 0 : glyph_attr[ch]), pair, nullptr);
    mvwadd_wch(stdscr, x, y, &cc);
}

void show_cursor(int on) {
    if (cursor_shown == on) return;
    cursor_shown = on;
    if (curs_set(on) == ERR && !on) cursor_shown = -1;
}

// The window is smaller than the page: a short notice until it grows again.
void show_notice() {
    static const char* const lines_text[2] = {"Окно мало: нужно не меньше 80 x 25"_cp, "сейчас "_cp};
    werase(stdscr);
    char size[32];
    std::snprintf(size, sizeof size, "%d x %d", COLS, LINES);
    for (int r = 0; r < 2 && r < LINES; ++r) {
        std::string t = lines_text[r];
        if (r == 1) t += size;
        int n = 0;
        for (unsigned char c : t) {
            if (n >= COLS) break;
            wchar_t wc[2] = {glyph[c], 0};
            cchar_t cc;
            setcchar(&cc, wc, glyph_attr[c], 0, nullptr);
            mvwadd_wch(stdscr, r, n++, &cc);
        }
    }
    show_cursor(0);
    wrefresh(stdscr);
}

void redraw() {
    shown_valid = false;
    clearok(curscr, TRUE);
    if (last_page) term_present(last_page, last_x, last_y);
}

// One event read without waiting for more than curses' own Esc delay; false when none.
bool read_event() {
    wint_t wc = 0;
    long t0 = now_ms();
    int r = wget_wch(stdscr, &wc);
    if (r == ERR) return false;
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

[[noreturn]] void refuse(const char* why, const char* term) {
    std::fprintf(stderr, "zok: %s%s%s\n", why, term ? term : "", term ? "'" : "");
    std::exit(1);
}
}  // namespace

void term_open() {
    if (is_open) return;
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");   // the charset is what counts; numbers keep their dot
    have_tio = tcgetattr(STDIN_FILENO, &shell_tio) == 0;
    const char* term = std::getenv("TERM");
    if (!term || !*term) refuse("TERM is not set; the terminal type is needed", nullptr);
    use_tioctl(TRUE);
    scrn = newterm(nullptr, stdout, stdin);
    if (!scrn) refuse("unknown terminal type '", term);
    const char* cup = tigetstr("cup");
    if (!cup || cup == reinterpret_cast<const char*>(-1)) {
        endwin();
        delscreen(scrn);
        scrn = nullptr;
        refuse("the terminal cannot place the cursor: '", term);
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(escdelay_setting());
    kbd = kbd_state{};
    kbd.delay = get_escdelay();
    curses_holds_esc = key_defined("\033") < 0;
    setup_colours();
    setup_glyphs();

    restore_len = 0;
    add_restore("sgr0");
    add_restore("cnorm");
    add_restore("rmkx");
    add_restore("rmcup");
    const char* rmcup = tigetstr("rmcup");
    if ((!rmcup || rmcup == reinterpret_cast<const char*>(-1)) && restore_len + 2 < sizeof restore_seq) {
        restore_seq[restore_len++] = '\r';   // no screen of its own to leave: a fresh line
        restore_seq[restore_len++] = '\n';
    }

    if (wake[0] < 0 && pipe(wake) == 0) {
        for (int fd : wake) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    pending_sig = 0;
    gone = 0;
    install_signals();

    werase(stdscr);
    shown_valid = false;
    too_small = false;
    cursor_shown = -1;
    last_page = nullptr;
    is_open = true;
}

void term_close() {
    if (!is_open) return;
    is_open = false;
    remove_signals();
    if (!gone && hung_up()) gone = 1;
    if (!gone) {
        endwin();
        delscreen(scrn);
    } else if (have_tio) {
        tcsetattr(STDIN_FILENO, TCSANOW, &shell_tio);
    }
    scrn = nullptr;
}

bool term_active() { return is_open; }

void term_present(const unsigned char* page, int curx, int cury) {
    if (!is_open || gone) return;
    last_page = page;
    last_x = curx;
    last_y = cury;
    if (LINES < rows || COLS < cols) {
        too_small = true;
        show_notice();
        return;
    }
    if (too_small) {
        too_small = false;
        werase(stdscr);
        shown_valid = false;
    }
    for (int x = 0; x < rows; ++x)
        for (int y = 0; y < cols; ++y) {
            int o = x * 160 + y * 2;
            if (shown_valid && shown[o] == page[o] && shown[o + 1] == page[o + 1]) continue;
            draw_cell(x, y, page[o], page[o + 1]);
        }
    std::memcpy(shown, page, page_bytes);
    shown_valid = true;
    if (curx >= 0 && curx < rows && cury >= 0 && cury < cols) {
        wmove(stdscr, curx, cury);
        show_cursor(1);
    } else {
        show_cursor(0);
        if (cursor_shown < 0) wmove(stdscr, rows - 1, cols - 1);   // no way to hide it
    }
    wrefresh(stdscr);
}

// Alt+X, which ends the program from any key wait.
constexpr int alt_x = 545;

int term_getkey() {
    if (!is_open) return 501;
    for (;;) {
        if (pending_sig) return signal_key();
        int k = kbd_take(kbd);
        // While the notice hides the page a key would act unseen; only the way out counts.
        if (k >= 0 && too_small && k != alt_x) continue;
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
        while (too_small && kbd.count > 0 && kbd.out[kbd.head] != alt_x) kbd_take(kbd);
    }
    if (!pending_sig && kbd.count == 0 && !kbd.held) {
        pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) note_hangup();
    }
    return pending_sig || kbd.count > 0 || kbd.held;
}

int term_signal() { return pending_sig; }

void term_beep() {
    if (is_open && !gone) beep();
}

void term_pause(int ms) {
    if (ms > 0) napms(ms);
}
