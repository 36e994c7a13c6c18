// The terminal back end of the platform layer (ncursesw). Only platform.cpp calls it.
#pragma once

void term_open();            // start presenting; the user's terminal is kept
void term_close();           // give the user's terminal back; safe to call twice
bool term_active();
void term_present(const unsigned char* page, int curx, int cury);
int term_getkey();           // blocking; the system's key code, or key_signal
int term_keywaiting();
int term_signal();           // pending termination signal number, 0 if none
void term_mouse_follow(int what);   // what of the mouse is reported (mouse_follow)
void term_beep();
void term_pause(int ms);
int term_colours();          // 16, 8, or 0 for the monochrome look
// The locale's encoding has u, one cell wide (locale.cpp).
bool locale_shows(char32_t u);
