// The platform layer: the in-memory text page and its presentation on the terminal,
// key input in the system's key codes, tones, the user's terminal kept and given back,
// and process exit. Everything Linux-specific lives behind these calls.
#pragma once
#include <cstddef>

#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/page.h"

bool plat_shows(char32_t u);      // the terminal's encoding has u, one cell wide
int plat_colours();               // 16, 8, or 0 for the monochrome look

void plat_cursor(int x, int y);   // place the cursor; a cell outside the page hides it
void plat_present();              // make the terminal show the page (and the cursor)

int plat_getkey();                // wait for one keystroke: the system's key code
int plat_getbyte();               // one keystroke read as a console byte: an extended key
                                  // gives 0 and its scan code arrives at the next read
int plat_keywaiting();            // 1 when a keystroke is waiting, without reading it
int plat_signal();                // number of a pending termination signal, 0 if none
// What the mouse reports besides presses and the wheel (platform/mouse.h): follow_drags,
// the first button's moves and release, follow_moves also the pointer's moves; a screen
// that follows them asks while it is shown, and gives follow_none back.
void plat_mouse_follow(int what);

// Tones: switch on, sound a frequency for a time, switch off. They go to the audio device
// when it was opened and works; else a tone of the bell's pitch rings the terminal bell
// and other tones are silent pauses.
constexpr unsigned bell_freq = 2000;
// Where the tones go, chosen once at start-up: snd_auto the audio device unless the
// session is remote (SSH), snd_device the audio device always, snd_bell the terminal bell.
// A device that cannot be opened leaves the terminal bell.
enum snd_way { snd_auto, snd_device, snd_bell };
void plat_snd_open(snd_way way);
void plat_snd_close();            // lets the last tone sound, closes the device (exit does it)
void plat_snd_on();
void plat_snd_play(unsigned freq, int ms);
void plat_snd_off();

void plat_open();                 // enter the display state; the user's terminal is kept
void plat_close();                // give the user's terminal back (safe to call twice)
void plat_cputs(const char* s);   // console output before the layout exists (CP866, '\n')
[[noreturn]] void plat_exit(int code);   // restores the terminal first
bool plat_terminal();              // standard input and output are both a terminal

// Memory from the system. The terminal back end grants whatever the heap gives; the
// scripted one of the tests (platform/script.h) may set limits, to test exhausted memory.
bool plat_room(long live, std::size_t n);   // n more bytes of tracked blocks beside live
void* plat_malloc(std::size_t n);           // a plain buffer (std::free releases it), or null
