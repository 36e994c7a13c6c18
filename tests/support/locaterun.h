// Runs of the real zok-locate binary from a test: arguments, standard input from a file,
// standard output and error and the exit code read back.
#pragma once
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "tests/support/workdir.h"

struct locaterun {
    int code = -1;
    std::string out, err;
};

// zok-locate ARGS in directory dir, under the locale LC_ALL=C.UTF-8 unless locale says
// another; stdin from the file `in` (relative to dir) when given; the address space
// limited to kb kilobytes when kb is not 0.
inline locaterun run_locate(const std::string& dir, const std::string& args, const std::string& in = "",
                            const std::string& locale = "C.UTF-8", long kb = 0) {
    std::string cmd = "cd '" + dir + "' && " + (kb ? "ulimit -v " + std::to_string(kb) + " && " : "") +
                      "LC_ALL=" + locale + " '" ZOK_LOCATE "' " + args +
                      (in.empty() ? " </dev/null" : " <'" + in + "'") + " >.out 2>.err";
    int st = std::system(cmd.c_str());
    locaterun r;
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = get_file(dir + "/.out");
    r.err = get_file(dir + "/.err");
    return r;
}
