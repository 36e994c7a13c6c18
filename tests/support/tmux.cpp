// The tmux harness: every run has its own server socket and directory, so runs go in
// parallel and never touch another tmux server; the screen is polled, never waited for
// with fixed sleeps.
#include "tests/support/tmux.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
// The path is worked out on the first call: the file zok beside the running test binary, or
// build/zok under the current directory when the link cannot be read. It is returned by reference,
// so that tmux_program can replace it.
std::string& program() {
    static std::string p = [] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string("build/zok") : (exe.parent_path() / "zok").string();
    }();
    return p;
}

// Runs tmux on the run's socket with args; returns its standard output.
std::string tmux(const tmux_run& r, const std::vector<std::string>& args, int* status = nullptr) {
    // -S keeps the run on its own socket and -f /dev/null keeps the user's configuration out, so
    // that key and screen behaviour does not depend on the machine.
    std::vector<std::string> all = {"tmux", "-u", "-S", r.sock, "-f", "/dev/null"};
    all.insert(all.end(), args.begin(), args.end());
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        // Both are inherited when the tests themselves run inside tmux, and would tie this client
        // to that outer session.
        unsetenv("TMUX");
        unsetenv("TMUX_PANE");
        // Only standard output goes into the pipe; error messages go to /dev/null, so the caller
        // never parses them as an answer.
        dup2(fds[1], 1);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (auto& s : all) argv.push_back(s.data());
        argv.push_back(nullptr);
        execvp("tmux", argv.data());
        _exit(127);
    }
    // The parent's write end must go before the loop, or read would never report the end. Reading
    // to that end comes before waitpid, since a child blocked on a full pipe could not exit.
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    // 127 means that tmux could not be executed, -1 that it ended by a signal.
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

void nap(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A poll's pause before its next look: short at first, as most waits end within a few
// milliseconds, doubling up to cap, so that a long wait costs little.
void backoff(long& ms, long cap) {
    // From 2 with a cap of 20 the pauses are 2, 4, 8, 16, 20, 20 and so on; ms carries the state
    // between calls.
    nap(ms);
    ms = std::min(ms * 2, cap);
}

// A steady clock, so that a change of the system time cannot stretch or cut a deadline.
long clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The code points of a UTF-8 text, each as its own string.
std::vector<std::string> split_utf8(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xD0 starts two bytes, 0xE2 three. A stray continuation
        // byte (0x80 to 0xBF) counts as one, so the loop advances on any input, and substr stops
        // at the end of a sequence cut short.
        std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

int width_of(const tmux_run& r) {
    std::string w = tmux(r, {"display", "-p", "-t", r.target, "#{pane_width}"});
    return w.empty() ? 80 : std::atoi(w.c_str());
}

// One SGR sequence (the parameters between ESC [ and m) applied to a cell's look.
void apply_sgr(tmux_cell& c, const std::string& params) {
    std::vector<int> p;
    std::stringstream ss(params);
    for (std::string t; std::getline(ss, t, ';');) p.push_back(t.empty() ? 0 : std::atoi(t.c_str()));
    // ESC [ m without parameters means the same as 0, a full reset.
    if (p.empty()) p.push_back(0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0) {
            // This clears the character as well, so a caller must set ch after taking over the
            // look.
            c = tmux_cell{};
        } else if (v == 1) {
            c.bold = true;
        } else if (v == 4) {
            c.underline = true;
        } else if (v == 5) {
            c.blink = true;
        } else if (v == 7) {
            c.reverse = true;
        } else if (v == 22) {
            c.bold = false;
        } else if (v == 24) {
            c.underline = false;
        } else if (v == 25) {
            c.blink = false;
        } else if (v == 27) {
            c.reverse = false;
        } else if (v >= 30 && v <= 37) {
            c.fg = v - 30;
        } else if (v == 39) {
            c.fg = -1;
        } else if (v >= 40 && v <= 47) {
            c.bg = v - 40;
        } else if (v == 49) {
            c.bg = -1;
        } else if (v >= 90 && v <= 97) {
            // Bright colours follow the eight plain ones, as in the 256-colour palette: 91 gives
            // 9.
            c.fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
            c.bg = v - 100 + 8;
        } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? c.fg : c.bg) = p[i + 2];
            // The index is consumed with its prefix: 38;5;196;1 sets colour 196, then bold.
            // Otherwise the 5 would be read as blink.
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            // A direct RGB colour leaves the cell's colour as it was, but its components must be
            // skipped, or they would be taken for attributes.
            i += 4;
        }
    }
}
}  // namespace

// Takes effect for runs started afterwards, as tmux_start copies the path into the run's
// environment.
void tmux_program(const std::string& path) { program() = path; }

tmux_run tmux_start(const std::string& cmd, const tmux_opts& opts) {
    tmux_run r;
    char tmpl[] = "/tmp/zok-e2e-XXXXXX";
    char* d = mkdtemp(tmpl);
    r.dir = d ? d : "/tmp";
    r.sock = r.dir + "/tmux.sock";
    r.target = "zok";
    {
        // Written before the server starts, because HOME is this directory and ALSA reads
        // .asoundrc from there.
        std::ofstream f(r.dir + "/.asoundrc", std::ios::binary);
        f << opts.asoundrc;
    }
    // One tmux call carries several commands, parted by the ";" arguments. The global options come
    // before new-session, so that the pane has them from its start; remain-on-exit keeps a
    // finished program's last screen and exit status readable. env -i gives the program only the
    // variables listed here and in opts.env.
    std::vector<std::string> args = {
        "start-server", ";",
        "set", "-g", "status", "off", ";",
        "set", "-g", "remain-on-exit", "on", ";",
        "set", "-s", "escape-time", "10", ";",
        "set", "-g", "mouse", opts.mouse ? "on" : "off", ";",
        "new-session", "-d", "-x", std::to_string(opts.width), "-y", std::to_string(opts.height),
        "-s", "zok", "-c", r.dir,
        "env", "-i", "TERM=" + opts.term, "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin",
        "HOME=" + r.dir, "ZOK=" + program(),
    };
    // These must stand before sh, where env still reads assignments; one that repeats a name above
    // overrides it.
    for (const std::string& e : opts.env) args.push_back(e);
    args.insert(args.end(), {"sh", "-c", cmd});
    // A guard ends the server and removes the directory when the test lets go of it,
    // also when the test process dies, so that no run outlives its test.
    int fds[2];
    if (pipe(fds) == 0) {
        pid_t pid = fork();
        if (pid == 0) {
            // Only its own pipe: a guard that held another run's write end (inherited,
            // as no exec closes it) would keep that run's guard waiting forever.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != fds[0]) close(fd);
            // Nothing is ever written to the pipe: read blocks until the last write end is closed,
            // by tmux_stop or by the end of the test process.
            char c;
            while (read(fds[0], &c, 1) > 0) {
            }
            // The server goes first: its socket lies in the directory, and the program must not
            // write there during the removal.
            tmux(r, {"kill-server"});
            std::error_code ec;
            // The prefix check keeps /tmp itself from being removed when mkdtemp failed and r.dir
            // fell back to it.
            if (r.dir.rfind("/tmp/zok-e2e-", 0) == 0) std::filesystem::remove_all(r.dir, ec);
            _exit(0);
        }
        close(fds[0]);
        // Without this the tmux server would inherit the write end through exec, and the guard
        // would wait for the very server it has to end.
        fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        r.guard = fds[1];
        r.guard_pid = pid;
    }
    tmux(r, args);
    return r;
}

std::string wrapped_zok(const std::string& args) {
    // The terminal settings are compared before and after the run to show whether the program
    // restored them. The final sleep keeps the pane alive, so that the lines RC= and TTY= can be
    // read at leisure.
    return "ulimit -c 0; echo MARKER; a=$(stty -g); \"$ZOK\" " + args +
           "; echo RC=$?; b=$(stty -g); if [ \"$a\" = \"$b\" ]; then echo TTY=same; else echo TTY=changed; fi; "
           "exec sleep 60";
}

tmux_run tmux_start_zok(int nargs, const tmux_opts& opts) {
    // exec puts the program in the shell's place, so the pane's pid and exit status are the
    // program's own. For nargs 2 the command ends in 1 2.
    std::string cmd = "exec \"$ZOK\"";
    for (int i = 1; i <= nargs; ++i) cmd += " " + std::to_string(i);
    return tmux_start(cmd, opts);
}

void tmux_stop(tmux_run& r) {
    // A run without a guard, or one already stopped, is left alone, so a second call does no harm.
    if (r.guard < 0) return;
    close(r.guard);
    // Waiting for the guard means that the server has been told to end and the directory removed
    // on return; files needed from it must be read before.
    waitpid(r.guard_pid, nullptr, 0);
    r.guard = -1;
}

void tmux_keys(const tmux_run& r, const std::vector<std::string>& names) {
    std::vector<std::string> args = {"send-keys", "-t", r.target};
    args.insert(args.end(), names.begin(), names.end());
    tmux(r, args);
}

// With -l the text is typed letter by letter: "Enter" gives five characters here, but one key
// press in tmux_keys.
void tmux_text(const tmux_run& r, const std::string& utf8) { tmux(r, {"send-keys", "-t", r.target, "-l", utf8}); }

void tmux_hex(const tmux_run& r, const std::vector<int>& bytes) {
    std::vector<std::string> args = {"send-keys", "-t", r.target, "-H"};
    char buf[8];
    for (int b : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", b & 0xFF);
        args.push_back(buf);
    }
    tmux(r, args);
}

std::string tmux_format(const tmux_run& r, const std::string& format) {
    std::string s = tmux(r, {"display", "-p", "-t", r.target, format});
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Columns y0 to y1, both included, with blanks past the row's end. Each code point counts as one
// column, so the result fits only text without double-width or combining characters.
std::string cells_text(const std::string& row, int y0, int y1) {
    std::vector<std::string> cs = split_utf8(row);
    std::string out;
    for (int y = y0; y <= y1; ++y) out += y < static_cast<int>(cs.size()) ? cs[static_cast<std::size_t>(y)] : " ";
    return out;
}

std::vector<std::string> tmux_screen(const tmux_run& r) {
    std::vector<std::string> rows = lines_of(tmux(r, {"capture-pane", "-p", "-t", r.target}));
    int w = width_of(r);
    // The capture drops trailing blanks; padding to the pane's width lets a search text end in a
    // blank, as one in tmux_calculate_defaults does.
    for (auto& row : rows) row = cells_text(row, 0, w - 1);
    return rows;
}

std::string tmux_row(const tmux_run& r, int x, int y0, int y1) {
    std::vector<std::string> rows = tmux_screen(r);
    return cells_text(x < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(x)] : "", y0, y1);
}

namespace {
bool screen_has(const tmux_run& r, const std::string& text) {
    // The text must lie within one row; one wrapped over two rows is not found.
    for (const std::string& row : tmux_screen(r))
        if (row.find(text) != std::string::npos) return true;
    return false;
}
}  // namespace

bool tmux_wait_text(const tmux_run& r, const std::string& text, int ms) {
    // The screen is looked at before the deadline is checked, so even ms = 0 gives one look.
    for (long end = clock_ms() + ms, pause = 2;; backoff(pause, 20)) {
        if (screen_has(r, text)) return true;
        if (clock_ms() > end) return false;
    }
}

// A text not drawn yet counts as gone too, so wait for it to appear before waiting for it to
// vanish.
bool tmux_wait_gone(const tmux_run& r, const std::string& text, int ms) {
    for (long end = clock_ms() + ms, pause = 2;; backoff(pause, 20)) {
        if (!screen_has(r, text)) return true;
        if (clock_ms() > end) return false;
    }
}

// Each key is sent only once the screen shows the answer to the one before, as a key sent early
// could land in another dialog. The path expects an empty input library.
bool tmux_enter_defaults(const tmux_run& r) {
    tmux_keys(r, {"Enter"});
    if (!tmux_wait_text(r, "В библиотеке входных данных нет файлов")) return false;
    tmux_keys(r, {"Enter"});
    if (!tmux_wait_text(r, "Необходимо ввести размерность")) return false;
    tmux_keys(r, {"Escape"});
    if (!tmux_wait_text(r, "Запомнить новые данные ?")) return false;
    tmux_keys(r, {"Enter"});
    return tmux_wait_text(r, "Обработать текущие входные данные");
}

// Goes from the start menu to the results. The point's two numbers, 20 and 5, are each opened with
// Space and closed with Enter, and the heading awaited at the end proves that both arrived.
bool tmux_calculate_defaults(const tmux_run& r) {
    if (!tmux_wait_text(r, "Ввод исходных данных задачи ") || !tmux_enter_defaults(r)) return false;
    tmux_keys(r, {"Enter"});
    if (!tmux_wait_text(r, "Необходимо ввести число")) return false;
    tmux_keys(r, {"Space"});
    tmux_text(r, "20");
    tmux_keys(r, {"Enter", "Space"});
    tmux_text(r, "5");
    tmux_keys(r, {"Enter", "Enter"});
    return tmux_wait_text(r, "Локализация точки 20  5") &&
           tmux_wait_text(r, "Просмотр результатов работы алгоритма");
}

std::vector<std::vector<tmux_cell>> tmux_cells(const tmux_run& r) {
    std::string s = tmux(r, {"capture-pane", "-e", "-p", "-N", "-t", r.target});
    int w = width_of(r);
    std::vector<std::vector<tmux_cell>> rows;
    // The look lives outside the row loop: a colour set in one row holds in the next until another
    // sequence changes it.
    tmux_cell look;
    for (const std::string& line : lines_of(s)) {
        std::vector<tmux_cell> row;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                std::size_t j = i + 2;
                while (j < line.size() && !(line[j] >= 0x40 && line[j] <= 0x7E)) ++j;
                // For ESC [1;31m the scan stops at m and passes on "1;31". Sequences with another
                // final byte are dropped without taking up a cell.
                if (j < line.size() && line[j] == 'm') apply_sgr(look, line.substr(i + 2, j - i - 2));
                i = j + 1;
                continue;
            }
            if (line[i] == '\x1b') {   // other escapes (charset selection): skipped
                i += 2;
                continue;
            }
            unsigned char c = static_cast<unsigned char>(line[i]);
            std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            tmux_cell cell = look;
            cell.ch = line.substr(i, n);
            row.push_back(cell);
            i += n;
        }
        while (static_cast<int>(row.size()) < w) {
            // Cells added past the captured text get the default look, not the one last in force.
            tmux_cell blank;
            blank.ch = " ";
            row.push_back(blank);
        }
        rows.push_back(row);
    }
    return rows;
}

bool tmux_wait_dead(const tmux_run& r, int* status, int ms) {
    for (long end = clock_ms() + ms, pause = 2;; backoff(pause, 20)) {
        // Three fields parted by colons. A pane killed by signal 9 gives "1::9", a normal end
        // "1:0:", which splits into only two fields, as getline yields none after the last colon;
        // hence the size checks below.
        std::string s = tmux(r, {"display", "-p", "-t", r.target, "#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}"});
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        std::vector<std::string> f;
        std::stringstream ss(s);
        for (std::string t; std::getline(ss, t, ':');) f.push_back(t);
        // The pane counts as dead once its terminal has closed, which can be before tmux
        // has reaped the process; now and then its reaping waits for the next child to
        // end, so a short job is run to bring that about.
        bool have_status = f.size() >= 2 && !f[1].empty();
        int sig = f.size() >= 3 ? std::atoi(f[2].c_str()) : 0;
        if (!f.empty() && f[0] == "1" && (have_status || sig > 0)) {
            // A signal is reported the way a shell does it: 9 becomes 137.
            if (status) *status = have_status ? std::atoi(f[1].c_str()) : 128 + sig;
            return true;
        }
        if (!f.empty() && f[0] == "1") tmux(r, {"run-shell", "true"});
        if (clock_ms() > end) return false;
    }
}

void tmux_resize(const tmux_run& r, int width, int height) {
    tmux(r, {"resize-window", "-t", r.target, "-x", std::to_string(width), "-y", std::to_string(height)});
}

void tmux_kill_pane(const tmux_run& r) { tmux(r, {"kill-pane", "-t", r.target}); }

int tmux_pane_pid(const tmux_run& r) {
    // This is the shell's pid when the command keeps one, as wrapped_zok does; child_pid then
    // finds the program below it. No answer from tmux gives 0.
    return std::atoi(tmux(r, {"display", "-p", "-t", r.target, "#{pane_pid}"}).c_str());
}

// A /proc file's text; empty when the process has gone, also between opening the file
// and reading it (a stream would throw there).
static std::string proc_text(const std::string& path) {
    std::string s;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[1024];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

int child_pid(int parent, const std::string& name, int ms) {
    for (long end = clock_ms() + ms, pause = 1;; backoff(pause, 10)) {
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            std::string pid = e.path().filename().string();
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
            std::string stat = proc_text((e.path() / "stat").string());
            // The name in parentheses may itself hold blanks and parentheses, so it runs from the
            // first "(" to the last ")": in "42 (a) b) S 7" it is "a) b", and the state S and
            // parent 7 follow.
            std::size_t open = stat.find('('), close = stat.rfind(')');
            if (open == std::string::npos || close == std::string::npos) continue;
            std::string comm = stat.substr(open + 1, close - open - 1);
            char state = 0;
            int ppid = 0;
            if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
            // Linux cuts this name to 15 characters, so a longer name never matches.
            if (ppid == parent && comm == name) return std::atoi(pid.c_str());
        }
        if (clock_ms() > end) return -1;
    }
}

bool pid_ended(int pid, int ms) {
    for (long end = clock_ms() + ms, pause = 1;; backoff(pause, 10)) {
        std::string stat = proc_text("/proc/" + std::to_string(pid) + "/stat");
        std::size_t close = stat.rfind(')');
        // A zombie (state Z, two characters after the parenthesis) counts as ended: it runs no
        // more and only waits for its parent to collect it.
        if (stat.empty() || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z'))
            return true;
        if (clock_ms() > end) return false;
    }
}

void tmux_record(const tmux_run& r) {
    // Only output from here on is recorded, so call this before the bells to be counted. Call it
    // once: with -o a second call closes the pipe again.
    tmux(r, {"pipe-pane", "-o", "-t", r.target, "cat >> '" + r.dir + "/output'"});
}

int tmux_bells(const tmux_run& r) {
    std::ifstream f(r.dir + "/output", std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int n = 0;
    for (char c : s) n += c == '\a';
    return n;
}

bool tmux_wait_bells(const tmux_run& r, int n, int ms) {
    for (long end = clock_ms() + ms, pause = 2;; backoff(pause, 20)) {
        // The count runs from the start of the recording and includes bells already seen: to wait
        // for one more after two, pass 3.
        if (tmux_bells(r) >= n) return true;
        if (clock_ms() > end) return false;
    }
}
