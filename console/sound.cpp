// Sound effects over the platform's tone interface: the beep and the start-up tune.
#include "console/sound.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "memory/ending.h"
#include "platform/platform.h"

namespace {
int sm = 0;               // sound mode: 0 sound on, anything else silent
bool off = false;         // the setting silences everything, whatever the arguments
snd_way way = snd_auto;
constexpr int tone_ms = 40;   // the length of one tone (a fixed loop on the old machine)
constexpr unsigned long timer_hz = 1193280;   // the timer's input frequency, for the divisor

void sound_on_off(int i) {
    if (i == 1)
        plat_snd_on();
    else
        plat_snd_off();
}

int sound_play(unsigned freq, int ms) {
    plat_snd_play(timer_pitch(freq), ms);
    if (plat_keywaiting()) {
        sound_on_off(0);
        return 0;
    }
    return 1;
}
}  // namespace

// The PC's timer takes only the low 16 bits of its divisor: below 19 Hz the divisor
// overflows and a higher tone sounds (1 Hz gives about 87 Hz).
unsigned timer_pitch(unsigned freq) {
    if (freq == 0) return 19;   // no divisor at all: the lowest playable tone
    unsigned long d = timer_hz / freq;
    if (d <= 0xFFFF) return freq;
    return (d & 0xFFFF) ? static_cast<unsigned>(timer_hz / (d & 0xFFFF)) : 19;
}

bool sndsetting(const char* value) {
    if (!value || !*value) {
        way = snd_auto;
    } else if (std::strcmp(value, "device") == 0) {
        way = snd_device;
    } else if (std::strcmp(value, "bell") == 0) {
        way = snd_bell;
    } else if (std::strcmp(value, "off") == 0) {
        off = true;
        sm = 1;
        return true;
    } else {
        return false;
    }
    off = false;
    return true;
}

void sndmode(int i) { sm = off ? 1 : i - 1; }

void sndstart() {
    if (sm == 0) plat_snd_open(way);
}

void bell() {
    if (sm != 0) return;
    sound_on_off(1);
    plat_snd_play(bell_freq, tone_ms);
    sound_on_off(0);
}

void melody() {
    if (sm != 0) return;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int a;
    do {
        long r = std::rand() % 32768;
        unsigned freq = static_cast<unsigned>((r * 5000) / 32768);
        // Without the audio device a tone of the bell's pitch rings the terminal bell,
        // and the tune must stay silent there.
        if (freq == bell_freq) --freq;
        sound_on_off(1);
        a = sound_play(freq, tone_ms);
        sound_on_off(0);
    } while (!plat_keywaiting() && a != 0);
    int b = plat_getbyte();   // the key that ended the tune is read and discarded
    if (b == key_signal) throw ending{128 + plat_signal()};
}
