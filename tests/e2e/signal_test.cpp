// Signals at a key wait: the termination signals end the program through its orderly
// exit, a crash signal still gives the terminal back, and a closed terminal ends it.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/tmux.h"

namespace {
const char* const greeting = "Любая (белая) клавиша ждет Вашего прикосновения";

using signal_test = tmux_test;

// Starts the program (sound on: the tune waits for a key) under the wrapping shell and
// returns its pid.
int start_waiting(tmux_run& run, const tmux_opts& o = {}) {
    run = tmux_start(wrapped_zok("1"), o);
    if (!tmux_wait_text(run, greeting)) return -1;
    return child_pid(tmux_pane_pid(run), "zok");
}
}  // namespace

TEST_F(signal_test, TerminationSignalsEndThroughTheOrderlyExit) {
    struct {
        int sig;
        const char* rc;
    } cases[] = {
        {SIGTERM, "RC=143"}, {SIGHUP, "RC=129"}, {SIGINT, "RC=130"}, {SIGQUIT, "RC=131"},
    };
    for (auto& c : cases) {
        int pid = start_waiting(run);
        ASSERT_GT(pid, 0) << c.sig;
        ASSERT_EQ(kill(pid, c.sig), 0);
        EXPECT_TRUE(tmux_wait_text(run, "TTY=")) << c.sig;
        EXPECT_TRUE(tmux_wait_text(run, c.rc, 0)) << c.sig;
        EXPECT_TRUE(tmux_wait_text(run, "TTY=same", 0)) << c.sig;
        EXPECT_TRUE(tmux_wait_text(run, "MARKER", 0)) << c.sig;   // the user's screen is back
        EXPECT_FALSE(tmux_wait_text(run, "Данные", 0)) << c.sig;
        tmux_stop(run);
    }
}

TEST_F(signal_test, CrashStillGivesTheTerminalBack) {
    struct {
        int sig;
        const char* rc;
    } cases[] = {{SIGSEGV, "RC=139"}, {SIGABRT, "RC=134"}, {SIGFPE, "RC=136"}};
    tmux_opts o;
    // The sanitizers' own reports of these signals are not what is tested here.
    o.env.push_back("ASAN_OPTIONS=handle_segv=0:handle_sigfpe=0:handle_abort=0:handle_sigbus=0");
    for (auto& c : cases) {
        int pid = start_waiting(run, o);
        ASSERT_GT(pid, 0) << c.sig;
        ASSERT_EQ(kill(pid, c.sig), 0);
        EXPECT_TRUE(tmux_wait_text(run, "TTY=")) << c.sig;
        EXPECT_TRUE(tmux_wait_text(run, c.rc, 0)) << c.sig;
        EXPECT_TRUE(tmux_wait_text(run, "TTY=same", 0)) << c.sig;
        EXPECT_TRUE(tmux_wait_text(run, "MARKER", 0)) << c.sig;
        EXPECT_FALSE(tmux_wait_text(run, "Данные", 0)) << c.sig;
        tmux_stop(run);
    }
}

TEST_F(signal_test, SecondSignalBeforeTheFirstIsActedOnEndsAtOnce) {
    // Both arrive while the program is stopped, so the second finds the first still
    // pending: the program ends from the handler, without the orderly exit's three
    // bells, and the terminal is given back all the same.
    int pid = start_waiting(run);
    ASSERT_GT(pid, 0);
    tmux_record(run);
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    ASSERT_EQ(kill(pid, SIGINT), 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    EXPECT_TRUE(tmux_wait_text(run, "TTY="));
    EXPECT_TRUE(tmux_wait_text(run, "RC=130", 0) || tmux_wait_text(run, "RC=143", 0));
    EXPECT_TRUE(tmux_wait_text(run, "TTY=same", 0));
    EXPECT_TRUE(tmux_wait_text(run, "MARKER", 0));
    EXPECT_EQ(tmux_bells(run), 0);
}

TEST_F(signal_test, OneSignalRingsTheOrderlyExitsBells) {
    int pid = start_waiting(run);
    ASSERT_GT(pid, 0);
    tmux_record(run);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_TRUE(tmux_wait_text(run, "TTY=same"));
    EXPECT_TRUE(tmux_wait_bells(run, 3));
}

TEST_F(signal_test, ClosedTerminalEndsTheProgram) {
    struct {
        int nargs;
        const char* waiting;
    } cases[] = {{1, greeting}, {2, "Ввод исходных данных задачи "}};   // the tune, the bar
    for (auto& c : cases) {
        run = tmux_start_zok(c.nargs);
        ASSERT_TRUE(tmux_wait_text(run, c.waiting)) << c.nargs;
        int pid = tmux_pane_pid(run);
        ASSERT_GT(pid, 0);
        tmux_kill_pane(run);
        EXPECT_TRUE(pid_ended(pid, 2000)) << c.nargs;
        tmux_stop(run);
    }
}

TEST_F(signal_test, TerminationStatusAsThePaneSeesIt) {
    run = tmux_start_zok(1);
    ASSERT_TRUE(tmux_wait_text(run, greeting));
    ASSERT_EQ(kill(tmux_pane_pid(run), SIGTERM), 0);
    int status = -1;
    ASSERT_TRUE(tmux_wait_dead(run, &status));
    EXPECT_EQ(status, 143);
}
