// Message, text-entry and yes/no dialogs (built in a later step).
#include "menu/menu.h"

void message(int, const char*) {}
char* ask(const char*, const char*, int, int, int, int) { return nullptr; }
int askbin(int, const char*, int, int) { return 0; }
