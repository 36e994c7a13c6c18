// Sound effects over the platform's tone interface: the beep and the start-up tune.
#include "console/sound.h"

#include <cstdlib>
#include <ctime>

#include "platform/platform.h"
#include "textmem/alloc.h"

namespace {
int sm = 0;               // sound mode: 0 sound on, anything else silent
constexpr int tone_ms = 40;   // the length of one tone (a fixed loop on the old machine)

void sound_on_off(int i) {
    if (i == 1)
        plat_snd_on();
    else
        plat_snd_off();
}

int sound_play(unsigned freq, int ms) {
    plat_snd_play(freq, ms);
    if (plat_keywaiting()) {
        sound_on_off(0);
        return 0;
    }
    return 1;
}
}  // namespace

void sndmode(int i) { sm = i - 1; }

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
        if (freq == 0) freq = 19;   // no divisor for 0 Hz: take the lowest playable tone
        // The terminal rings its bell for the bell's pitch; the tune must stay silent.
        if (freq == bell_freq) --freq;
        sound_on_off(1);
        a = sound_play(freq, tone_ms);
        sound_on_off(0);
    } while (!plat_keywaiting() && a != 0);
    int b = plat_getbyte();   // the key that ended the tune is read and discarded
    if (b == key_signal) park(128 + plat_signal());
}
