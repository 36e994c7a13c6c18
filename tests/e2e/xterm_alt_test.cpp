// Alt as xterm sends it: the program asks for Esc-prefixed Alt keys (mode 1036) while it
// runs, asks whether the mode took, and gives the mode back on every way out; a letter of
// xterm's eight-bit form ("ø") is a typed letter where the terminal does not say it sends
// that form (tmux answers nothing). The program's output bytes are read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/tmux.h"

namespace {
using xterm_alt_test = tmux_test;

const std::string set_seq = "\033[?1036s\033[?1036h";     // saved, then set
const std::string reset_seq = "\033[?1036l\033[?1036r";   // reset, then the saved value back

std::string output(const tmux_run& r) {
    std::ifstream f(r.dir + "/output", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The program starts only once the pane's output is recorded, so that its first bytes
// are among what the test reads; it waits on the menu bar then.
bool start_recorded(tmux_run& run) {
    tmux_opts o;
    o.env = {"ASAN_OPTIONS=handle_segv=0"};
    run = tmux_start("while [ ! -e go ]; do sleep 0.02; done; \"$ZOK\" 1 2; echo RC=$?; exec sleep 60", o);
    tmux_record(run);
    std::ofstream(run.dir + "/go").put('\n');
    return tmux_wait_text(run, "Ввод исходных данных задачи");
}
}  // namespace

TEST_F(xterm_alt_test, ModeSetWhileRunningAndResetOnEveryWayOut) {
    struct {
        const char* what;
        std::vector<int> bytes;   // sent to the program; none: the signal
        int sig;
        const char* rc;
    } cases[] = {
        {"Esc x (mode 1036 on)", {0x1b, 'x'}, 0, "RC=0"},
        {"Esc ч (mode 1036 on)", {0x1b, 0xD1, 0x87}, 0, "RC=0"},
        {"SIGTERM", {}, SIGTERM, "RC=143"},
        {"SIGSEGV: the restore prepared in advance", {}, SIGSEGV, "RC=139"},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(start_recorded(run)) << c.what;
        if (c.sig) {
            int pid = child_pid(tmux_pane_pid(run), "zok");
            ASSERT_GT(pid, 0) << c.what;
            ASSERT_EQ(kill(pid, c.sig), 0) << c.what;
        } else {
            tmux_hex(run, c.bytes);
        }
        EXPECT_TRUE(tmux_wait_text(run, c.rc)) << c.what;
        std::string out = output(run);
        std::size_t on = out.find(set_seq), off = out.rfind(reset_seq);
        ASSERT_NE(on, std::string::npos) << c.what;
        ASSERT_NE(off, std::string::npos) << c.what;
        EXPECT_LT(on, off) << c.what;
        EXPECT_EQ(out.find(set_seq, on + 1), std::string::npos) << c.what << ": set once";
        EXPECT_EQ(out.find("\033[?1036h", off), std::string::npos) << c.what << ": not set again";
        EXPECT_NE(out.find("\033[?1036$p", on), std::string::npos) << c.what << ": the mode asked after";
        tmux_stop(run);
    }
}

// No letter ends the program: "ø" and "Ø" (Alt+x in xterm's eight-bit form), "é" and an
// Arabic letter are typed characters; code page 866 has none of them, so each is refused
// aloud (a bell each), and the degree sign (Alt+0 in that form) is a character of the
// code page. Esc x still ends it.
TEST_F(xterm_alt_test, NoLetterEndsTheProgram) {
    ASSERT_TRUE(start_recorded(run));
    tmux_text(run, "øØé°");
    tmux_hex(run, {0xD8, 0xA7});
    EXPECT_TRUE(tmux_wait_text(run, "Этот символ не вводится"));
    EXPECT_FALSE(tmux_wait_text(run, "RC=", 300));
    tmux_hex(run, {0x1b, 'x'});
    EXPECT_TRUE(tmux_wait_text(run, "RC=0"));
}
