// The locales the tests run the program in, as `make test` generates them (the Makefile's
// locales target): a test whose locale the machine lacks fails under CI=true and skips
// with the reason elsewhere.
#pragma once
#include <locale.h>

#include <string>

#include "tests/support/needs.h"

// The locale `name` can be loaded.
inline bool have_locale(const char* name) {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (!l) return false;
    freelocale(l);
    return true;
}

#define NEEDS_LOCALE(name) \
    NEEDS_OR_SKIP(have_locale(name), std::string("the locale ") + (name) + " is not installed (make locales makes it)")
