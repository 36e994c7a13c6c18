// Locales the machine may lack, made for a test with localedef in a directory of their
// own (the test points LOCPATH there).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scenario.h"

// A directory holding the locale `name` (built from `source` and `charmap`); empty when
// localedef is missing or refuses.
inline std::string make_locale(const std::string& name, const std::string& source, const std::string& charmap) {
    std::string dir = temp_dir();
    std::string cmd = "localedef -i " + source + " -f " + charmap + " " + dir + "/" + name + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(dir + "/" + name)) {
        std::filesystem::remove_all(dir);
        return "";
    }
    return dir;
}
