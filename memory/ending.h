// How a floor below the shell ends the program: it throws an ending, and the shell's entry
// catches it and runs the exit there, so that no floor calls upward for it.
#pragma once

struct ending {
    int code;               // the exit code
    bool memory = false;    // exhausted memory: the message about it comes first, then ...
    bool shutdown = true;   // ... park (three bells, user's screen back, every block
                            // released); false: the plain exit, nothing more
};
