// The key wait of the system in its key codes (platform/keycodes.h), layout-independent
// hot keys and exact / hot-key string comparison.
#pragma once
#include "console/types.h"
#include "platform/keycodes.h"

// Every key wait of the system; Alt+X and a termination signal end the program (they throw
// an ending for the shell).
int getsym();
uchar keytohot(uchar a);
int is_in(const char* s, int c);
int equal(const char* a, const char* b);
int equalhot(const char* a, const char* b);
