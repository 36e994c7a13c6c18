// The whole program on a pseudo-terminal of its own, in a child: a termination signal that
// lands between the key wait's check and its wait still ends the program at once (the
// handler wakes the wait), and an input that is gone without a hang-up report ends it
// too (ready input that yields nothing, again and again).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/main.h"
#include "tests/fault/shim.h"
#include "tests/support/scenario.h"

namespace {
struct ended {
    int code;   // exit code, -signal, or -1 when it had to be killed
    long ms;    // from the start
};

// Runs the program (sound off, no password) on an 80 x 25 pseudo-terminal after set()
// arranged the faults in the child; waits at most limit_ms, reading what it writes.
template <class F>
ended on_pty(F set, long limit_ms) {
    std::string dir = temp_dir();
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    long long t0 = shim::now_ns();
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        setenv("ZOK_SOUND", "off", 1);
        if (chdir(dir.c_str()) != 0) _exit(120);
        char name[] = "zok", a1[] = "1", a2[] = "2";
        char* argv[] = {name, a1, a2, nullptr};
        set();
        zok_main(3, argv);
        _exit(121);
    }
    ended e{-1, 0};
    int st = 0;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            char buf[4096];
            if (read(master, buf, sizeof buf) <= 0) p.fd = -1;
        }
        if (waitpid(pid, &st, WNOHANG) == pid) {
            e.code = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
            break;
        }
        if ((shim::now_ns() - t0) / 1000000 > limit_ms) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            break;
        }
    }
    e.ms = static_cast<long>((shim::now_ns() - t0) / 1000000);
    close(master);
    std::filesystem::remove_all(dir);
    return e;
}
}  // namespace

// Without the handler's wake-up the wait would sleep until the 3-second alarm's emergency
// exit; with it the orderly exit runs at once, with 128 + the signal.
TEST(TermFaults, SignalBetweenTheCheckAndTheWaitEndsAtOnce) {
    for (int sig : {SIGTERM, SIGINT}) {
        ended e = on_pty([sig] { shim::signal_before_wait = sig; }, 6000);
        EXPECT_EQ(e.code, 128 + sig) << "signal " << sig;
        EXPECT_LT(e.ms, 1500) << "signal " << sig << ": waited for the alarm";
    }
}

TEST(TermFaults, InputGoneWithoutAHangUpEndsTheRun) {
    ended e = on_pty([] { shim::input_gone = true; }, 6000);
    EXPECT_EQ(e.code, 128 + SIGHUP) << "ends as a hang-up does";
    EXPECT_LT(e.ms, 2500);
}
