// The file module on its own: reads that stop at their cap, creation that never follows or
// replaces anything, replacement that leaves the old file or the new one and nothing else,
// and names between CP866 and the locale's encoding.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/files.h"
#include "tests/support/workdir.h"

namespace {
// At 2^40 this cannot be mistaken for a negative errno or for a count that fits the four-byte
// buffer used below.
constexpr long blocked = 1L << 40;   // read_within's result for a read that hung

// file_read in a child that the alarm ends after `seconds`: a read that would block fails
// the test then, not by the test runner's timeout.
long read_within(const char* name, char* buf, std::size_t size, unsigned seconds) {
    // The child's result comes back through this pipe, since its memory is a copy the parent
    // cannot see.
    int fds[2];
    if (pipe(fds) != 0) return blocked;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(seconds);
        long r = file_read(name, buf, size);
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the test process.
        _exit(write(fds[1], &r, sizeof r) == sizeof r ? 0 : 1);
    }
    // The parent has to drop its own write end first. Otherwise, when the alarm kills the child
    // before it writes, the read below would wait forever instead of meeting end of file.
    close(fds[1]);
    long r = blocked;
    if (read(fds[0], &r, sizeof r) != sizeof r) r = blocked;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return r;
}

// Counts names in the current directory, dangling links and leftover temporary files included; the
// iterator itself skips "." and "..".
long entries() {
    auto here = std::filesystem::directory_iterator(".");
    return static_cast<long>(std::distance(begin(here), end(here)));
}
}  // namespace

TEST(FileRead, StopsAtItsCap) {
    workdir wd;
    struct {
        const char* name;
        std::size_t bytes;   // file length
        std::size_t room;    // the buffer handed in
        long result;
    } cases[] = {
        {"empty", 0, 4, 0},
        {"shorter than the room", 3, 4, 3},
        {"exactly the room", 4, 4, 4},
        {"one byte more", 5, 4, -EFBIG},
        {"much more", 100000, 4, -EFBIG},
        {"nothing into no room", 0, 0, 0},
        {"a byte into no room", 1, 0, -EFBIG},
    };
    for (auto& c : cases) {
        put_file("f", std::string(c.bytes, 'a'));
        // Eight guard bytes follow the room. The file holds only 'a', so any overrun changes an
        // 'x'. They also keep the buffer non-empty when the room is 0.
        std::vector<char> buf(c.room + 8, 'x');
        EXPECT_EQ(file_read("f", buf.data(), c.room), c.result) << c.name;
        for (std::size_t k = c.room; k < buf.size(); ++k)
            ASSERT_EQ(buf[k], 'x') << c.name << ": written past the room at " << k;
        // The size is the full length even where the read was refused: 100000 for the file that
        // gave -EFBIG.
        EXPECT_EQ(file_size("f"), static_cast<long>(c.bytes)) << c.name;
    }
    mkdir("d", 0755);
    mkfifo("p", 0644);
    char b[4];
    struct {
        const char* name;
        long size, read;
    } odd[] = {{"missing", -ENOENT, -ENOENT}, {"d", -EISDIR, -EISDIR}, {"p", -EINVAL, -EINVAL}};
    for (auto& o : odd) {
        EXPECT_EQ(file_size(o.name), o.size) << o.name;
        // Opening a FIFO for reading normally waits for a writer, and "p" has none, hence the
        // child with its two-second alarm.
        EXPECT_EQ(read_within(o.name, b, sizeof b, 2), o.read) << o.name << ": and never blocks";
    }
}

TEST(FileCreate, NeverReplacesOrFollows) {
    workdir wd;
    put_file("there", "old");
    // The target does not exist, so a plain creating open would follow the link and make "victim".
    ASSERT_EQ(symlink("victim", "dangling"), 0);
    ASSERT_EQ(symlink("there", "link"), 0);
    struct {
        const char* name;
        // Errors are positive errno values here, unlike the negative ones from file_read, whose
        // result also carries a length.
        int result;
    } cases[] = {{"new", 0}, {"there", EEXIST}, {"dangling", EEXIST}, {"link", EEXIST}, {"no/dir", ENOENT}};
    for (auto& c : cases) EXPECT_EQ(file_create(c.name, "data", 4), c.result) << c.name;
    EXPECT_EQ(get_file("new"), "data");
    EXPECT_EQ(get_file("there"), "old");
    EXPECT_FALSE(has_file("victim")) << "the dangling link was not followed";
    {
        fsize_limit small(2);   // the write fails half way: no half file stays
        EXPECT_EQ(file_create("half", "data", 4), EFBIG);
    }
    // symlink_status examines the name itself, so even a dangling link left as "half" would be
    // noticed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("half")));
    EXPECT_EQ(entries(), 4) << "there, dangling, link and new";
}

TEST(FileReplace, OldOrNewAndNothingElse) {
    workdir wd;
    put_file("f", "old");
    // A mode narrower than the usual default, so a replacement that took fresh permissions would
    // show.
    chmod("f", 0600);
    ASSERT_EQ(file_replace("f", "new bytes", 9), 0);
    EXPECT_EQ(get_file("f"), "new bytes");
    struct stat st;
    ASSERT_EQ(stat("f", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the old file's permissions";
    {
        fsize_limit small(4);
        // Sixteen bytes against a limit of four: the write fails, and the contents from the first
        // replacement must survive.
        EXPECT_EQ(file_replace("f", "longer than four", 16), EFBIG);
    }
    EXPECT_EQ(get_file("f"), "new bytes");
    mkdir("d", 0755);
    mkfifo("p", 0644);
    ASSERT_EQ(symlink("loop", "loop"), 0);
    struct {
        const char* name;
        int result;
    } refused[] = {{"d", EINVAL}, {"p", EINVAL}, {"loop", ELOOP}, {"no/dir/f", ENOENT}};
    for (auto& r : refused) EXPECT_EQ(file_replace(r.name, "x", 1), r.result) << r.name;
    // The four are f, d, p and loop; the count also covers the write that failed under the size
    // limit.
    EXPECT_EQ(entries(), 4) << "no temporary file left by any of them";
    ASSERT_EQ(file_replace("fresh", "", 0), 0);
    // Existence is checked separately because empty contents alone would not prove that the file
    // was made.
    EXPECT_TRUE(has_file("fresh"));
    EXPECT_EQ(get_file("fresh"), "");
}

TEST(Names, BetweenCp866AndTheLocale) {
    struct {
        const char* locale;
        const char* utf8;    // the text, as UTF-8
        int to_locale;       // result of CP866 -> locale
    } cases[] = {
        {"C.UTF-8", "файл.res", 0}, {"C.UTF-8", "forprn.res", 0}, {"C.UTF-8", "Ёё №", 0},
        {"C", "forprn.res", 0}, {"C", "файл.res", EILSEQ},
    };
    for (auto& c : cases) {
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << c.locale;
        // The expected bytes come from the test's own converter, so the round trip is compared
        // with something other than the functions under test.
        std::string cp = cp866::from_utf8(c.utf8);
        char out[64];
        int rc = name_to_locale(cp.c_str(), out, sizeof out);
        EXPECT_EQ(rc, c.to_locale) << c.locale << " " << c.utf8;
        if (rc == 0 && std::string(c.locale) == "C.UTF-8") {
            EXPECT_EQ(std::string(out), c.utf8) << c.utf8;
            char back[64];
            ASSERT_EQ(locale_to_cp866(out, back, sizeof back), 0) << c.utf8;
            EXPECT_EQ(std::string(back), cp) << c.utf8;
        }
        std::setlocale(LC_ALL, "C");
    }
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    char out[8];
    // Ten bytes and the terminator need eleven, and the buffer has eight.
    EXPECT_EQ(name_to_locale(cp866::from_utf8("файлы").c_str(), out, sizeof out), E2BIG)
        << "five Cyrillic letters are ten bytes";
    // The character is valid UTF-8, so the refusal comes from the CP866 side.
    EXPECT_EQ(locale_to_cp866("€", out, sizeof out), EILSEQ) << "no CP866 code";
    // 0xD1 opens a two-byte sequence, and the string ends before its second byte.
    EXPECT_EQ(locale_to_cp866("\xd1", out, sizeof out), EILSEQ) << "a cut UTF-8 character";
    std::setlocale(LC_ALL, "C");
}
