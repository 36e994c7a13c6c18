// The tmux harness itself: watching a process that ends and is reaped meanwhile (as the
// tmux server reaps a pane's program) is no error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/tmux.h"

TEST(TmuxHarness, ProcessReapedWhileItsStatusIsReadIsNoError) {
    int ended = 0;
    bool threw = false;
    for (int i = 0; i < 600 && !threw; ++i) {
        pid_t p = fork();
        if (p == 0) {
            usleep(static_cast<useconds_t>(100 * (i % 20)));
            _exit(0);
        }
        std::thread reaper([p] { waitpid(p, nullptr, 0); });
        try {
            ended += pid_ended(p, 1000);
        } catch (const std::exception&) {
            threw = true;
        }
        reaper.join();
    }
    EXPECT_FALSE(threw) << "reading /proc threw";
    EXPECT_EQ(ended, 600);
}
