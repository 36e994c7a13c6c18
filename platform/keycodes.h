// The two key codes of the platform's own that no keyboard sends, beside the system's key
// codes (a CP866 byte for a character, 500 + the PC scan code for a key without one).
#pragma once

// Key code delivered when a termination signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) arrived;
// plat_signal() tells which.
constexpr int key_signal = 1000;
// Key code of a typed character that has no code page 866 form (or that the locale could
// not decode): never a character of the system, refused where the keys are read.
constexpr int key_refused = 499;
