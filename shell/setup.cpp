// Start-up: the display state (the user's terminal kept and given back), the access
// password, and the initialisation of every subsystem in its fixed order.
#include "shell/setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/keys.h"
#include "console/sound.h"
#include "console/video.h"
#include "input/library.h"
#include "input/user.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "save/save.h"
#include "shell/help.h"
#include "shell/scr.h"
#include "task/calcmenu.h"

namespace {
int x = 0, y = 0;              // last row and column of the saved user screen (0: none)
unsigned char* scr = nullptr;  // the copy of the user's screen

std::string password;   // the access password, CP866

// The access password: the setting ZOK_PASSWORD in the locale's encoding, default mib.
// A password the prompt can never take would lock every user out without a word, so such
// a setting ends the start-up with the reason, before the screen is taken: the prompt
// reads at most 8 characters, each as its CP866 code, and Enter ends the reading.
void take_password() {
    locale_open();
    const char* p = std::getenv("ZOK_PASSWORD");
    if (!p || !*p) {   // set but empty means the default, as with every setting
        password = "mib";
        return;
    }
    std::string cp(std::strlen(p) + 1, '\0');   // CP866 takes at most a byte per byte
    if (locale_to_cp866(p, cp.data(), cp.size()) != 0 || std::strchr(cp.c_str(), '\r')) {
        lang_refuse("zok", "в ZOK_PASSWORD есть знак, который нельзя набрать при вводе пароля"_cp,
                    "ZOK_PASSWORD holds a character that cannot be typed at the password prompt");
        plat_exit(1);
    }
    if (std::strlen(cp.c_str()) > 8) {
        lang_refuse("zok", "ZOK_PASSWORD длиннее 8 знаков, которые читает ввод пароля"_cp,
                    "ZOK_PASSWORD is longer than the 8 characters the password prompt reads");
        plat_exit(1);
    }
    password = cp.c_str();
}

void check_password() {
    plat_cputs("\n ZURNO / OKSALA <by Ilko>. Exclusive Unit... \n");
    plat_cputs("Your ID password, please >");
    char typed[9] = {};
    int n = 0;
    while (n < 8) {
        int b = plat_getbyte();
        if (b == key_signal) {
            oldscreen("on");
            plat_exit(128 + plat_signal());
        }
        if (b == 13) break;
        if (is_mouse(b)) continue;   // the mouse types nothing
        typed[n++] = static_cast<char>(b);
    }
    plat_cputs("\n");
    if (equalhot(typed, password.c_str())) return;
    plat_cputs("...bad user.");
    plat_getbyte();
    oldscreen("on");
    plat_exit(1);
}

// ZOK_SOUND is checked before the screen is taken, so that a bad value is a plain line.
void check_sound_setting() {
    const char* v = std::getenv("ZOK_SOUND");
    if (sndsetting(v)) return;
    std::string shown;
    for (const char* c = v; *c && shown.size() < 40; ++c) shown += *c >= ' ' && *c < 127 ? *c : '?';
    locale_open();
    std::fprintf(stderr, "zok: %s'%s'%s\n", lang_text("ZOK_SOUND = "_cp, "ZOK_SOUND is ").c_str(), shown.c_str(),
                 lang_text(": нужно device, bell, off или пустое значение"_cp, "; it must be device, bell, off or empty")
                     .c_str());
    plat_exit(1);
}

const char* const mainhead =
    "        Запись       входные Данные       Вычисления       Описания           "_cp;
const char* const mainkey = "ЗДВО"_cp;
constexpr int mainnum = 4;
}  // namespace

void oldscreen(const char* mode) {
    if (equal(mode, "off")) {
        plat_open();
        x = 24;
        y = 79;
        scr = static_cast<unsigned char*>(std::calloc((x + 1) * 2 * (y + 1), 1));
        if (!scr) {
            plat_close();
            std::fprintf(stderr, "%s\n",
                         lang_text("Не знаю, чем Вы забили ОП, но мне в этой куче места нет..."_cp,
                                   "zok: there is no room in memory for the copy of the screen")
                             .c_str());
            plat_exit(1);
        }
        save_video(0, 0, x, y, scr, 0);
        return;
    }
    if (x != 0 && scr) {
        restore_video(0, 0, x, y, scr, 0);
        std::free(scr);
        scr = nullptr;
    } else {
        clw(0, 0, 80, 25, 7);
        goto_xy(0, 0);
    }
    plat_present();
    plat_close();
}

void setup(int own) {
    take_password();
    check_sound_setting();
    oldscreen("off");
    if (own == 0)
        check_password();
    else
        sndmode(own);
    sndstart();
    install();
    readlib();
    helperinit();
    calcinit();
    saveinit();
    inpinit();
    makescr();
    menulininit(0, 0, mainhead, mainkey, mainnum);
    status(" Любая (белая) клавиша ждет Вашего прикосновения "_cp);
    melody();
}
