// The soak run: a long stream of random keys (tests/support/keymix.h) through the whole
// program, run after run. A run ends when the program ends (Alt+X, the exit question, a
// termination code) or when its share of keys is used up; the next run starts afresh, in
// turn in a directory that keeps what earlier runs stored, in an empty one, and in ones
// holding a sound, a long, a damaged library and one with odd index lines.
//   zok_soak KEYS [SEED]
// Every run must end in order; park must give back every tracked block (and nothing else
// may leak: LeakSanitizer checks at each park); at every 64th key wait the live tracked
// blocks must stay within what the data on hand accounts for (graph, tree, form and
// results lines) plus a small constant, so nothing accumulates; and every file a run
// wrote must be well formed. The key waits are counted by wrapping plat_getkey at link
// time. Prints one line per 100 runs and a summary; exits 1 on the first failure, whose
// keys are kept in the file soak-failure.keys.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "input/form.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/main.h"
#include "geometry/geometry.h"
#include "task/results.h"
#include "tests/support/keymix.h"
#include "tests/support/robust_files.h"

extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {
// What a child reports back through its pipe.
struct report {
    long keys;         // key waits served
    int code;          // exit code (script_end when the keys ran out)
    int tracked;       // live tracked blocks at the exit call
    int low, high;     // least and most live tracked blocks beyond what the data account for
    int excess_keys;   // the key wait at which the most was seen
    int entered, calculated;   // the run got through a data entry / a calculation
    int measured;      // the live count has been taken since start-up ended
    int leaks;         // LeakSanitizer found leaks at the end
    char failure[240];
};

report rep;
bool trace = false;   // replay: one line per key wait
constexpr int slack = 24;   // dialogs' answers and buffers, flag copies, a library read

// Runs (tracked blocks) among the first rows lines of a chain.
int chain_runs(const list* l, int rows) {
    int n = 0;
    for (int k = 0; l && k < rows; ++k, l = l->next) n += alloc_tracked(l) ? 1 : 0;
    return n;
}

int accounted() {
    // The graph's records and the tree's nodes sit in pools of a few blocks each.
    return graphblocks() + treeblocks(root_tree) + chain_runs(darea0, dmrow) + chain_runs(varea0, vmrow);
}

// Start-up is over once the menu bar has been drawn (its first entry on row 0); key
// waits before that (a message about a damaged library) see a half-built state.
bool started() {
    static const std::string bar = cp866::from_utf8("Запись");
    for (std::size_t k = 0; k < bar.size(); ++k)
        if (vid_mem[(9 + k) * 2] != static_cast<unsigned char>(bar[k])) return false;
    return true;
}

// The live blocks beyond the data may rise and fall by what dialogs, a library read or a
// flag copy hold for a while, never by more than slack over the run.
void check_live() {
    if (!rep.measured) {
        if (!started()) return;
        rep.measured = 1;
        rep.low = rep.high = alloc_count() - accounted();
    }
    int ex = alloc_count() - accounted();
    if (ex < rep.low) rep.low = ex;
    if (ex > rep.high) {
        rep.high = ex;
        rep.excess_keys = static_cast<int>(rep.keys);
    }
    rep.entered |= step2_flag;
    rep.calculated |= varea0 != nullptr;
}
}  // namespace

// Every key wait of the program passes here: the link maps plat_getkey (by its C++ name)
// to this, and the real one to __real_.
extern "C" int __real__Z11plat_getkeyv();
extern "C" int __wrap__Z11plat_getkeyv();
extern "C" int __wrap__Z11plat_getkeyv() {
    ++rep.keys;
    if (trace)
        std::fprintf(stderr, "key %ld: live %d, data %d, beyond %d\n", rep.keys, alloc_count(),
                     accounted(), alloc_count() - accounted());
    if (!rep.measured || rep.keys % 64 == 0) check_live();
    return __real__Z11plat_getkeyv();
}

namespace {
void child(int fd, const std::string& dir, const std::vector<int>& keys, int args) {
    std::memset(&rep, 0, sizeof rep);
    if (chdir(dir.c_str()) != 0) std::snprintf(rep.failure, sizeof rep.failure, "no directory");
    std::vector<std::string> store(args + 1, "x");
    std::vector<char*> argv;
    for (auto& s : store) argv.push_back(s.data());
    argv.push_back(nullptr);
    plat_script(keys);
    rep.code = -1;
    try {
        zok_main(args + 1, argv.data());
    } catch (const plat_exited& e) {
        rep.code = e.code;
    }
    if (rep.code == script_end) {
        --rep.keys;   // the wait that found the script at its end served no key
        check_live();
    }
    rep.tracked = alloc_count();
    if (rep.code != script_end && __lsan_do_recoverable_leak_check)
        rep.leaks = __lsan_do_recoverable_leak_check();
    if (write(fd, &rep, sizeof rep) != sizeof rep) _exit(2);
    _exit(0);
}

std::string make_dir() {
    char tmpl[] = "/tmp/zok-soak-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return d;
}

void remove_dir(const std::string& d) {
    robust::clear_dir(d);
    rmdir(d.c_str());
}

const char* kind_name(int k) {
    static const char* n[] = {"kept", "empty", "sound", "long", "damaged", "odd"};
    return n[k];
}
}  // namespace

int main(int argc, char** argv) {
    // zok_soak --replay FILE KIND: the keys of FILE (one code a line) in a directory of
    // that kind (0 kept, 1 empty, 2 sound, 3 long, 4 damaged, 5 odd), traced key by key.
    if (argc == 4 && std::strcmp(argv[1], "--replay") == 0) {
        std::vector<int> keys;
        std::string body = robust::readfile(argv[2]);
        for (std::size_t p = 0, e; p < body.size(); p = e + 1) {
            e = body.find('\n', p);
            if (e == std::string::npos) e = body.size();
            if (e > p) keys.push_back(std::atoi(body.substr(p, e - p).c_str()));
        }
        int kind = std::atoi(argv[3]);
        std::string dir = make_dir();
        if (kind >= 2) robust::prepare(dir, static_cast<robust::library>(kind - 1));
        trace = true;
        int fds[2];
        if (pipe(fds) != 0) return 2;
        if (fork() == 0) child(fds[1], dir, keys, 2);
        close(fds[1]);
        report r{};
        if (read(fds[0], &r, sizeof r) != sizeof r) return 1;
        wait(nullptr);
        std::printf("replay: %ld keys, exit %d, %d tracked at the end, beyond the data %d..%d\n",
                    r.keys, r.code, r.tracked, r.low, r.high);
        remove_dir(dir);
        return 0;
    }
    long want = argc > 1 ? std::atol(argv[1]) : 1000000;
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    std::mt19937 g(seed);
    std::string kept = make_dir();

    long delivered = 0;
    long runs = 0, parked = 0, ran_out = 0, signalled = 0;
    long per_kind[6] = {};
    int worst_excess = 0;
    long worst_at = 0;
    long entered = 0, calculated = 0, stores = 0, exports = 0;
    std::string failed;
    while (delivered < want && failed.empty()) {
        int kind = static_cast<int>(runs % 6);
        std::string dir = kind == 0 ? kept : make_dir();
        if (kind >= 2) robust::prepare(dir, static_cast<robust::library>(kind - 1));
        auto before = robust::snapshot(dir);
        int len = std::uniform_int_distribution<int>(200, 6000)(g);
        len = static_cast<int>(std::min<long>(len, want - delivered));
        std::vector<int> keys;
        for (int k = 0; k < len; ++k) keys.push_back(keymix_pick(g));
        int args = g() % 8 == 0 ? 1 : 2;   // now and then with sound (the tune waits for a key)

        int fds[2];
        if (pipe(fds) != 0) return 2;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            alarm(600);
            child(fds[1], dir, keys, args);
        }
        close(fds[1]);
        report r{};
        ssize_t got = read(fds[0], &r, sizeof r);
        close(fds[0]);
        int st = 0;
        waitpid(pid, &st, 0);
        char what[400] = "";
        if (got != sizeof r || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
            std::snprintf(what, sizeof what, "the run crashed (%s %d)",
                          WIFSIGNALED(st) ? "signal" : "status", WIFSIGNALED(st) ? WTERMSIG(st) : WEXITSTATUS(st));
        } else if (r.failure[0]) {
            std::snprintf(what, sizeof what, "%s", r.failure);
        } else if (r.code != 0 && r.code != script_end && r.code != 128) {
            std::snprintf(what, sizeof what, "exit code %d", r.code);
        } else if (r.code != script_end && r.tracked != 0) {
            std::snprintf(what, sizeof what, "%d tracked blocks left after park", r.tracked);
        } else if (r.leaks) {
            std::snprintf(what, sizeof what, "LeakSanitizer found leaks at park");
        } else if (r.high - r.low > slack) {
            std::snprintf(what, sizeof what, "live tracked blocks beyond the data rose from %d to %d (key %d)",
                          r.low, r.high, r.excess_keys);
        } else {
            std::string bad = robust::check_written(dir, before, kind != 4);
            if (!bad.empty()) std::snprintf(what, sizeof what, "file written badly: %s", bad.c_str());
        }
        if (what[0]) {
            failed = what;
            robust::writefile("soak-failure.keys", [&] {
                std::string s;
                for (int k : keys) s += std::to_string(k) + "\n";
                return s;
            }());
            std::fprintf(stderr, "soak: run %ld (%s directory %s, %d args): %s\n", runs,
                         kind_name(kind), dir.c_str(), args, what);
            break;
        }
        delivered += r.keys;
        ++runs;
        ++per_kind[kind];
        if (r.code == script_end)
            ++ran_out;
        else if (r.code == 0)
            ++parked;
        else
            ++signalled;
        if (r.high - r.low > worst_excess) {
            worst_excess = r.high - r.low;
            worst_at = runs;
        }
        entered += r.entered;
        calculated += r.calculated;
        auto after = robust::snapshot(dir);
        for (const auto& [name, body] : after) {
            auto it = before.find(name);
            if (it != before.end() && it->second == body) continue;
            if (name == "d_s_2.fls") ++stores;
            if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".res") == 0 ||
                                    name.compare(name.size() - 4, 4, ".svg") == 0))
                ++exports;
        }
        if (kind != 0) remove_dir(dir);
        if (runs % 100 == 0)
            std::printf("soak: %ld runs, %ld keys\n", runs, delivered), std::fflush(stdout);
    }
    auto files = robust::snapshot(kept);
    std::printf("soak: %ld keys in %ld runs (seed %u): %ld parked, %ld ran out of keys, %ld by a "
                "termination code; %s\n",
                delivered, runs, seed, parked, ran_out, signalled, failed.empty() ? "no failure" : failed.c_str());
    std::printf("soak: runs per directory: kept %ld, empty %ld, sound %ld, long %ld, damaged %ld, odd %ld\n",
                per_kind[0], per_kind[1], per_kind[2], per_kind[3], per_kind[4], per_kind[5]);
    std::printf("soak: runs through a data entry %ld, through a calculation %ld; runs that stored "
                "a set %ld, exports written %ld\n",
                entered, calculated, stores, exports);
    std::printf("soak: live tracked blocks beyond the data rose within a run by at most %d (run %ld; "
                "limit %d)\n",
                worst_excess, worst_at, slack);
    std::printf("soak: the kept directory holds %zu files (library index and sets, exports)\n", files.size());
    remove_dir(kept);
    return failed.empty() ? 0 : 1;
}
