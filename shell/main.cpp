// The program's entry and its main loop over the menu bar, with the exit confirmation.
#include "shell/main.h"

#include "console/sound.h"
#include "console/video.h"
#include "input/editor.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "save/save.h"
#include "shell/help.h"
#include "shell/park.h"
#include "shell/setup.h"
#include "task/calcmenu.h"

namespace {
[[noreturn]] void run(int args) {
    int mode = 0;
    int position = 1;
    setup(args - 1);
    for (;;) {
        position = menulinact(main_flags, position, mode);
        switch (position) {
        case 0: mode = save(); break;
        case 1: mode = input(); break;
        case 2: mode = calc(); break;
        case 3: mode = helper(); break;
        case -1:
            status("Нажат Esc из главного меню "_cp);
            bell();
            bell();
            if (askbin(0, "Закончить работу ?"_cp, 0, 1) == 0) park(0);
            break;
        default: break;
        }
    }
}
}  // namespace

void zok_main(int args, char** /*argv*/) {
    // Every floor below ends the program by throwing an ending; the exit runs here.
    alloc_catch_new();
    try {
        run(args);
    } catch (const ending& e) {
        end_run(e);
    }
}
