// The ncursesw back end opened and closed: the terminal type checked, the parts set up
// in their order (signals, output, input), and the user's terminal given back.
#define NCURSES_WIDECHAR 1
#include "platform/terminal.h"

#include <curses.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/termparts.h"

namespace tty {
bool is_open = false;
}  // namespace tty

using namespace tty;

namespace {
SCREEN* scrn = nullptr;

// The refusal in the locale's language (ru in CP866), the setting's value after it.
[[noreturn]] void refuse(const char* ru, const char* en, const char* term) {
    locale_open();
    std::fprintf(stderr, "zok: %s%s%s\n", lang_text(ru, en).c_str(), term ? term : "", term ? "'" : "");
    std::exit(1);
}

// ZOK_MOUSE: on (or unset) takes the mouse reports; off leaves the mouse to the terminal,
// whose own text selection then works.
bool mouse_setting() {
    const char* m = std::getenv("ZOK_MOUSE");
    if (!m || !*m || std::strcmp(m, "on") == 0) return true;
    if (std::strcmp(m, "off") == 0) return false;
    refuse("ZOK_MOUSE должна быть on или off, а не '"_cp, "ZOK_MOUSE must be on or off, not '", m);
}
}  // namespace

void term_open() {
    if (is_open) return;
    const char* term = std::getenv("TERM");
    if (!term || !*term)
        refuse("не задана переменная TERM: нужен тип терминала"_cp, "TERM is not set; the terminal type is needed",
               nullptr);
    bool mouse = mouse_setting();
    choose_locale();
    keep_tty();
    use_tioctl(TRUE);
    scrn = newterm(nullptr, stdout, stdin);
    if (!scrn) refuse("неизвестный тип терминала '"_cp, "unknown terminal type '", term);
    const char* cup = tigetstr("cup");
    if (!cup || cup == reinterpret_cast<const char*>(-1)) {
        endwin();
        delscreen(scrn);
        scrn = nullptr;
        refuse("терминал не умеет ставить курсор: '"_cp, "the terminal cannot place the cursor: '", term);
    }
    prepare_restore();
    setup_input(mouse);
    setup_output();
    install_signals();
    reset_output();
    is_open = true;
}

void term_close() {
    if (!is_open) return;
    is_open = false;
    remove_signals();
    if (!gone && hung_up()) gone = 1;
    if (!gone) {
        close_input();
        endwin();
        delscreen(scrn);
    } else {
        restore_tty();
    }
    scrn = nullptr;
}

bool term_active() { return is_open; }
