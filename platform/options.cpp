// Command-line options through getopt_long, its own messages off: each fault comes back
// with the argument at fault, for the program to word in its language.
#include "platform/options.h"

#include <getopt.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
const optdef* defs = nullptr;
int ndefs = 0;
std::vector<option> longs;
std::string shorts;

// How many long names the name part of "--text[=...]" abbreviates; exact: one is it.
int matches(const char* text, bool* exact) {
    const char* name = text + 2;
    std::size_t len = std::strcspn(name, "=");
    int n = 0;
    *exact = false;
    for (int k = 0; k < ndefs; ++k) {
        if (std::strncmp(defs[k].name, name, len) != 0) continue;
        ++n;
        if (std::strlen(defs[k].name) == len) *exact = true;
    }
    return n;
}
}  // namespace

void opt_start(const optdef* d, int n) {
    defs = d;
    ndefs = n;
    longs.clear();
    shorts.clear();
    shorts.push_back(':');   // a missing value comes back as ':', not as '?'
    for (int k = 0; k < n; ++k) {
        longs.push_back({d[k].name, d[k].value ? required_argument : no_argument, nullptr, d[k].code});
        if (d[k].letter) {
            shorts += d[k].letter;
            if (d[k].value) shorts += ':';
        }
    }
    longs.push_back({nullptr, 0, nullptr, 0});
    optind = 0;   // the C library's whole reading starts anew
    opterr = 0;
}

optread opt_next(int argc, char** argv) {
    int at = -1;
    int c = getopt_long(argc, argv, shorts.c_str(), longs.data(), &at);
    if (c == -1) return {opt_end, nullptr, nullptr, 0};
    const char* text = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    if (c == ':') {
        int which = 0;
        for (int k = 0; k < ndefs; ++k)
            if (defs[k].code == optopt || (defs[k].letter && defs[k].letter == optopt)) which = defs[k].code;
        return {opt_novalue, nullptr, text, which};
    }
    if (c == '?') {
        if (std::strncmp(text, "--", 2) == 0) {
            bool exact = false;
            int n = matches(text, &exact);
            if (n > 1 && !exact) return {opt_ambiguous, nullptr, text, 0};
            if (n >= 1) return {opt_nottaking, nullptr, text, 0};
        }
        static char one[3] = "-?";
        if (optopt > 0 && optopt < 128 && std::strncmp(text, "--", 2) != 0) {
            one[1] = static_cast<char>(optopt);
            return {opt_unknown, nullptr, one, 0};
        }
        return {opt_unknown, nullptr, text, 0};
    }
    for (int k = 0; k < ndefs; ++k)
        if (defs[k].code == c || (defs[k].letter && defs[k].letter == c)) return {defs[k].code, optarg, text, 0};
    return {opt_unknown, nullptr, text, 0};
}

int opt_operands() { return optind; }
