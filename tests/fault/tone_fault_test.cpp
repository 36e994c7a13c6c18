// Tones on a device that fails: ALSA's null device (from an .asoundrc in a HOME of the
// test's own), its samples taken through the wrapped write call. A tone lasts its length;
// a device that stops taking samples is given up within the stall time, and the terminal
// bell rings for the beep and for every one after it.
#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/tone.h"
#include "tests/fault/shim.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
constexpr long long ms_ns = 1000000;
constexpr long long stall_ns = 100 * ms_ns;   // the device's silence that counts as stopped

struct ToneFaults : ::testing::Test {
    std::string home = temp_dir();
    std::string old_home;
    void SetUp() override {
        shim::reset();
        if (const char* h = std::getenv("HOME")) old_home = h;
        put_file(home + "/.asoundrc", "pcm.!default { type null }\n");
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        plat_snd_close();
        shim::reset();
        setenv("HOME", old_home.c_str(), 1);
        std::filesystem::remove_all(home);
    }
};
}  // namespace

// Each tone of a tune returns once its time is over, never before: the tune's time so far
// is the sum of the lengths of its tones (each follows the one before without a gap, so
// it may begin a little before its call). A tone after a pause begins at its call.
TEST_F(ToneFaults, ToneReturnsNoEarlierThanItsLength) {
    ASSERT_TRUE(tone_open()) << "ALSA's null device";
    const int lengths[] = {5, 40, 3, 120, 20};
    long long t0 = shim::now_ns(), due = 0;
    for (int ms : lengths) {
        ASSERT_TRUE(tone_play(440, ms)) << ms;
        due += ms * ms_ns;
        EXPECT_GE(shim::now_ns() - t0, due) << "the tune up to its " << ms << " ms tone";
    }
    for (int ms : {3, 30}) {
        timespec pause{0, 80 * ms_ns};
        nanosleep(&pause, nullptr);
        long long start = shim::now_ns();
        ASSERT_TRUE(tone_play(880, ms)) << ms;
        EXPECT_GE(shim::now_ns() - start, ms * ms_ns) << ms << " ms after a pause";
    }
}

TEST_F(ToneFaults, StoppedDeviceFallsBackToTheBellWithinTheStallTime) {
    plat_snd_open(snd_device);
    ASSERT_TRUE(tone_active()) << "ALSA's null device";
    shim::device_frames = 4800;   // a tenth of a second at 48 kHz, then nothing
    long long start = shim::now_ns();
    plat_snd_play(bell_freq, 600);
    long long end = shim::now_ns();
    EXPECT_FALSE(tone_active()) << "the device is given up";
    ASSERT_NE(shim::first_refusal_ns, 0) << "the device was never asked after it stopped";
    ASSERT_NE(shim::closed_ns, 0);
    EXPECT_LE(shim::closed_ns - shim::first_refusal_ns, stall_ns + 60 * ms_ns) << "given up late";
    EXPECT_GE(shim::closed_ns - shim::first_refusal_ns, stall_ns - ms_ns) << "a pause is no stall";
    EXPECT_EQ(shim::beeps, 1) << "the beep rings the terminal bell instead";
    EXPECT_GE(end - start, 600 * ms_ns) << "the beep's time is spent all the same";
    plat_snd_play(bell_freq, 40);
    plat_snd_play(440, 40);
    EXPECT_EQ(shim::beeps, 2) << "the bell from then on, for beeps only";
}
