// Tones through the audio device (ALSA's default PCM): a sine of a given pitch and length,
// written a few milliseconds ahead of the clock. Only platform.cpp calls it.
#pragma once

bool tone_open();                        // false when the device cannot be opened
bool tone_active();
// Sounds freq Hz for ms milliseconds and returns when the tone's time is over. false when
// the device failed: it is closed then, and the tone's time is spent all the same.
bool tone_play(unsigned freq, int ms);
void tone_close();                       // lets what was written sound, then closes; safe twice
