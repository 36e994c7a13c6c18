// Fuzzing the whole program with key streams. The first byte chooses what the directory
// holds at start (no library, a sound one, a long list, a damaged one, one with odd
// index lines) and the arguments (two: silent; one: with sound; none: the password, typed
// right); the rest is the key stream (tests/support/keymix.h). The program's state is
// global and set up once per run, so each input runs in a fresh process, and forkcov
// hands its coverage back.
// A run must end in order (Alt+X, the exit question, a termination code, or the end of
// the keys), give back every tracked block when it parks, and leave every file it wrote
// well formed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "memory/alloc.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/main.h"
#include "tests/fuzz/forkcov.h"
#include "tests/support/keymix.h"
#include "tests/support/robust_files.h"

namespace {
std::string workdir() {
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/zok-fuzz-keys-XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (!d) std::abort();
        dir = d;
        std::atexit([] {
            robust::clear_dir(dir);
            rmdir(dir.c_str());
        });
    }
    return dir;
}

[[noreturn]] void child_fails(const std::string& what) {
    std::fprintf(stderr, "keys_fuzz: %s\n", what.c_str());
    _exit(3);
}

void child(const std::string& dir, std::vector<int> keys, int args, robust::library kind,
           const std::map<std::string, std::string>& before) {
    if (chdir(dir.c_str()) != 0) child_fails("no directory");
    char name[] = "zok", a1[] = "1", a2[] = "2";
    char* argv[] = {name, a1, a2, nullptr};
    // Without arguments the password comes first: the right one, then the stream.
    if (args == 0) keys.insert(keys.begin(), {'m', 'i', 'b', 500});
    plat_script(keys);
    int code = -1;
    try {
        zok_main(args + 1, argv);
    } catch (const plat_exited& e) {
        code = e.code;
    }
    if (code != 0 && code != script_end && code != 128)
        child_fails("exit code " + std::to_string(code));
    if (code != script_end && alloc_count() != 0)
        child_fails(std::to_string(alloc_count()) + " tracked blocks left after park");
    std::string bad = robust::check_written(dir, before, kind != robust::library::damaged);
    if (!bad.empty()) child_fails("file written badly: " + bad);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, std::size_t n) {
    if (n == 0) return 0;
    const std::string dir = workdir();
    robust::clear_dir(dir);
    auto kind = static_cast<robust::library>(d[0] % 5);
    int args = (d[0] / 5) % 4 == 3 ? 0 : (d[0] / 5) % 4 == 2 ? 1 : 2;   // mostly silent
    robust::prepare(dir, kind);
    auto before = robust::snapshot(dir);
    std::vector<int> keys = keymix_decode(d + 1, n - 1);

    int pid = forkcov_begin(30);
    if (pid < 0) std::abort();
    if (pid == 0) {
        child(dir, keys, args, kind, before);
        forkcov_child_end(0);
    }
    int st = forkcov_wait(pid);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
        std::fprintf(stderr, "keys_fuzz: the run %s %d\n", WIFSIGNALED(st) ? "died of signal" : "failed with",
                     WIFSIGNALED(st) ? WTERMSIG(st) : WEXITSTATUS(st));
        std::abort();
    }
    return 0;
}
