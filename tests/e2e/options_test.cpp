// The options the program answers without a terminal (--help, -h, --version), the
// arguments that only count, the usage against the README's table of settings and the
// manual page, and the usage in a locale of another encoding.
#include <fcntl.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/locales.h"
#include "tests/support/rx.h"
#include "tests/support/scenario.h"
#include "tests/support/tmux.h"
#include "tests/support/workdir.h"

namespace {
struct answer {
    int code = -1;   // exit code, or -1 when the program did not exit
    std::string out, err;
};

// The program run with args, standard input /dev/null, standard output a file (or
// `out_to`), in an environment of LC_ALL=locale and the `env` settings alone.
answer run_zok(const std::vector<std::string>& args, const std::string& locale = "C.UTF-8",
               const std::vector<std::string>& env = {}, const char* out_to = nullptr) {
    std::string dir = temp_dir();
    std::string out = out_to ? out_to : dir + "/out", err = dir + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<std::string> envs = {"PATH=/usr/bin:/bin", "LC_ALL=" + locale};
        envs.insert(envs.end(), env.begin(), env.end());
        std::vector<char*> argv = {const_cast<char*>(ZOK_BINARY)}, envp;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (auto& v : envs) envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        execve(ZOK_BINARY, argv.data(), envp.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    answer a;
    if (WIFEXITED(st)) a.code = WEXITSTATUS(st);
    if (!out_to) a.out = get_file(out);
    a.err = get_file(err);
    std::filesystem::remove_all(dir);
    return a;
}

const char* const usage_head = "Использование: zok [АРГУМЕНТ ...]\n";
const char* const no_terminal = "zok: нужен терминал: стандартный ввод и вывод должны быть терминалом\n";

// The names in the first column of the README's table under "## Environment".
std::vector<std::string> environment_names() {
    std::ifstream f(std::string(ZOK_SOURCE_DIR) + "/README.md");
    std::vector<std::string> names;
    bool in_section = false;
    for (std::string line; std::getline(f, line);) {
        if (line.rfind("## ", 0) == 0) in_section = line == "## Environment";
        if (!in_section || line.rfind("| `", 0) != 0) continue;
        std::string first = line.substr(0, line.find('|', 1));
        for (const rx_groups& m : rx_all(first, "`([A-Z][A-Z0-9_]*)`")) names.push_back(m[1]);
    }
    return names;
}

// UTF-8 text in the encoding `to`, through the C library's converter.
std::string from_utf8(const std::string& s, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    std::string out(s.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(s.data());
    std::size_t inleft = s.size(), outleft = out.size();
    char* o = out.data();
    std::size_t r = iconv(cd, &in, &inleft, &o, &outleft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return "";
    out.resize(out.size() - outleft);
    return out;
}
}  // namespace

TEST(Options, AnsweredWithoutATerminal) {
    const std::string version = std::string("zok ") + ZOK_VERSION + "\n";
    const answer help = run_zok({"--help"});
    ASSERT_EQ(help.code, 0) << help.err;
    EXPECT_EQ(help.out.rfind(usage_head, 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--version"}, version},
        {{"-h"}, help.out},
        {{"--help", "1", "2"}, help.out},   // only the first argument is looked at
        {{"--version", "--help"}, version},
    };
    for (auto& c : cases) {
        answer a = run_zok(c.args);
        EXPECT_EQ(a.code, 0) << c.args[0];
        EXPECT_EQ(a.out, c.out) << c.args[0];
        EXPECT_EQ(a.err, "") << c.args[0];
    }
}

TEST(Options, EveryOtherArgumentOnlyCounts) {
    // Not an option: the program goes on to start, and without a terminal says so.
    const std::vector<std::vector<std::string>> cases = {
        {"--HELP"}, {"-help"}, {"--help=1"}, {"-hv"}, {"--version "}, {"-"}, {""}, {"-H"},
        {"--"}, {"1", "--help"}, {"1", "2", "--version"}, {"-- ", "-h"},
    };
    for (auto& args : cases) {
        answer a = run_zok(args);
        EXPECT_EQ(a.code, 1) << args[0];
        EXPECT_EQ(a.out, "") << args[0];
        EXPECT_EQ(a.err, no_terminal) << args[0];
    }
}

TEST(Options, UsageNamesEverySettingOfTheReadme) {
    std::vector<std::string> names = environment_names();
    const std::set<std::string> table(names.begin(), names.end());
    for (const char* n : {"ZOK_PASSWORD", "ZOK_SOUND", "ZOK_MOUSE", "NO_COLOR", "ESCDELAY", "TERM", "LC_ALL",
                          "LC_CTYPE", "LANG", "SSH_CONNECTION", "SSH_TTY"})
        EXPECT_EQ(table.count(n), 1u) << n << " is not in the README's Environment table";
    std::string help = run_zok({"--help"}).out;
    std::ifstream f(std::string(ZOK_SOURCE_DIR) + "/doc/zok.1");
    std::stringstream page;
    page << f.rdbuf();
    for (auto& n : names) {
        EXPECT_TRUE(rx_search(help, "\\b" + n + "\\b").found) << n << " is not in --help";
        EXPECT_TRUE(rx_search(page.str(), "\n\\.B [^\n]*\\b" + n + "\\b").found) << n << " is not in the page";
    }
}

// The usage in the locale's language and encoding: Russian in the bytes of KOI8-R and of
// CP1251; English, plain ASCII without a question mark, where the character set has no
// Cyrillic (plain ASCII chosen on purpose, and ISO-8859-1); and the refusal before the
// screen alike.
TEST(Options, UsageInTheLocalesLanguageAndEncoding) {
    const std::string utf8 = run_zok({"--help"}).out;
    ASSERT_FALSE(utf8.empty());
    for (const char* cs : {"KOI8-R", "CP1251"}) {
        const std::string loc = std::string("ru_RU.") + cs;
        NEEDS_LOCALE(loc.c_str());
        answer a = run_zok({"--help"}, loc);
        EXPECT_EQ(a.code, 0) << cs;
        EXPECT_EQ(a.err, "") << cs;
        EXPECT_EQ(a.out, from_utf8(utf8, cs)) << cs;
        EXPECT_EQ(run_zok({}, loc).err, from_utf8(no_terminal, cs)) << cs;
    }
    NEEDS_LOCALE("en_US.ISO-8859-1");
    answer c = run_zok({"--help"}, "C");
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(c.err, "");
    EXPECT_EQ(c.out.rfind("Usage: zok [ARGUMENT ...]\n", 0), 0u) << c.out.substr(0, 80);
    EXPECT_EQ(c.out.find('?'), std::string::npos) << "no Russian letter became a question mark";
    for (unsigned char b : c.out) ASSERT_LT(b, 0x80) << "plain ASCII";
    EXPECT_EQ(run_zok({"--help"}, "en_US.ISO-8859-1").out, c.out);
    EXPECT_EQ(run_zok({}, "C").err, "zok: a terminal is needed: standard input and output must be a terminal\n");
}

TEST(Options, AnswerThatCannotBeWrittenFails) {
    for (const char* arg : {"--help", "--version"}) {
        answer a = run_zok({arg}, "C.UTF-8", {}, "/dev/full");
        EXPECT_EQ(a.code, 1) << arg;
        EXPECT_EQ(a.err, "zok: стандартный вывод не записан: на диске нет места\n") << arg;
        a = run_zok({arg}, "C", {}, "/dev/full");
        EXPECT_EQ(a.err, "zok: cannot write to standard output: no space left on the device\n") << arg;
    }
}

using options_tty_test = tmux_test;

// In a terminal too, --help answers on the terminal and leaves it as it was.
TEST_F(options_tty_test, HelpInATerminalTakesNoScreen) {
    run = tmux_start(wrapped_zok("--help"));
    ASSERT_TRUE(tmux_wait_text(run, "TTY="));
    EXPECT_TRUE(tmux_wait_text(run, "RC=0", 0));
    EXPECT_TRUE(tmux_wait_text(run, "TTY=same", 0));
    EXPECT_TRUE(tmux_wait_text(run, "Подробнее: man zok", 0));
}
