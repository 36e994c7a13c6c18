// The platform's one interface: the page, the cursor, the console before the layout, where
// the tones go, and the back end chosen once that keys, tones and the exit go to: the
// terminal (terminal.cpp, term*.cpp, the audio device tone.cpp) or the key script of the
// tests (script.cpp). Neither back end includes the other or the interface.
#include "platform/platform.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/script.h"
#include "platform/terminal.h"
#include "platform/tone.h"

namespace {
// The terminal, unless a test chose the script before the program opened the terminal.
// Only the calls the two do differently look at it (the keys, the tones, opening and the
// exit); the others hold for both because the script never opens the terminal.
enum class backend { terminal, script };

struct platstate {
    backend way = backend::terminal;
    int pending = -1;          // scan code left by plat_getbyte for the next read
    int curx = 50, cury = 50;
    int conx = 0, cony = 0;    // console cursor before the layout
} plat;

int next_key() {
    plat_present();
    if (plat.pending >= 0) {
        int c = plat.pending;
        plat.pending = -1;
        return c == 13 ? k_enter : c == 27 ? k_esc : c;
    }
    if (plat.way == backend::terminal) return term_getkey();
    int k = script_key();
    if (k < 0) plat_exit(script_end);
    return k;
}
}  // namespace

void plat_script(const std::vector<int>& keys) {
    plat.way = backend::script;
    plat.pending = -1;
    script_load(keys);
}

void plat_cursor(int x, int y) {
    plat.curx = x;
    plat.cury = y;
}

void plat_present() {
    if (term_active()) term_present(text_page, plat.curx, plat.cury);
}

int plat_getkey() { return next_key(); }

int plat_getbyte() {
    int k = next_key();
    if (k == k_enter) return 13;
    if (k == k_esc) return 27;
    if (k > k_esc && k < 756) {   // 500 + a scan code
        plat.pending = k - 500;
        return 0;
    }
    return k;
}

int plat_keywaiting() {
    if (plat.pending >= 0) return 1;
    // A script always has something waiting: its next key, or its end, which the next
    // read turns into the exit.
    return plat.way == backend::script ? 1 : term_keywaiting();
}

// Only the terminal's own handlers record a signal, and the script never installs them.
int plat_signal() { return term_signal(); }

void plat_mouse_follow(int what) {
    if (plat.way == backend::terminal) term_mouse_follow(what);
}

namespace {
// A session over SSH would sound its tones on the remote machine, where nobody hears them.
bool remote() {
    for (const char* v : {"SSH_CONNECTION", "SSH_TTY"}) {
        const char* e = std::getenv(v);
        if (e && *e) return true;
    }
    return false;
}
}  // namespace

void plat_snd_open(snd_way way) {
    if (plat.way == backend::script || way == snd_bell || (way == snd_auto && remote())) return;
    tone_open();
}

void plat_snd_close() { tone_close(); }

void plat_snd_on() {}

void plat_snd_play(unsigned freq, int ms) {
    if (plat.way == backend::script) {
        if (freq == bell_freq) script_bell();
        return;
    }
    plat_present();
    // A device that fails is closed, and the terminal bell serves from then on; the
    // failed tone's time has passed already.
    if (tone_active()) {
        if (!tone_play(freq, ms) && freq == bell_freq) term_beep();
        return;
    }
    if (freq == bell_freq) term_beep();
    term_pause(ms);
}

void plat_snd_off() {}

void plat_open() {
    if (plat.way == backend::terminal) term_open();
}

void plat_close() { term_close(); }   // nothing when it was never opened

void plat_cputs(const char* s) {
    int& conx = plat.conx;
    int& cony = plat.cony;
    for (; *s; ++s) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\n') {
            conx++;
            cony = 0;
        } else if (c == '\r') {
            cony = 0;
        } else {
            int o = conx * 160 + cony * 2;
            text_page[o] = c;
            text_page[o + 1] = 7;
            if (++cony == 80) {
                cony = 0;
                conx++;
            }
        }
        if (conx == 25) {   // scroll the console up one row
            std::memmove(text_page, text_page + 160, page_bytes - 160);
            for (int i = page_bytes - 160; i < page_bytes; i += 2) {
                text_page[i] = ' ';
                text_page[i + 1] = 7;
            }
            conx = 24;
        }
    }
    plat_cursor(conx, cony);
    plat_present();
}

void plat_exit(int code) {
    if (plat.way == backend::script) throw plat_exited{code};
    plat_snd_close();
    term_close();
    std::exit(code);
}

bool plat_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool plat_room(long live, std::size_t n) { return script_room(live, n); }

void* plat_malloc(std::size_t n) { return script_refuses_plain() ? nullptr : std::malloc(n); }

// Without the terminal open (the script never opens it) the encoding is the locale's and
// the look has every colour.
bool plat_shows(char32_t u) { return locale_shows(u); }
int plat_colours() { return term_active() ? term_colours() : 16; }

int plat_cursor_x() { return plat.curx; }
int plat_cursor_y() { return plat.cury; }
