// The executable: answers --help and --version, refuses to start without a terminal,
// then runs the shell.
#include <cstdio>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "shell/main.h"
#include "shell/usage.h"

int main(int argc, char** argv) {
    // Only the first argument can be an option; every other argument only counts.
    int answered = usage_option(argc > 1 ? argv[1] : nullptr);
    if (answered >= 0) return answered;
    if (!plat_terminal()) {
        locale_open();
        lang_refuse("zok", "нужен терминал: стандартный ввод и вывод должны быть терминалом"_cp,
                    "a terminal is needed: standard input and output must be a terminal");
        return 1;
    }
    zok_main(argc, argv);
}
