// The system's key codes, as every back end delivers them and every key wait reads them: a
// CP866 byte for a character, 500 + the PC scan code for a key without one, and the two
// codes of the platform's own that no keyboard sends.
#pragma once

enum : int {
    k_bs = 8, k_tab = 9, k_space = 32,
    k_enter = 500, k_esc = 501, k_shtab = 515, k_altx = 545,
    k_f1 = 559, k_f10 = 568,
    k_home = 571, k_up = 572, k_pgup = 573, k_left = 575, k_right = 577,
    k_end = 579, k_down = 580, k_pgdn = 581, k_ins = 582, k_del = 583,
    k_cleft = 615, k_cright = 616, k_cend = 617, k_chome = 619,   // Ctrl+Left, Ctrl+Right, ...
    k_cup = 641, k_cdown = 645,    // Ctrl+Up, Ctrl+Down
};

// Key code delivered when a termination signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) arrived;
// plat_signal() tells which.
constexpr int key_signal = 1000;
// Key code of a typed character that has no code page 866 form (or that the locale could
// not decode): never a character of the system, refused where the keys are read.
constexpr int key_refused = 499;
