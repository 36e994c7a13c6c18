// The locale the program runs in: the user's, except that plain ASCII gives way to UTF-8
// unless LC_ALL asks for it, and a locale that is not installed counts as none, whichever
// variable names it.
#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp866.h"
#include "platform/files.h"

namespace {
// Sets or unsets (null) the variable.
void put_env(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

struct saved_env {
    std::string v[3];
    bool had[3];
    static constexpr const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    saved_env() {
        for (int i = 0; i < 3; ++i) {
            const char* e = std::getenv(names[i]);
            had[i] = e != nullptr;
            if (e) v[i] = e;
        }
    }
    ~saved_env() {
        for (int i = 0; i < 3; ++i) put_env(names[i], had[i] ? v[i].c_str() : nullptr);
        std::setlocale(LC_ALL, "C");
    }
};
}  // namespace

TEST(LocaleFallback, SameWhicheverVariableNamesIt) {
    const char* missing = "xx_XX.UTF-8";   // no system has it
    ASSERT_EQ(std::setlocale(LC_CTYPE, missing), nullptr);
    std::setlocale(LC_ALL, "C");
    saved_env keep;
    struct {
        const char* what;
        const char *all, *ctype, *lang;
        bool utf8;   // the character set taken: UTF-8, else plain ASCII
    } cases[] = {
        {"LC_ALL names a missing locale", missing, nullptr, nullptr, true},
        {"LC_CTYPE names a missing locale", nullptr, missing, nullptr, true},
        {"LANG names a missing locale", nullptr, nullptr, missing, true},
        {"LC_ALL missing, LANG C", missing, nullptr, "C", true},
        {"LC_ALL missing, LC_CTYPE C", missing, "C", nullptr, true},
        {"nothing set", nullptr, nullptr, nullptr, true},
        {"LC_ALL empty, LANG missing", "", nullptr, missing, true},
        {"LANG=C", nullptr, nullptr, "C", true},
        {"LC_CTYPE=POSIX", nullptr, "POSIX", nullptr, true},
        {"LC_ALL=C is kept", "C", nullptr, nullptr, false},
        {"LC_ALL=POSIX is kept", "POSIX", nullptr, nullptr, false},
        {"LC_ALL=C wins over a missing LC_CTYPE", "C", missing, missing, false},
        {"LC_ALL=C.UTF-8", "C.UTF-8", nullptr, "C", true},
    };
    for (auto& c : cases) {
        put_env("LC_ALL", c.all);
        put_env("LC_CTYPE", c.ctype);
        put_env("LANG", c.lang);
        std::setlocale(LC_ALL, "C");
        locale_open();
        std::string cs = nl_langinfo(CODESET);
        EXPECT_EQ(cs == "UTF-8", c.utf8) << c.what << ": " << cs;
        // The Cyrillic name of an export is spelt in the locale's encoding, or refused in ASCII.
        char out[64];
        EXPECT_EQ(name_to_locale(cp866::from_utf8("отчёт").c_str(), out, sizeof out), c.utf8 ? 0 : EILSEQ)
            << c.what;
    }
}
