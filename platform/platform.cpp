// The page, the cursor, the console before the layout, where the tones go, and the choice
// between the terminal and the key script of the tests; the terminal itself is
// terminal.cpp, the audio device tone.cpp, the script script.cpp.
#include "platform/platform.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/script.h"
#include "platform/terminal.h"
#include "platform/tone.h"

static unsigned char page[page_bytes];
unsigned char* vid_mem = page;
char32_t vid_wide[page_bytes / 2];

namespace {
int pending = -1;          // scan code left by plat_getbyte for the next read
int curx = 50, cury = 50;
int conx = 0, cony = 0;    // console cursor before the layout

struct page_init {
    page_init() {
        for (int i = 0; i < page_bytes; i += 2) {
            page[i] = ' ';
            page[i + 1] = 7;
        }
    }
} init_page;

int next_key() {
    plat_present();
    if (pending >= 0) {
        int c = pending;
        pending = -1;
        return c == 13 ? 500 : c == 27 ? 501 : c;
    }
    if (plat_scripted()) return script_key();
    return term_getkey();
}
}  // namespace

unsigned char* plat_page() { return page; }

void plat_cursor(int x, int y) {
    curx = x;
    cury = y;
}

void plat_present() {
    if (!plat_scripted() && term_active()) term_present(page, curx, cury);
}

int plat_getkey() { return next_key(); }

int plat_getbyte() {
    int k = next_key();
    if (k == 500) return 13;
    if (k == 501) return 27;
    if (k > 501 && k < 756) {
        pending = k - 500;
        return 0;
    }
    return k;
}

int plat_keywaiting() {
    if (pending >= 0) return 1;
    // A script always has something waiting: its next key, or its end, which the next
    // read turns into the exit.
    if (plat_scripted()) return 1;
    return term_keywaiting();
}

int plat_signal() { return plat_scripted() ? 0 : term_signal(); }

void plat_mouse_follow(int what) {
    if (!plat_scripted()) term_mouse_follow(what);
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
    if (plat_scripted() || way == snd_bell || (way == snd_auto && remote())) return;
    tone_open();
}

void plat_snd_close() { tone_close(); }

void plat_snd_on() {}

void plat_snd_play(unsigned freq, int ms) {
    if (plat_scripted()) {
        script_tone(freq);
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
    if (!plat_scripted()) term_open();
}

void plat_close() {
    if (!plat_scripted()) term_close();
}

void plat_cputs(const char* s) {
    for (; *s; ++s) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\n') {
            conx++;
            cony = 0;
        } else if (c == '\r') {
            cony = 0;
        } else {
            int o = conx * 160 + cony * 2;
            page[o] = c;
            page[o + 1] = 7;
            if (++cony == 80) {
                cony = 0;
                conx++;
            }
        }
        if (conx == 25) {   // scroll the console up one row
            std::memmove(page, page + 160, page_bytes - 160);
            for (int i = page_bytes - 160; i < page_bytes; i += 2) {
                page[i] = ' ';
                page[i + 1] = 7;
            }
            conx = 24;
        }
    }
    plat_cursor(conx, cony);
    plat_present();
}

void plat_exit(int code) {
    if (plat_scripted()) throw plat_exited{code};
    plat_snd_close();
    term_close();
    std::exit(code);
}

void keys_restart() { pending = -1; }

bool plat_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool plat_room(long live, std::size_t n) { return script_room(live, n); }

void* plat_malloc(std::size_t n) { return script_refuses_plain() ? nullptr : std::malloc(n); }

// The scripted back end has no terminal: the encoding is the locale's and the look has
// every colour.
bool plat_shows(char32_t u) { return locale_shows(u); }
int plat_colours() { return plat_scripted() || !term_active() ? 16 : term_colours(); }

int plat_cursor_x() { return curx; }
int plat_cursor_y() { return cury; }
