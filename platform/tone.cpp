// Tones through ALSA's default PCM (on current desktops it reaches PipeWire or PulseAudio).
// The program paces itself by the clock: some devices (ALSA's null and file plugins among
// them) take samples faster than they play them, and a tone must last its length anyway.
#include "platform/tone.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

namespace {
struct tonestate {
    snd_pcm_t* pcm = nullptr;         // the device, while open
    unsigned rate = 0;
    unsigned channels = 1;
    snd_pcm_uframes_t period = 0;     // frames written at a time
    long long lead_ns = 0;            // how far the written sound may run ahead of the clock
    long long audio_end = 0;          // clock time at which the sound written so far ends
    std::vector<short> chunk;         // the samples of one period
} dev;

constexpr unsigned want_rate = 48000;
constexpr int period_ms = 5, buffer_ms = 40, ahead_ms = 20;
constexpr int fade_ms = 3;           // fade in and out: a tone that starts or stops at full
                                     // level clicks
constexpr double level = 0.25;       // of full scale
constexpr int stall_ms = 100;        // a device that takes nothing for this long has stopped
                                     // (well above any period a device may ask for)
constexpr int drain_cap_ms = 150;    // the longest wait for queued sound at the close

long long now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void sleep_until(long long at) {
    timespec t;
    t.tv_sec = static_cast<time_t>(at / 1000000000LL);
    t.tv_nsec = static_cast<long>(at % 1000000000LL);
    // A signal only records itself (the key wait acts on it); the tone goes on.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// ALSA reports its troubles on standard error, which is the screen here. Every failure is
// handled where a call returns it, so the library's own words are dropped.
void quiet(const char*, int, const char*, int, const char*, ...) {}

bool configure() {
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    if (snd_pcm_hw_params_any(dev.pcm, hw) < 0) return false;
    snd_pcm_hw_params_set_rate_resample(dev.pcm, hw, 1);
    if (snd_pcm_hw_params_set_access(dev.pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return false;
    if (snd_pcm_hw_params_set_format(dev.pcm, hw, SND_PCM_FORMAT_S16) < 0) return false;
    dev.channels = 1;   // a device that wants two gets the same sample on both
    if (snd_pcm_hw_params_set_channels_near(dev.pcm, hw, &dev.channels) < 0) return false;
    dev.rate = want_rate;
    if (snd_pcm_hw_params_set_rate_near(dev.pcm, hw, &dev.rate, nullptr) < 0) return false;
    // Small periods and a small buffer: the sound never runs far ahead of the program,
    // so a key that ends the tune is not followed by a queue of tones.
    dev.period = dev.rate * period_ms / 1000;
    snd_pcm_hw_params_set_period_size_near(dev.pcm, hw, &dev.period, nullptr);
    snd_pcm_uframes_t buffer = dev.rate * buffer_ms / 1000;
    snd_pcm_hw_params_set_buffer_size_near(dev.pcm, hw, &buffer);
    if (snd_pcm_hw_params(dev.pcm, hw) < 0) return false;
    snd_pcm_hw_params_get_period_size(hw, &dev.period, nullptr);
    snd_pcm_hw_params_get_buffer_size(hw, &buffer);
    if (dev.period == 0 || buffer < dev.period || dev.rate == 0 || dev.channels == 0) return false;

    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(dev.pcm, sw) < 0) return false;
    snd_pcm_sw_params_set_start_threshold(dev.pcm, sw, dev.period);   // play from the first period on
    snd_pcm_sw_params_set_avail_min(dev.pcm, sw, dev.period);
    if (snd_pcm_sw_params(dev.pcm, sw) < 0) return false;

    snd_pcm_uframes_t lead = std::max(dev.period, std::min<snd_pcm_uframes_t>(dev.rate * ahead_ms / 1000, buffer - dev.period));
    dev.lead_ns = static_cast<long long>(lead) * 1000000000LL / dev.rate;
    dev.chunk.assign(dev.period * dev.channels, 0);
    return true;
}

void shut() {
    snd_pcm_close(dev.pcm);
    dev.pcm = nullptr;
    snd_config_update_free_global();
}

// Writes n frames, waiting while the device's buffer is full. The device was opened
// without blocking, so a device that stops taking samples is noticed, never waited on.
// A device whose clock runs a little slow makes a write wait now and then, which is no
// failure: only a device that takes nothing for a while has stopped.
bool put(const short* s, snd_pcm_uframes_t n) {
    long long give_up = now_ns() + stall_ms * 1000000LL;
    while (n > 0) {
        snd_pcm_sframes_t r = snd_pcm_writei(dev.pcm, s, n);
        if (r > 0) {
            s += static_cast<std::size_t>(r) * dev.channels;
            n -= static_cast<snd_pcm_uframes_t>(r);
            give_up = now_ns() + stall_ms * 1000000LL;
            continue;
        }
        if (now_ns() > give_up) return false;
        if (r == -EAGAIN || r == 0) {
            sleep_until(now_ns() + 1000000LL);
        } else if (r == -EPIPE || r == -ESTRPIPE) {
            // Ran dry after a pause (or the machine slept): the stream starts again.
            // A suspended device is prepared afresh rather than resumed, which can wait.
            if (snd_pcm_prepare(dev.pcm) < 0) return false;
        } else if (r != -EINTR) {
            return false;
        }
    }
    return true;
}
}  // namespace

bool tone_open() {
    if (dev.pcm) return true;
    snd_lib_error_set_handler(quiet);
    // A sound server's client library behind the device may write notes of its own on
    // standard error while it connects; the screen is taken by then.
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    // Opened without blocking: a device that another program holds gives an error at
    // once instead of a wait until it is free.
    bool ok = snd_pcm_open(&dev.pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0;
    if (!ok) dev.pcm = nullptr;
    if (ok && !configure()) {
        snd_pcm_close(dev.pcm);
        dev.pcm = nullptr;
        ok = false;
    }
    if (!ok) snd_config_update_free_global();
    if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
    if (saved >= 0) close(saved);
    if (null >= 0) close(null);
    dev.audio_end = 0;
    return ok;
}

bool tone_active() { return dev.pcm != nullptr; }

bool tone_play(unsigned freq, int ms) {
    if (!dev.pcm) return false;
    if (ms <= 0) return true;
    long long now = now_ns();
    // A tone asked for as the last one ends follows it without a gap (a tune); after a
    // pause the device has played everything out and the tone starts now.
    if (dev.audio_end < now - dev.lead_ns) dev.audio_end = now;
    long long start = dev.audio_end;
    snd_pcm_uframes_t total = static_cast<snd_pcm_uframes_t>(dev.rate) * static_cast<unsigned>(ms) / 1000;
    long long end = start + static_cast<long long>(total) * 1000000000LL / dev.rate;
    snd_pcm_uframes_t fade = std::min<snd_pcm_uframes_t>(dev.rate * fade_ms / 1000, total / 2);
    double step = 2 * M_PI * freq / dev.rate;
    for (snd_pcm_uframes_t pos = 0; pos < total;) {
        snd_pcm_uframes_t n = std::min(dev.period, total - pos);
        // Each period is written when its sound is no more than the lead ahead of the clock.
        sleep_until(start + static_cast<long long>(pos) * 1000000000LL / dev.rate - dev.lead_ns);
        for (snd_pcm_uframes_t i = 0; i < n; ++i) {
            snd_pcm_uframes_t k = pos + i;
            snd_pcm_uframes_t edge = std::min(k, total - 1 - k);
            double env = edge < fade ? 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(edge) / static_cast<double>(fade)) : 1.0;
            short v = static_cast<short>(std::lround(level * 32767 * env * std::sin(step * static_cast<double>(k))));
            for (unsigned c = 0; c < dev.channels; ++c) dev.chunk[i * dev.channels + c] = v;
        }
        if (!put(dev.chunk.data(), n)) {
            shut();
            sleep_until(end);
            return false;
        }
        pos += n;
    }
    dev.audio_end = end;
    sleep_until(end);
    return true;
}

void tone_close() {
    if (!dev.pcm) return;
    // Closing drops what the device still holds: the end of the last beep plays out
    // first, but a device that stopped playing is not waited on for long.
    snd_pcm_sframes_t d = 0;
    if (snd_pcm_delay(dev.pcm, &d) == 0 && d > 0) {
        long long wait = static_cast<long long>(d) * 1000000000LL / dev.rate;
        sleep_until(now_ns() + std::min(wait, drain_cap_ms * 1000000LL));
    }
    shut();
}
