// The executable: refuses to start without a terminal, then runs the shell.
#include <cstdio>

#include "platform/platform.h"
#include "shell/main.h"

int main(int argc, char** argv) {
    if (!plat_terminal()) {
        std::fprintf(stderr, "zok: a terminal is needed: standard input and output must be a terminal\n");
        return 1;
    }
    zok_main(argc, argv);
}
