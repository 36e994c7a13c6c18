// The program's entry and main loop over the menu bar.
#pragma once

[[noreturn]] void zok_main(int args, char** argv);
