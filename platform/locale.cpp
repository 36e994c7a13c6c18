// The locale the terminal is driven in: the user's own, except that the legacy C / POSIX
// locale (plain ASCII) gives way to a UTF-8 one, as current language runtimes coerce it
// unless LC_ALL asks for it.
#include <langinfo.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "platform/files.h"
#include "platform/language.h"
#include "platform/terminal.h"
#include "platform/termparts.h"

namespace {
bool ascii_only() {
    const char* cs = nl_langinfo(CODESET);
    return !cs || !*cs || std::strcmp(cs, "ANSI_X3.4-1968") == 0 || std::strcmp(cs, "ASCII") == 0 ||
           std::strcmp(cs, "US-ASCII") == 0;
}

bool is_utf8() {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

}  // namespace

bool tty::locale_ascii() { return ascii_only(); }

void locale_open() {
    std::setlocale(LC_ALL, "");
    // A variable that names a locale that is not installed fails here, whichever of LC_ALL,
    // LC_CTYPE and LANG it is, and leaves the character type at C.
    bool found = std::setlocale(LC_CTYPE, "") != nullptr;
    std::setlocale(LC_NUMERIC, "C");   // the charset is what counts; numbers keep their dot
    const char* all = std::getenv("LC_ALL");
    if (ascii_only() && !(found && all && *all)) {
        // A session without a locale (none set, or one that is not installed): the
        // terminal is taken to be UTF-8, which every current terminal is by default.
        // LC_ALL=C is a choice made on purpose, and kept, as language runtimes keep it.
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_CTYPE, name) && is_utf8()) return;
        }
        std::setlocale(LC_CTYPE, "");
    }
}

bool locale_shows(char32_t u) {
    char buf[MB_LEN_MAX];
    std::mbstate_t st{};
    wchar_t w = static_cast<wchar_t>(u);
    return std::wcrtomb(buf, w, &st) != static_cast<std::size_t>(-1) && wcwidth(w) == 1;
}

void tty::choose_locale() {
    locale_open();
    // Without the Russian letters the note can only be in English.
    if (!lang_russian()) {
        const char* cs = nl_langinfo(CODESET);
        std::fprintf(stderr,
                     "zok: the character set %s cannot show Russian texts; set LC_ALL (or LC_CTYPE, "
                     "LANG) to a UTF-8, KOI8-R, CP1251 or CP866 locale\n",
                     cs && *cs ? cs : "of the locale");
    }
}
