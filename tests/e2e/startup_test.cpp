// Start-up of the real program: the password in either layout, the refusal that gives
// the terminal back, a burst of keys, raw mode, and the refusals without a usable terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/tmux.h"

namespace {
const char* const banner = "ZURNO / OKSALA <by Ilko>. Exclusive Unit...";
const char* const prompt = "Your ID password, please >";
const char* const greeting = "Любая (белая) клавиша ждет Вашего прикосновения";

using startup_test = tmux_test;
}  // namespace

// "ьши" is what the keys m, i, b give in the Russian layout. A ZOK_PASSWORD setting replaces the
// built-in word instead of adding to it, so the last case expects "mib" to be refused.
TEST_F(startup_test, PasswordInEitherLayoutAndCase) {
    struct {
        const char* typed;
        const char* setting;   // ZOK_PASSWORD, or none
        bool accepted;
    } cases[] = {
        {"mib", nullptr, true}, {"MIB", nullptr, true}, {"ьши", nullptr, true},
        {"mi", nullptr, false}, {"secret", "ZOK_PASSWORD=secret", true}, {"mib", "ZOK_PASSWORD=secret", false},
    };
    for (auto& c : cases) {
        tmux_opts o;
        if (c.setting) o.env.push_back(c.setting);
        run = tmux_start(wrapped_zok(""), o);
        ASSERT_TRUE(tmux_wait_text(run, prompt)) << c.typed;
        EXPECT_TRUE(tmux_wait_text(run, banner, 0)) << c.typed;
        tmux_text(run, c.typed);
        tmux_keys(run, {"Enter"});
        if (c.accepted) {
            EXPECT_TRUE(tmux_wait_text(run, greeting)) << c.typed;
            // Columns 10 to 19 are ten cells: two blanks, the six letters and two blanks.
            EXPECT_EQ(tmux_row(run, 1, 10, 19), "  Данные  ") << c.typed;
        } else {
            EXPECT_TRUE(tmux_wait_text(run, "...bad user.")) << c.typed;
        }
        // The next pass assigns run anew, so this session has to end first.
        tmux_stop(run);
    }
}

TEST_F(startup_test, RefusalWaitsForAKeyThenGivesTheTerminalBack) {
    run = tmux_start(wrapped_zok(""));
    ASSERT_TRUE(tmux_wait_text(run, prompt));
    tmux_text(run, "abc");
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "...bad user."));
    EXPECT_FALSE(tmux_wait_text(run, "RC=", 200));   // still waiting for its key
    tmux_text(run, "q");
    // The checks after this one are given 0 instead of time to wait, so they count on the rest of
    // the output being there once "TTY=" shows.
    ASSERT_TRUE(tmux_wait_text(run, "TTY="));
    EXPECT_TRUE(tmux_wait_text(run, "MARKER", 0));
    EXPECT_TRUE(tmux_wait_text(run, "RC=1", 0));
    EXPECT_TRUE(tmux_wait_text(run, "TTY=same", 0));
    EXPECT_FALSE(tmux_wait_text(run, "bad user", 0));   // the program's screen is gone
}

TEST_F(startup_test, BurstOfKeysReadOneByOne) {
    // Password, Enter and the key that the refusal waits for arrive in one write.
    struct {
        // Held as int because 0xD1 in braces would not compile as a narrowing to a signed char.
        std::vector<int> bytes;
        const char* expect;
    } cases[] = {
        {{'x', 'y', '\r', 'q'}, "RC=1"},
        {{0xD1, 0x8C, 0xD1, 0x88, 0xD0, 0xB8, '\r'}, greeting},   // ьши in UTF-8
        {{0x03, '\r', 'q'}, "RC=1"},   // Ctrl+C is a character in raw mode, not a signal
    };
    for (auto& c : cases) {
        run = tmux_start(wrapped_zok(""));
        ASSERT_TRUE(tmux_wait_text(run, prompt));
        // Whoever reads the password must leave what follows Enter unread: if the "q" were dropped
        // with it, the refusal would go on waiting for a key and "RC=1" would not appear.
        tmux_hex(run, c.bytes);
        EXPECT_TRUE(tmux_wait_text(run, c.expect)) << c.expect;
        // Compared as a std::string, since == on two const char* compares addresses. The accepted
        // case stays at the greeting, so it has no exit to check.
        if (std::string(c.expect) == "RC=1") {
            EXPECT_TRUE(tmux_wait_text(run, "TTY=same"));
        }
        tmux_stop(run);
    }
}

TEST_F(startup_test, UnusableTerminalTypeRefusedClearly) {
    struct {
        const char* term;
        const char* says;
    } cases[] = {
        {"no-such-terminal-type", "zok: неизвестный тип терминала 'no-such-terminal-type'"},
        {"dumb", "zok: терминал не умеет ставить курсор: 'dumb'"},
    };
    for (auto& c : cases) {
        tmux_opts o;
        o.term = c.term;
        run = tmux_start(wrapped_zok("1 2"), o);
        EXPECT_TRUE(tmux_wait_text(run, c.says)) << c.term;
        EXPECT_TRUE(tmux_wait_text(run, "RC=1")) << c.term;
        EXPECT_TRUE(tmux_wait_text(run, "TTY=same")) << c.term;
        tmux_stop(run);
    }
}

TEST(startup_plain, NoTerminalOnStdinRefusedAtOnce) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        execl(ZOK_BINARY, ZOK_BINARY, "1", "2", static_cast<char*>(nullptr));
        // Reached only when execl fails; 127 then differs from the expected 1. _exit leaves the
        // buffers and exit handlers copied from the test process alone.
        _exit(127);
    }
    // While the parent holds a write end too, read never reports the end of the output and the
    // loop below would not finish.
    close(err[1]);
    std::string out;
    char buf[512];
    // Read to the end before waitpid, so the child cannot block on a full pipe while the parent
    // waits for it.
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(err[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_LT(ms, 2000);
    // Needed before the next check: for an empty string size() - 1 wraps round to npos, which is
    // also what find returns, and the two would compare equal.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;   // exactly one line
    // In the language of the test's locale.
    EXPECT_TRUE(out.find("terminal") != std::string::npos || out.find("терминал") != std::string::npos) << out;
}
