// The tones in a real terminal, through the real ALSA library without a sound card: the
// run's HOME holds an .asoundrc whose default device is ALSA's file plugin (a WAV file in
// the run's directory, the null device behind it), so that the tones can be read back and
// measured. Also the terminal bell where the device is not used, the ZOK_SOUND setting,
// the ways out, and how soon the bar takes keys after the tune.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "tests/support/tmux.h"
#include "tests/support/wav.h"

namespace {
const char* const greeting = "Любая (белая) клавиша ждет Вашего прикосновения";
const char* const note1 = "Ввод исходных данных задачи ";
const char* const question = "Закончить работу ?";
const char* const to_wav = "pcm.!default { type file slave.pcm \"null\" file \"tune.wav\" format \"wav\" }\n";
constexpr int tone_ms = 40;       // the length of every tone, the beep's and the tune's
constexpr double bell_hz = 2000;

long clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void nap(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Several runs at once, each ended however the test ends.
struct runs {
    std::vector<tmux_run> v;
    ~runs() {
        for (auto& r : v) tmux_stop(r);
    }
};

tmux_opts device(std::vector<std::string> env = {}, const char* asoundrc = to_wav) {
    tmux_opts o;
    o.asoundrc = asoundrc;
    o.env = std::move(env);
    return o;
}

// A device that opens but fails at its first writes: the file plugin onto a full disk.
const char* const failing = "pcm.!default { type file slave.pcm \"null\" file \"/dev/full\" format \"raw\" }\n";

// Milliseconds until the screen holds text (or no longer does), polled as fast as tmux
// answers; -1 after ms.
long time_until(const tmux_run& r, const std::string& text, bool shown, int ms = 3000) {
    long t0 = clock_ms();
    for (;;) {
        bool has = false;
        for (const std::string& row : tmux_screen(r)) has = has || row.find(text) != std::string::npos;
        if (has == shown) return clock_ms() - t0;
        if (clock_ms() - t0 > ms) return -1;
    }
}

// The WAV cut into tones of the tone length, each one's pitch.
std::vector<double> tone_pitches(const wav& w) {
    std::vector<double> out;
    std::size_t n = w.rate * tone_ms / 1000;
    for (std::size_t k = 0; n && (k + 1) * n <= w.samples.size(); ++k) out.push_back(pitch(w, k * n, n));
    return out;
}

// Every tone of the WAV lies on the tone grid: loud inside, faded in and out at its ends.
void expect_whole_tones(const wav& w, const std::string& what) {
    std::size_t n = w.rate * tone_ms / 1000, edge = w.rate / 2000;   // half a millisecond
    ASSERT_GT(n, 0u) << what;
    ASSERT_EQ(w.samples.size() % n, 0u) << what << ": whole tones of " << tone_ms << " ms only";
    int loudest = peak(w, 0, w.samples.size());
    EXPECT_GT(loudest, 1000) << what;
    for (std::size_t k = 0; k * n < w.samples.size(); ++k) {
        int top = peak(w, k * n, n);
        EXPECT_GT(top, loudest / 2) << what << ": tone " << k << " at the full level inside";
        EXPECT_LT(peak(w, k * n, edge), top / 4) << what << ": tone " << k << " starts faded in";
        EXPECT_LT(peak(w, (k + 1) * n - edge, edge), top / 4) << what << ": tone " << k << " ends faded out";
    }
}

void expect_beeps_at_end(const std::vector<double>& f, std::size_t beeps, const std::string& what) {
    ASSERT_GE(f.size(), beeps) << what;
    for (std::size_t k = f.size() - beeps; k < f.size(); ++k) EXPECT_NEAR(f[k], bell_hz, 30) << what << ": tone " << k;
}

std::string get_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

using sound_test = tmux_test;
}  // namespace

TEST_F(sound_test, TheDeviceSoundsTheTuneUntilTheKeyThenTheBeeps) {
    run = tmux_start(wrapped_zok("1"), device());
    tmux_record(run);
    ASSERT_TRUE(tmux_wait_text(run, greeting));
    long greeted = clock_ms();
    EXPECT_FALSE(tmux_wait_text(run, note1, 1000)) << "the tune waits for its key";
    long keyed = clock_ms();
    tmux_text(run, "a");
    ASSERT_TRUE(tmux_wait_text(run, note1));
    long at_bar = clock_ms();
    nap(400);   // a while on the bar: the tune must not go on
    tmux_keys(run, {"Escape"});
    ASSERT_TRUE(tmux_wait_text(run, question));
    tmux_keys(run, {"Enter"});
    ASSERT_TRUE(tmux_wait_text(run, "RC=0"));
    EXPECT_EQ(tmux_bells(run), 0) << "no terminal bell while the device works";

    wav w = read_wav(run.dir + "/tune.wav");
    ASSERT_TRUE(w.ok);
    EXPECT_TRUE(w.sized) << "the device was closed in order";
    expect_whole_tones(w, "tune and beeps");
    std::vector<double> f = tone_pitches(w);
    ASSERT_GE(f.size(), 10u);
    expect_beeps_at_end(f, 5, "two beeps before the question, three at the exit");
    std::size_t tune = f.size() - 5;
    std::set<int> pitches;
    for (std::size_t k = 0; k < tune; ++k) {
        EXPECT_LE(f[k], 5000 + 25) << "tune tone " << k;
        pitches.insert(static_cast<int>(f[k] / 100));
    }
    EXPECT_GE(pitches.size(), 5u) << "the tune has tones of several pitches";
    // In real time from the greeting until the key ended it after the tone under way, and
    // nothing of it after that: a device that swallows samples at once changes nothing.
    // (A program held up by a busy machine starts afresh after the pause rather than
    // sounding what it missed, so the lower bound leaves room.)
    long played = static_cast<long>(tune) * tone_ms;
    EXPECT_GE(played, (keyed - greeted) * 3 / 4 - tone_ms);
    EXPECT_LE(played, at_bar - greeted + 150);
}

TEST(sound_fallback, TerminalBellOrSilenceWhereTheDeviceIsNotUsed) {
    struct {
        const char* what;
        tmux_opts opts;
        const char* args;
        bool tune;     // the greeting waits for a key
        bool to_device;
        int bells;     // BEL bytes: two before the question, three at the exit
    } cases[] = {
        {"a default device that does not exist", tmux_opts{}, "1", true, false, 5},
        {"a device that fails after it opened", device({}, failing), "1", true, false, 5},
        {"SSH_CONNECTION set", device({"SSH_CONNECTION=192.0.2.1 50022 192.0.2.2 22"}), "1", true, false, 5},
        {"SSH_TTY set", device({"SSH_TTY=/dev/pts/7"}), "1", true, false, 5},
        {"ZOK_SOUND=bell", device({"ZOK_SOUND=bell"}), "1", true, false, 5},
        {"ZOK_SOUND=device over SSH", device({"ZOK_SOUND=device", "SSH_TTY=/dev/pts/7"}), "1", true, true, 0},
        {"ZOK_SOUND=off", device({"ZOK_SOUND=off"}), "1", false, false, 0},
        {"two arguments", device(), "1 2", false, false, 0},
        {"empty ZOK_SOUND and SSH_TTY", device({"ZOK_SOUND=", "SSH_TTY="}), "1", true, true, 0},
    };
    runs all;
    for (auto& c : cases) {
        // Standard error is the screen: nothing from the sound library may reach it.
        all.v.push_back(tmux_start(wrapped_zok(std::string(c.args) + " 2>err"), c.opts));
        tmux_record(all.v.back());
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto& c = cases[i];
        tmux_run& r = all.v[i];
        if (c.tune) {
            ASSERT_TRUE(tmux_wait_text(r, greeting)) << c.what;
            EXPECT_FALSE(tmux_wait_text(r, note1, 150)) << c.what << ": the tune waits for its key";
            tmux_text(r, "a");
        }
        ASSERT_TRUE(tmux_wait_text(r, note1)) << c.what;
        tmux_keys(r, {"Escape"});
        ASSERT_TRUE(tmux_wait_text(r, question)) << c.what;
        tmux_keys(r, {"Enter"});
        ASSERT_TRUE(tmux_wait_text(r, "RC=0")) << c.what << ": nothing hangs";
        EXPECT_TRUE(tmux_wait_bells(r, c.bells, 1000)) << c.what;
        nap(50);
        EXPECT_EQ(tmux_bells(r), c.bells) << c.what;
        EXPECT_EQ(get_text(r.dir + "/err"), "") << c.what;
        wav w = read_wav(r.dir + "/tune.wav");
        if (c.to_device) {
            EXPECT_TRUE(w.ok && w.sized) << c.what;
            expect_beeps_at_end(tone_pitches(w), 5, c.what);
        } else {
            // The file plugin makes its file as soon as the device is set up.
            EXPECT_FALSE(std::filesystem::exists(r.dir + "/tune.wav")) << c.what << ": the device was never opened";
        }
    }
}

TEST(sound_setting, BadValueIsOneLineAndExitOne) {
    const char* values[] = {"loud", "Off", "bell ", "on", "\x1b[2J"};
    runs all;
    for (const char* v : values) all.v.push_back(tmux_start(wrapped_zok("1"), device({std::string("ZOK_SOUND=") + v})));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        tmux_run& r = all.v[i];
        ASSERT_TRUE(tmux_wait_text(r, "TTY=")) << values[i];
        std::vector<std::string> rows = tmux_screen(r);
        std::size_t m = 0;
        while (m < rows.size() && rows[m].rfind("MARKER", 0) != 0) ++m;
        ASSERT_LT(m + 3, rows.size()) << values[i];
        EXPECT_EQ(rows[m + 1].rfind("zok: ZOK_SOUND = '", 0), 0u) << values[i] << ": " << rows[m + 1];
        EXPECT_NE(rows[m + 1].find("device, bell, off"), std::string::npos) << rows[m + 1];
        EXPECT_EQ(rows[m + 2].rfind("RC=1 ", 0), 0u) << values[i] << ": one line, exit code 1";
        EXPECT_EQ(rows[m + 3].rfind("TTY=same", 0), 0u) << values[i];
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/tune.wav")) << values[i];
    }
}

TEST(sound_exit, EveryWayOutClosesTheDeviceAfterItsBeeps) {
    enum how { alt_x, term_in_tune, term_at_bar, segv_in_tune };
    struct {
        const char* what;
        how way;
        const char* rc;
        std::size_t beeps;   // at the end of the sound
    } cases[] = {
        {"Alt+X on the bar", alt_x, "RC=0", 3},
        {"SIGTERM during the tune", term_in_tune, "RC=143", 3},
        {"SIGTERM on the bar", term_at_bar, "RC=143", 3},
        {"SIGSEGV during the tune", segv_in_tune, "RC=139", 0},
    };
    runs all;
    for (auto& c : cases) {
        (void)c;
        // The sanitizers' own report of the crash is not what is tested here.
        all.v.push_back(tmux_start(wrapped_zok("1"), device({"ASAN_OPTIONS=handle_segv=0"})));
        tmux_record(all.v.back());
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto& c = cases[i];
        tmux_run& r = all.v[i];
        ASSERT_TRUE(tmux_wait_text(r, greeting)) << c.what;
        int pid = child_pid(tmux_pane_pid(r), "zok");
        ASSERT_GT(pid, 0) << c.what;
        nap(200);
        if (c.way == alt_x || c.way == term_at_bar) {
            tmux_text(r, "a");
            ASSERT_TRUE(tmux_wait_text(r, note1)) << c.what;
        }
        long t0 = clock_ms();
        if (c.way == alt_x) tmux_keys(r, {"M-x"});
        if (c.way == term_in_tune || c.way == term_at_bar) kill(pid, SIGTERM);
        if (c.way == segv_in_tune) kill(pid, SIGSEGV);
        ASSERT_TRUE(tmux_wait_text(r, "TTY=")) << c.what;
        long took = clock_ms() - t0;
        EXPECT_TRUE(tmux_wait_text(r, c.rc, 0)) << c.what;
        EXPECT_TRUE(tmux_wait_text(r, "TTY=same", 0)) << c.what;
        EXPECT_EQ(tmux_bells(r), 0) << c.what;
        wav w = read_wav(r.dir + "/tune.wav");
        if (c.way == segv_in_tune) {
            // A crash does not wait for the sound: the terminal is given back at once.
            EXPECT_LT(took, 1000) << c.what;
            continue;
        }
        ASSERT_TRUE(w.ok) << c.what;
        EXPECT_TRUE(w.sized) << c.what << ": the device was closed in order";
        expect_whole_tones(w, c.what);
        std::vector<double> f = tone_pitches(w);
        expect_beeps_at_end(f, c.beeps, c.what);
        EXPECT_GE(f.size(), c.beeps + 3) << c.what << ": the tune came first";
    }
}

TEST(sound_latency, TheBarTakesKeysWithinAToneAfterTheKeyThatEndsTheTune) {
    // The time from a key to the screen's answer includes tmux's: a key on the bar of a
    // run without the tune gives that part alone.
    constexpr int rounds = 3;
    runs tune, plain;
    for (int i = 0; i < rounds; ++i) {
        tune.v.push_back(tmux_start(wrapped_zok("1"), device()));
        plain.v.push_back(tmux_start(wrapped_zok("1 2"), device()));
    }
    std::vector<long> t, p;
    for (int i = 0; i < rounds; ++i) {
        ASSERT_TRUE(tmux_wait_text(tune.v[i], greeting));
        nap(300);
        long t0 = clock_ms();
        tmux_text(tune.v[i], "a");
        long ms = time_until(tune.v[i], note1, true);
        ASSERT_GE(ms, 0);
        t.push_back(clock_ms() - t0);

        ASSERT_TRUE(tmux_wait_text(plain.v[i], note1));
        t0 = clock_ms();
        tmux_keys(plain.v[i], {"Right"});
        ms = time_until(plain.v[i], note1, false);
        ASSERT_GE(ms, 0);
        p.push_back(clock_ms() - t0);
    }
    std::sort(t.begin(), t.end());
    std::sort(p.begin(), p.end());
    std::printf("key ending the tune -> bar takes keys: best %ld, median %ld, worst %ld ms\n", t[0], t[rounds / 2], t[rounds - 1]);
    std::printf("key on the bar -> its answer (tmux's part): best %ld, median %ld, worst %ld ms\n", p[0], p[rounds / 2], p[rounds - 1]);
    EXPECT_LE(t[rounds / 2], p[rounds / 2] + tone_ms + 50);
    EXPECT_LE(t[rounds - 1], p[rounds - 1] + tone_ms + 50 + 150);
}
