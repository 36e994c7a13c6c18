// Sound effects: the beep and the start-up tune, both silenced by the sound mode.
#pragma once

void sndmode(int i);
void bell();
void melody();
