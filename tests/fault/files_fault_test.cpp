// The files' way to the disk: the bytes written, the file flushed, then renamed into place,
// then its directory flushed; a flush that fails, of the file or of the directory, fails
// the whole operation and leaves the old file (or none) under the name. Then the same
// through the program: a store, a delete and an export report the failure and keep the
// files as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "tests/fault/shim.h"
#include "tests/support/inputkit.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<unsigned char>(cp866::from_utf8(utf8)[0]); }

// The log with runs of one call folded into one.
std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const std::string& c : shim::log)
        if (out.empty() || out.back() != c) out.push_back(c);
    return out;
}

long entries(const std::string& dir = ".") {
    auto here = std::filesystem::directory_iterator(dir);
    return static_cast<long>(std::distance(begin(here), end(here)));
}

struct FileFaults : ::testing::Test {
    void SetUp() override { shim::reset(); }
    void TearDown() override { shim::reset(); }
};
}  // namespace

TEST_F(FileFaults, WrittenFlushedRenamedThenTheDirectoryFlushed) {
    using v = std::vector<std::string>;
    struct {
        const char* what;
        bool old;      // a file is under the name before
        bool create;   // file_create, else file_replace
        v order;
    } cases[] = {
        {"a new file created", false, true, v{"write", "fsync file", "fsync dir"}},
        {"a file replaced", true, false, v{"write", "fsync file", "rename", "fsync dir"}},
        {"a replacement where there was none", false, false, v{"write", "fsync file", "rename", "fsync dir"}},
    };
    for (auto& c : cases) {
        workdir wd;
        if (c.old) put_file("f", "old");
        shim::log.clear();
        shim::logging = true;
        int rc = c.create ? file_create("f", "new", 3) : file_replace("f", "new", 3);
        shim::logging = false;
        EXPECT_EQ(rc, 0) << c.what;
        EXPECT_EQ(calls(), c.order) << c.what;
        EXPECT_EQ(get_file("f"), "new") << c.what;
        EXPECT_EQ(entries(), 1) << c.what << ": nothing beside the file";
    }
}

TEST_F(FileFaults, FailedFlushKeepsTheOldFile) {
    struct {
        const char* what;
        int file_err, dir_err;
        bool old, create;
    } cases[] = {
        {"replace: the file's flush fails", EIO, 0, true, false},
        {"replace: the directory's flush fails", 0, EIO, true, false},
        {"replace, none before: the file's flush fails", EIO, 0, false, false},
        {"replace, none before: the directory's flush fails", 0, EIO, false, false},
        {"create: the file's flush fails", EIO, 0, false, true},
        {"create: the directory's flush fails", 0, EIO, false, true},
        {"replace: a file system that cannot flush a directory", 0, EINVAL, true, false},
    };
    for (auto& c : cases) {
        workdir wd;
        if (c.old) {
            put_file("f", "old");
            chmod("f", 0640);
        }
        shim::fail_fsync_file = c.file_err;
        shim::fail_fsync_dir = c.dir_err;
        int rc = c.create ? file_create("f", "new", 3) : file_replace("f", "new", 3);
        shim::reset();
        bool fails = c.file_err || c.dir_err == EIO;
        EXPECT_EQ(rc, fails ? EIO : 0) << c.what;
        if (c.old) {
            EXPECT_EQ(get_file("f"), fails ? "old" : "new") << c.what;
            struct stat st;
            ASSERT_EQ(stat("f", &st), 0) << c.what;
            EXPECT_EQ(st.st_mode & 0777, 0640u) << c.what;
        } else {
            EXPECT_EQ(has_file("f"), !fails) << c.what;
        }
        EXPECT_EQ(entries(), c.old || !fails ? 1 : 0) << c.what << ": no temporary file left";
    }
}

// A replacement on each of the file system's ways: the exchange of two names; a file system
// that refuses the exchange, where the old file keeps a second name (a hard link) until
// the directory is on the disk; one with neither, where only a failed directory flush can
// leave the new content, and says so. Every failure leaves the old file, its mode and
// nothing beside it, or reports that the new content is in place.
TEST_F(FileFaults, FailedReplacementKeepsTheOldFileOnEveryPath) {
    struct {
        const char* what;
        int exchange, link;   // the errno each is refused with, 0: it works
    } paths[] = {
        {"exchange", 0, 0},
        {"exchange refused (EINVAL), a hard link kept", EINVAL, 0},
        {"exchange refused, no hard links (EPERM)", EINVAL, EPERM},
    };
    struct {
        const char* what;
        int file_err, dir_err;
    } faults[] = {
        {"the directory's flush fails", 0, EIO},
        {"the file's flush fails", EIO, 0},
        {"no fault", 0, 0},
    };
    for (auto& p : paths)
        for (auto& f : faults)
            for (bool old : {true, false}) {
                std::string what = std::string(p.what) + ", " + f.what + (old ? "" : ", no file before");
                workdir wd;
                if (old) {
                    put_file("f", "old");
                    chmod("f", 0640);
                }
                shim::refuse_exchange = p.exchange;
                shim::refuse_link = p.link;
                shim::fail_fsync_file = f.file_err;
                shim::fail_fsync_dir = f.dir_err;
                bool in_place = true;
                int rc = file_replace("f", "new", 3, &in_place);
                shim::reset();
                bool fails = f.file_err || f.dir_err;
                EXPECT_EQ(rc, fails ? EIO : 0) << what;
                // Only with neither way to keep the old file, and only when the directory
                // failed, is the new content left: said, and then the new content is there.
                bool left = old && fails && f.dir_err && p.exchange && p.link;
                EXPECT_EQ(in_place, left) << what;
                if (old || !fails) {
                    EXPECT_EQ(get_file("f"), !fails || left ? "new" : "old") << what;
                    struct stat st;
                    ASSERT_EQ(stat("f", &st), 0) << what;
                    if (old) {
                        EXPECT_EQ(st.st_mode & 0777, 0640u) << what;
                    }
                } else {
                    EXPECT_FALSE(has_file("f")) << what;
                }
                EXPECT_EQ(entries(), old || !fails ? 1 : 0) << what << ": no temporary file or second name left";
            }
}

namespace {
// A library of two sets and an export from before, in dir; what a failed flush must keep.
struct kept {
    std::string index = "2\n1 one\n2 two\n";
    std::string d1 = vals("1/0/0/5/5/") + "\n", d2 = vals("1/1/1/6/6/") + "\n";
    std::string res = "the old export\r\n";
    void put(const std::string& dir) const {
        put_file(dir + "/d_s_2.fls", index);
        put_file(dir + "/d_s_2.d1", d1);
        put_file(dir + "/d_s_2.d2", d2);
        put_file(dir + "/forprn.res", res);
    }
    // Every file as it was, and nothing beside them.
    void check(const std::string& dir, const char* what) const {
        EXPECT_EQ(get_file(dir + "/d_s_2.fls"), index) << what;
        EXPECT_EQ(get_file(dir + "/d_s_2.d1"), d1) << what;
        EXPECT_EQ(get_file(dir + "/d_s_2.d2"), d2) << what;
        EXPECT_EQ(get_file(dir + "/forprn.res"), res) << what;
        EXPECT_EQ(entries(dir), 4) << what << ": nothing beside them";
    }
};

bool shows(const scenario& s, const char* utf8) {
    for (int x = 0; x < 25; ++x)
        if (s.text(x).find(utf8) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST_F(FileFaults, StoreDeleteAndExportReportAndKeepTheFiles) {
    const keys defaults = {k_enter, k_enter, k_esc, k_enter};   // the example's data entered
    struct {
        const char* what;
        keys k;
        const char* message;
    } ops[] = {
        {"store", defaults + keys{k_esc, hot("З"), hot("Б"), 'x', k_enter},
         "Проблема : набор не записан в библиотеку (d_s_2.d3): ошибка ввода-вывода диска"},
        {"delete", {k_enter, k_down, k_down, k_del, k_left, k_enter},
         "Проблема : индекс библиотеки d_s_2.fls не записан: ошибка ввода-вывода диска"},
        {"export", defaults + keys{k_esc, hot("З"), hot("А"), k_enter},
         "Проблема : не могу создать файл с именем forprn.res: ошибка ввода-вывода диска"},
    };
    const kept before;
    for (auto& op : ops) {
        for (int which = 0; which < 2; ++which) {
            std::string what = std::string(op.what) + (which ? ", the directory's flush fails" : ", the file's flush fails");
            std::string dir = temp_dir();
            before.put(dir);
            (which ? shim::fail_fsync_dir : shim::fail_fsync_file) = EIO;
            scenario s = run_scenario(2, op.k, &dir);
            shim::reset();
            EXPECT_EQ(s.code, script_end) << what;
            EXPECT_EQ(page_message(s.page.data(), 11), op.message) << what << ": the reason that happened";
            before.check(dir, what.c_str());
            // Without the fault the same keys change the files: the test would see a fault
            // that changed nothing anyway.
            scenario ok = run_scenario(2, op.k + keys{k_enter}, &dir);
            EXPECT_FALSE(shows(ok, "Проблема")) << what << ": fails without the fault";
            std::filesystem::remove_all(dir);
        }
    }
}

namespace {
// The data file of every entry of the index in dir: all of them are there.
std::string unlisted(const std::string& dir) {
    std::string idx = get_file(dir + "/d_s_2.fls"), missing;
    std::size_t at = idx.find('\n');
    while (at != std::string::npos && at + 1 < idx.size()) {
        std::size_t end = idx.find('\n', at + 1);
        std::string line = idx.substr(at + 1, end - at - 1);
        std::string num = line.substr(0, line.find(' '));
        if (!has_file(dir + "/d_s_2.d" + num)) missing += " d_s_2.d" + num;
        at = end;
    }
    return missing;
}
}  // namespace

// A store whose new data file is on the disk and whose index then fails at the directory's
// flush, on a file system that cannot exchange two names: the old index comes back and
// the new data file goes with it; where the old index cannot come back (no hard links
// either), the new index stays, says so, and keeps its data file. Either way no index
// lists a data file that is not there.
TEST_F(FileFaults, StoreNeverLeavesAnIndexListingAMissingFile) {
    const keys store = {k_enter, k_enter, k_esc, k_enter, k_esc, hot("З"), hot("Б"), 'x', k_enter};
    struct {
        const char* what;
        int link;
        bool stays;   // the new index stays under the name
        const char* message;
    } cases[] = {
        {"exchange refused", 0, false, "Проблема : индекс библиотеки d_s_2.fls не записан: ошибка ввода-вывода диска"},
        {"exchange refused, no hard links", EPERM, true,
         "Проблема : индекс библиотеки d_s_2.fls записан, но не подтверждён диском: ошибка ввода-вывода диска"},
    };
    const kept before;
    for (auto& c : cases) {
        std::string dir = temp_dir();
        before.put(dir);
        shim::refuse_exchange = EINVAL;
        shim::refuse_link = c.link;
        shim::fail_fsync_dir = EIO;
        shim::dir_fsyncs_first = 1;   // the new data file's own
        scenario s = run_scenario(2, store, &dir);
        shim::reset();
        EXPECT_EQ(s.code, script_end) << c.what;
        EXPECT_EQ(page_message(s.page.data(), 11), c.message) << c.what;
        EXPECT_EQ(unlisted(dir), "") << c.what << ": an index listing a missing data file";
        if (c.stays) {
            EXPECT_TRUE(has_file(dir + "/d_s_2.d3")) << c.what;
            EXPECT_NE(get_file(dir + "/d_s_2.fls").find("3 x"), std::string::npos) << c.what;
        } else {
            before.check(dir, c.what);
        }
        std::filesystem::remove_all(dir);
    }
}
