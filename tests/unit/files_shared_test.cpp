// Replacing a file through a symbolic link in a sticky world-writable directory (such as
// /tmp) follows the kernel's rule for such directories: only a link owned by the user or
// by the directory's owner is followed; any other is refused and nothing changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "tests/support/needs.h"
#include "tests/support/workdir.h"

namespace {
constexpr uid_t other = 54321;   // nobody's uid on a test machine

// The link's own target, read back.
std::string link_of(const char* name) {
    char buf[256];
    ssize_t n = readlink(name, buf, sizeof buf - 1);
    return n < 0 ? "" : std::string(buf, static_cast<std::size_t>(n));
}
}  // namespace

TEST(FileReplaceShared, LinksInStickyDirectoriesByTheKernelsRule) {
    NEEDS_OR_SKIP(geteuid() == 0, "another owner for a link needs root");
    struct {
        const char* what;
        mode_t dirmode;
        uid_t dirowner, linkowner;   // 0: the user (root here)
        int result;
    } cases[] = {
        {"sticky, world-writable, a stranger's link", 01777, 0, other, EACCES},
        {"sticky, world-writable, the user's link", 01777, 0, 0, 0},
        {"sticky, world-writable, the directory owner's link", 01777, other, other, 0},
        {"sticky, the directory owner's link, not the user's dir", 01777, other, other, 0},
        {"world-writable, not sticky", 0777, 0, other, 0},
        {"sticky, not world-writable", 01775, 0, other, 0},
    };
    for (auto& c : cases) {
        workdir wd;
        mkdir("t", 0755);
        put_file("t/f", "old");
        mkdir("s", 0755);
        ASSERT_EQ(symlink("../t/f", "s/l"), 0);
        ASSERT_EQ(lchown("s/l", c.linkowner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chown("s", c.dirowner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod("s", c.dirmode), 0);
        EXPECT_EQ(file_replace("s/l", "new", 3), c.result) << c.what;
        EXPECT_EQ(get_file("t/f"), c.result == 0 ? "new" : "old") << c.what;
        EXPECT_EQ(link_of("s/l"), "../t/f") << c.what << ": the link stays";
    }
}

// A chain that passes through a shared directory is refused at the stranger's link there.
TEST(FileReplaceShared, ChainThroughAStrangersLink) {
    NEEDS_OR_SKIP(geteuid() == 0, "another owner for a link needs root");
    workdir wd;
    mkdir("t", 0755);
    put_file("t/f", "old");
    mkdir("s", 01777);
    chmod("s", 01777);
    ASSERT_EQ(symlink("../t/f", "s/l"), 0);
    ASSERT_EQ(lchown("s/l", other, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(symlink("s/l", "mine"), 0);
    EXPECT_EQ(file_replace("mine", "new", 3), EACCES);
    EXPECT_EQ(get_file("t/f"), "old");
    EXPECT_EQ(file_replace("t/f", "new", 3), 0) << "the file itself, named directly";
}
