// Scenario runs: the whole program in a child process, keys from a script, the page, the
// exit code, the bells and the files it wrote read back by the test.
#pragma once
#include <string>
#include <vector>

#include "platform/script.h"   // script_end

struct scenario {
    int code = -1;                  // exit code; script_end when the keys ran out; -signal on a crash
    std::vector<unsigned char> page;  // the page at the exit call (4000 bytes)
    int bells = 0;
    int curx = 0, cury = 0;         // cursor at the exit call
    int tracked = 0;                // live tracked blocks at the exit call
    std::string text(int x, int y0 = 0, int y1 = 79) const;
    int attr(int x, int y) const;
};

// Runs the program with `args` command-line arguments after the name (their number is
// what matters) and the key script, in directory dir (created if empty: a fresh temporary
// directory, returned through dir).
scenario run_scenario(int args, const std::vector<int>& keys, std::string* dir = nullptr);

std::string temp_dir();   // a fresh empty directory

// While set, the runs go as a user without rights of their own: run as root, the child
// takes the user and group nobody before it starts (so that the directory's and the
// files' modes are what decides, as for any user); run as anyone else, it stays that user,
// for whom the modes decide already. False when the user cannot be taken.
bool scenario_unprivileged(bool on);
constexpr unsigned nobody_id = 65534;
// Concatenates key lists.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b);
