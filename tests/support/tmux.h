// End-to-end runs: the real program in a tmux pane on a private server (its socket in
// the run's own temporary directory), keys sent, the screen read back as text and cells.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The program that runs start: ZOK_BINARY where the including test defines it, else
// the zok beside the test binary.
void tmux_program(const std::string& path);
#ifdef ZOK_BINARY
namespace {
[[maybe_unused]] const bool tmux_program_set = (tmux_program(ZOK_BINARY), true);
}
#endif

// ALSA's configuration that names, as the default device, one that does not exist.
constexpr const char* no_audio_device = "pcm.!default \"zok_no_such_device\"\n";

struct tmux_opts {
    std::string term = "xterm-256color";   // TERM inside the pane
    std::vector<std::string> env;          // further NAME=value settings for the program
    int width = 80, height = 25;
    // ALSA's configuration, written to HOME/.asoundrc before the program starts. By
    // default no run reaches the machine's own audio device: the tones fall back to the
    // terminal bell as on a machine without one.
    std::string asoundrc = no_audio_device;
    bool mouse = false;                    // tmux's `mouse on`, as a user of the mouse has it
};

struct tmux_run {
    std::string dir;      // temporary directory: the program's working directory
    std::string sock;     // the private server's socket
    std::string target;   // the pane
    int guard = -1;       // closing it ends the server (see tmux_start)
    int guard_pid = -1;
};

// Starts a private server whose one pane runs `cmd` under sh -c, in a clean environment
// (TERM, LANG=C.UTF-8, PATH, HOME=dir, and opts.env), with tmux's Esc hold-back low and
// the pane kept after its program ends. $ZOK stands for the program in cmd.
tmux_run tmux_start(const std::string& cmd, const tmux_opts& opts = {});
// The program itself with nargs arguments as the pane's process.
tmux_run tmux_start_zok(int nargs, const tmux_opts& opts = {});
void tmux_stop(tmux_run& r);   // ends the server and removes the directory

void tmux_keys(const tmux_run& r, const std::vector<std::string>& names);  // Enter, Escape, Up, M-x ...
void tmux_text(const tmux_run& r, const std::string& utf8);              // typed literally
void tmux_hex(const tmux_run& r, const std::vector<int>& bytes);         // raw bytes, one write
// A format of the pane (tmux's #{...}), e.g. the mouse modes its program asked for.
std::string tmux_format(const tmux_run& r, const std::string& format);

// The screen: rows of exactly width cells (UTF-8 text), and one row's columns y0..y1.
std::vector<std::string> tmux_screen(const tmux_run& r);
std::string tmux_row(const tmux_run& r, int x, int y0 = 0, int y1 = 79);
std::string cells_text(const std::string& row, int y0, int y1);   // columns of a row text
// Waits until the screen holds text (polling); false after ms.
bool tmux_wait_text(const tmux_run& r, const std::string& text, int ms = 5000);
bool tmux_wait_gone(const tmux_run& r, const std::string& text, int ms = 5000);
// From the bar on "входные Данные": "Клавиатура", the default form taken as it is (Esc,
// "Да"), until the calculation menu has opened by itself; false where a step never shows.
bool tmux_enter_defaults(const tmux_run& r);
// From the start: the default data taken and calculated, the point (20, 5) located through
// the dialog, until the results view is back; false where a step never shows.
bool tmux_calculate_defaults(const tmux_run& r);

// Cells with their colours from the escape sequences: colours -1 for the terminal's own,
// else 0..255 (8..15 the bright ones).
struct tmux_cell {
    std::string ch;
    int fg = -1, bg = -1;
    bool bold = false, reverse = false, blink = false, underline = false;
};
std::vector<std::vector<tmux_cell>> tmux_cells(const tmux_run& r);

// The pane's program ended: its exit status (128+n for signal n); false after ms.
bool tmux_wait_dead(const tmux_run& r, int* status, int ms = 5000);
void tmux_resize(const tmux_run& r, int width, int height);
void tmux_kill_pane(const tmux_run& r);
int tmux_pane_pid(const tmux_run& r);
int child_pid(int parent, const std::string& name, int ms = 3000);   // a child named name
bool pid_ended(int pid, int ms = 3000);                              // gone or a zombie

// The pane's output bytes from now on are kept, so that bells (BEL bytes) can be counted.
void tmux_record(const tmux_run& r);
int tmux_bells(const tmux_run& r);
bool tmux_wait_bells(const tmux_run& r, int n, int ms = 5000);

// A test with one run, whose server is ended however the test ends.
struct tmux_test : ::testing::Test {
    tmux_run run;
    void TearDown() override { tmux_stop(run); }
};

// A shell line that prints MARKER and the tty modes, runs the program (its arguments
// given), then reports its exit status and whether the tty modes came back unchanged:
// "RC=<status>" and "TTY=same" or "TTY=changed".
std::string wrapped_zok(const std::string& args);
