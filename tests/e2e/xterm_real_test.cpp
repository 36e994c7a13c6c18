// Alt in a stock xterm, the real one under a virtual X server, keys typed through the X
// test extension as a keyboard would: Alt+x ends the program (xterm sends it as Esc x once
// the program has set mode 1036), while "ø", which the same xterm sends for Alt+x without
// that mode, is a letter typed into a name and refused there, and ends nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/needs.h"
#include "tests/support/scenario.h"

namespace {
bool on_path(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

pid_t spawn(const std::vector<std::string>& args, const std::string& display, int out_fd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        if (out_fd >= 0) dup2(out_fd, 1);
        std::vector<char*> argv;
        for (auto s : args) argv.push_back(strdup(s.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int run(const std::vector<std::string>& args, const std::string& display) {
    pid_t pid = spawn(args, display);
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool wait_file(const std::string& name, int ms) {
    for (int t = 0; t < ms; t += 20) {
        if (std::filesystem::exists(name)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string slurp(const std::string& name) {
    std::ifstream f(name);
    std::string s;
    std::getline(f, s);
    return s;
}

// A virtual X server on a display it chooses itself, and one xterm on it running the
// program in dir; both ended with the object.
struct xterm_run {
    pid_t xvfb = -1, xterm = -1;
    std::string display, dir;
    bool up = false;
    explicit xterm_run(const std::string& d) : dir(d) {
        int fds[2];
        if (pipe(fds) != 0) return;
        xvfb = spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "", fds[1]);
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n <= 0) return;
        display = ":" + std::string(buf, static_cast<std::size_t>(n)).substr(0, std::string(buf).find('\n'));
        std::string cmd = "cd '" + dir + "' && '" ZOK_BINARY "' 1 2; echo RC=$? > rc.tmp && mv rc.tmp rc; sleep 30";
        setenv("LANG", "C.UTF-8", 1);
        xterm = spawn({"xterm", "-geometry", "80x25", "-e", "sh", "-c", cmd}, display);
        // The program is up once its library check has run: it reads in the directory first.
        for (int t = 0; t < 100 && !up; ++t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            up = run({"sh", "-c", "xdotool search --sync --class xterm windowfocus --sync >/dev/null 2>&1"}, display) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    void keys(const std::vector<std::string>& k) {
        std::vector<std::string> a = {"xdotool", "key", "--delay", "120"};
        a.insert(a.end(), k.begin(), k.end());
        run(a, display);
    }
    void type(const std::string& utf8) { run({"xdotool", "type", "--delay", "120", utf8}, display); }
    ~xterm_run() {
        for (pid_t p : {xterm, xvfb})
            if (p > 0) {
                kill(p, SIGTERM);
                waitpid(p, nullptr, 0);
            }
    }
};
}  // namespace

TEST(XtermReal, AltXEndsALetterDoesNot) {
    NEEDS_OR_SKIP(on_path("Xvfb") && on_path("xterm") && on_path("xdotool"), "Xvfb, xterm and xdotool are needed");
    std::string dir = temp_dir();
    {
        xterm_run x(dir);
        ASSERT_TRUE(x.up) << "xterm did not come up";
        // The default data taken, the bar, "Запись" (p), "Аргументы" (f): the name dialog.
        x.keys({"Return", "Return", "Escape", "Return", "Escape", "p", "f"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.type("ab");
        x.type("ø");
        x.type("Ø");
        x.type("c");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(std::filesystem::exists(dir + "/rc")) << "a letter ended the program";
        x.keys({"Return"});
        EXPECT_TRUE(wait_file(dir + "/abc.res", 3000)) << "the letters around the refused ones are kept";
        x.keys({"alt+x"});
        ASSERT_TRUE(wait_file(dir + "/rc", 5000)) << "Alt+x did not end the program";
        EXPECT_EQ(slurp(dir + "/rc"), "RC=0");
    }
    std::filesystem::remove_all(dir);
}
