// What the parts of the ncursesw back end share: the open state, the signal flags and the
// calls one part makes into another (internal to platform/term*.cpp and terminal.cpp).
#pragma once
#include <csignal>

namespace tty {
extern bool is_open;
extern volatile sig_atomic_t gone;          // the terminal hung up: nothing more is written
extern volatile sig_atomic_t pending_sig;   // a termination signal waits for the key wait
extern int wake[2];                         // the signal handler's wake-up for the key wait

// The locale: the user's, a UTF-8 one in place of plain ASCII (locale.cpp).
void choose_locale();
bool locale_ascii();   // the locale chosen is plain ASCII (C / POSIX asked for by LC_ALL)

// Signals and the crash path's restore (termsig.cpp).
void keep_tty();              // the tty modes found at start, for the crash path
void restore_tty();           // those modes back (a terminal that went away)
void prepare_restore();       // the restore sequence from the terminal's description
void add_restore(const char* seq);   // a further sequence for it, written as it is
void install_signals();
void remove_signals();
bool hung_up();
void note_hangup();

// Output (termout.cpp).
void setup_output();          // colours and glyphs for the terminal and the locale
void reset_output();          // nothing shown yet
void redraw();                // the whole page again (after a resize)
bool notice_shown();          // the window is too small: the notice hides the page

// Input (termin.cpp).
void setup_input(bool mouse); // keypad, Esc delay, the decoder, the mouse when asked for
void close_input();           // the mouse given back to the terminal
}  // namespace tty
