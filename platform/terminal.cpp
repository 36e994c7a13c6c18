// The ncursesw back end (placeholder until the terminal layer lands).
#include "platform/terminal.h"

void term_open() {}
void term_close() {}
bool term_active() { return false; }
void term_present(const unsigned char*, int, int) {}
int term_getkey() { return 501; }
int term_keywaiting() { return 0; }
int term_signal() { return 0; }
void term_beep() {}
void term_pause(int) {}
