// The terminal back end's signals: termination signals recorded for the key wait, fatal
// signals answered with a restore sequence prepared in advance, and hang-ups noticed.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/termparts.h"

namespace tty {
volatile sig_atomic_t gone = 0;
volatile sig_atomic_t pending_sig = 0;
int wake[2] = {-1, -1};
}  // namespace tty

using namespace tty;

namespace {
constexpr int stop_sigs[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int fatal_sigs[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Made before a handler can run; the handlers only read it (and run on its stack).
struct sigstate {
    termios shell_tio;               // the tty modes found at start, for the crash path
    bool have_tio = false;
    struct sigaction old_stop[4], old_fatal[5], old_alarm;   // the handlers replaced
    char restore_seq[512];           // written by the crash path: attributes, cursor, screen
    std::size_t restore_len = 0;
    char alt_stack[64 * 1024];       // the fatal handlers' stack (the fault may be an overflow)
} sg;

// Gives the terminal back from inside a signal handler: the sequence prepared at the
// start and the tty modes found at the start. The sequence goes to a terminal that is
// still there in one write that cannot block (the handler may have interrupted a write
// stuck on it); the descriptor's flags, shared with the user's shell, are put back.
void restore_from_handler() {
    if (!gone && !hung_up() && sg.restore_len) {
        int fl = fcntl(STDOUT_FILENO, F_GETFL);
        if (fl >= 0) fcntl(STDOUT_FILENO, F_SETFL, fl | O_NONBLOCK);
        ssize_t r = write(STDOUT_FILENO, sg.restore_seq, sg.restore_len);
        (void)r;
        if (fl >= 0) fcntl(STDOUT_FILENO, F_SETFL, fl);
    }
    if (sg.have_tio) tcsetattr(STDIN_FILENO, TCSANOW, &sg.shell_tio);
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
        if (fatal_sigs[i] == sig) sigaction(sig, &sg.old_fatal[i], nullptr);
    raise(sig);   // delivered with the previous action once this handler returns
}

// A terminal capability string without its padding marks, appended to the crash path's
// restore sequence.
void add_cap(const char* cap) {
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
        if (sg.restore_len + 1 < sizeof sg.restore_seq) sg.restore_seq[sg.restore_len++] = *s;
    }
}
}  // namespace

void tty::keep_tty() { sg.have_tio = tcgetattr(STDIN_FILENO, &sg.shell_tio) == 0; }

void tty::restore_tty() {
    if (sg.have_tio) tcsetattr(STDIN_FILENO, TCSANOW, &sg.shell_tio);
}

void tty::prepare_restore() {
    sg.restore_len = 0;
    add_cap("sgr0");
    add_cap("cnorm");
    add_cap("rmkx");
    add_cap("rmcup");
    const char* rmcup = tigetstr("rmcup");
    if ((!rmcup || rmcup == reinterpret_cast<const char*>(-1)) && sg.restore_len + 2 < sizeof sg.restore_seq) {
        sg.restore_seq[sg.restore_len++] = '\r';   // no screen of its own to leave: a fresh line
        sg.restore_seq[sg.restore_len++] = '\n';
    }
}

void tty::add_restore(const char* seq) {
    for (; *seq && sg.restore_len + 1 < sizeof sg.restore_seq; ++seq) sg.restore_seq[sg.restore_len++] = *seq;
}

void tty::install_signals() {
    if (wake[0] < 0 && pipe(wake) == 0) {
        for (int fd : wake) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    pending_sig = 0;
    gone = 0;

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_stop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;   // no restart: the key wait wakes
    for (int i = 0; i < 4; ++i) sigaction(stop_sigs[i], &sa, &sg.old_stop[i]);
    sa.sa_handler = on_alarm;
    sigaction(SIGALRM, &sa, &sg.old_alarm);

    stack_t cur;
    if (sigaltstack(nullptr, &cur) == 0 && (cur.ss_flags & SS_DISABLE)) {
        stack_t st;
        st.ss_sp = sg.alt_stack;
        st.ss_size = sizeof sg.alt_stack;
        st.ss_flags = 0;
        sigaltstack(&st, nullptr);
    }
    sa.sa_handler = on_fatal;
    sa.sa_flags = SA_ONSTACK;
    for (int i = 0; i < 5; ++i) sigaction(fatal_sigs[i], &sa, &sg.old_fatal[i]);
}

void tty::remove_signals() {
    for (int i = 0; i < 5; ++i) sigaction(fatal_sigs[i], &sg.old_fatal[i], nullptr);
    for (int i = 0; i < 4; ++i) sigaction(stop_sigs[i], &sg.old_stop[i], nullptr);
    sigaction(SIGALRM, &sg.old_alarm, nullptr);
}

// The terminal has hung up when its output side reports it.
bool tty::hung_up() {
    pollfd p = {STDOUT_FILENO, POLLOUT, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void tty::note_hangup() {
    if (!pending_sig) {
        pending_sig = SIGHUP;
        alarm(stop_grace);
    }
}
