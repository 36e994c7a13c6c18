// A stock xterm on a virtual X server of its own, running the program in a directory, and
// keys typed into it through the X test extension (xdotool) as a keyboard would type them.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

inline bool on_path(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

inline bool xterm_tools() { return on_path("Xvfb") && on_path("xterm") && on_path("xdotool"); }

// args run with DISPLAY (when given) and the environment's settings env, its standard
// output to out_fd (when given).
inline pid_t xterm_spawn(const std::vector<std::string>& args, const std::string& display,
                         const std::vector<std::string>& env = {}, int out_fd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        for (const std::string& e : env) putenv(strdup(e.c_str()));
        if (out_fd >= 0) dup2(out_fd, 1);
        std::vector<char*> argv;
        for (const std::string& s : args) argv.push_back(strdup(s.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

inline int xterm_call(const std::vector<std::string>& args, const std::string& display) {
    pid_t pid = xterm_spawn(args, display);
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

inline bool wait_for_file(const std::string& name, int ms) {
    for (int t = 0; t < ms; t += 20) {
        if (std::filesystem::exists(name)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// One Xvfb and one 80 x 25 xterm on it running `program args` in dir under LANG=C.UTF-8;
// both ended with the object. up: the xterm window has the focus.
struct xterm_session {
    pid_t xvfb = -1, xterm = -1;
    std::string display;
    bool up = false;
    xterm_session(const std::string& dir, const std::string& program, const std::string& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        xvfb = xterm_spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "", {},
                           fds[1]);
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n <= 0) return;
        display = ":" + std::string(buf, static_cast<std::size_t>(n)).substr(0, std::string(buf).find('\n'));
        std::string cmd = "cd '" + dir + "' && '" + program + "' " + args + "; echo RC=$? > rc.tmp && mv rc.tmp rc; sleep 30";
        xterm = xterm_spawn({"xterm", "-geometry", "80x25", "-e", "sh", "-c", cmd}, display,
                            {"LANG=C.UTF-8", "ZOK_SOUND=off"});
        for (int t = 0; t < 100 && !up; ++t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            up = xterm_call({"sh", "-c", "xdotool search --sync --class xterm windowfocus --sync >/dev/null 2>&1"},
                            display) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // xdotool key names ("Return", "alt+p", "alt+Cyrillic_ze"), one after another.
    void keys(const std::vector<std::string>& k) {
        std::vector<std::string> a = {"xdotool", "key", "--delay", "150"};
        a.insert(a.end(), k.begin(), k.end());
        xterm_call(a, display);
    }
    void type(const std::string& utf8) { xterm_call({"xdotool", "type", "--delay", "120", utf8}, display); }
    ~xterm_session() {
        for (pid_t p : {xterm, xvfb})
            if (p > 0) {
                kill(p, SIGTERM);
                waitpid(p, nullptr, 0);
            }
    }
};
