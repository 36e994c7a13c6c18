// A test that cannot run here (a tool or a right missing) skips on a developer's machine
// and fails under CI=true, where everything it needs is installed.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool under_ci() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

#define NEEDS_OR_SKIP(cond, why)                                   \
    do {                                                           \
        if (!(cond)) {                                             \
            if (under_ci()) FAIL() << "cannot run under CI: " << why; \
            GTEST_SKIP() << why;                                   \
        }                                                          \
    } while (0)
