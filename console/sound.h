// Sound effects: the beep and the start-up tune, both silenced by the sound mode.
#pragma once

// The setting ZOK_SOUND: unset or empty lets the session choose (the audio device, the
// terminal bell over SSH), "device", "bell", or "off" (silent, as with two arguments).
// false for any other value, which changes nothing.
bool sndsetting(const char* value);
void sndmode(int i);
void sndstart();   // start-up, once the sound mode is set: the audio device when sound is on
void bell();
unsigned timer_pitch(unsigned freq);   // the pitch a tone of freq Hz sounds at
void melody();
