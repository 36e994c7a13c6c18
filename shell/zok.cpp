// The executable: refuses to start without a terminal, then runs the shell.
#include <unistd.h>

#include <cstdio>

#include "shell/main.h"

int main(int argc, char** argv) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "zok: a terminal is needed: standard input and output must be a terminal\n");
        return 1;
    }
    zok_main(argc, argv);
}
