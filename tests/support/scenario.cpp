// Scenario runs in a forked child, so that every run starts from the program's initial
// state; results come back through a pipe.
#include "tests/support/scenario.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "memory/alloc.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/main.h"
#include "tests/support/page.h"

namespace {
struct wire {
    int code, bells, curx, cury, tracked;
    unsigned char page[page_bytes];
};

bool unprivileged = false;

bool read_all(int fd, void* p, std::size_t n) {
    auto* b = static_cast<char*>(p);
    while (n) {
        ssize_t r = read(fd, b, n);
        if (r <= 0) return false;
        b += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}
}  // namespace

std::string scenario::text(int x, int y0, int y1) const { return page_text(page.data(), x, y0, y1); }
int scenario::attr(int x, int y) const { return page_attr(page.data(), x, y); }

std::string temp_dir() {
    char tmpl[] = "/tmp/zok-test-XXXXXX";
    // Callers remove the directory afterwards: without one of its own a test must stop
    // here, or it would work in (and then delete) a directory it does not own.
    char* d = mkdtemp(tmpl);
    if (!d) throw std::runtime_error(std::string("mkdtemp failed: ") + std::strerror(errno));
    return d;
}

bool scenario_unprivileged(bool on) {
    unprivileged = on;
    if (!on || geteuid() != 0) return true;
    // Whether the user can be taken at all: tried in a child of its own.
    pid_t pid = fork();
    if (pid == 0) _exit(setgroups(0, nullptr) == 0 && setgid(nobody_id) == 0 && setuid(nobody_id) == 0 ? 0 : 1);
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

scenario run_scenario(int args, const std::vector<int>& keys, std::string* dir) {
    std::string d = dir && !dir->empty() ? *dir : temp_dir();
    if (dir) *dir = d;
    int fds[2];
    scenario res;
    if (pipe(fds) != 0) return res;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(120);   // a run that never reaches a key wait ends as SIGALRM, not a hang
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody_id) != 0 || setuid(nobody_id) != 0))
            _exit(122);
        if (chdir(d.c_str()) != 0) _exit(120);
        std::vector<std::string> store(args + 1, "x");
        std::vector<char*> argv;
        for (auto& s : store) argv.push_back(s.data());
        argv.push_back(nullptr);
        plat_script(keys);
        static wire w;
        try {
            zok_main(args + 1, argv.data());
        } catch (const plat_exited& e) {
            w.code = e.code;
        }
        w.bells = plat_bells();
        w.curx = plat_cursor_x();
        w.cury = plat_cursor_y();
        w.tracked = alloc_count();
        std::memcpy(w.page, vid_mem, page_bytes);
        const char* b = reinterpret_cast<const char*>(&w);
        std::size_t n = sizeof w;
        while (n) {
            ssize_t r = write(fds[1], b, n);
            if (r <= 0) break;
            b += r;
            n -= static_cast<std::size_t>(r);
        }
        _exit(0);
    }
    close(fds[1]);
    static wire w;
    bool ok = read_all(fds[0], &w, sizeof w);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (!dir) {   // nobody will read the files: leave no directory behind
        std::error_code ec;
        std::filesystem::remove_all(d, ec);
    }
    if (!ok) {
        res.code = WIFSIGNALED(st) ? -WTERMSIG(st) : -1000 - WEXITSTATUS(st);
        return res;
    }
    res.code = w.code;
    res.bells = w.bells;
    res.curx = w.curx;
    res.cury = w.cury;
    res.tracked = w.tracked;
    res.page.assign(w.page, w.page + page_bytes);
    return res;
}
