// The orderly exit (park) and the one for exhausted memory, run here in the shell for
// every floor: the lower floors throw an ending and the entry catches it.
#include "shell/park.h"

#include "console/sound.h"
#include "console/video.h"
#include "input/editor.h"
#include "input/form.h"
#include "input/library.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "save/save.h"
#include "shell/help.h"
#include "shell/setup.h"
#include "task/calcmenu.h"
#include "task/math.h"
#include "task/results.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

void park(int i) {
    bell();
    bell();
    bell();
    oldscreen("on");
    // Every block goes at once below; no module keeps a pointer into one, so that a run
    // that goes on in the same process (the tests') starts from the initial state.
    parkdata();
    stream_reset();
    blocks_reset();
    menuline_reset();
    form_reset();
    editor_reset();
    user_reset();
    library_reset();
    results_reset();
    calcmenu_reset();
    save_reset();
    helper_reset();
    alloc_release();
    // Files are opened, used and closed within one operation; none stays open here.
    plat_exit(i);
}

void end_run(ending e) {
    // The message about the memory waits for a key, and Alt+X or a signal there ends the
    // program as at any other key wait: that ending replaces this one. Memory that runs
    // out again on the way is not told twice.
    bool told = false;
    for (;;) {
        try {
            if (e.memory && !told) {
                told = true;
                message(0, "Hедостаточно оперативной памяти"_cp);
                clw(0, 0, 80, 25, 7);
                if (!e.shutdown) plat_exit(e.code);
            }
            park(e.code);
        } catch (const ending& again) {
            e = again;
        }
    }
}
