// The orderly exit, and the exit that an ending thrown by a lower floor asks for.
#pragma once

#include "memory/ending.h"

[[noreturn]] void park(int i);       // three bells, user's screen back, all blocks released, exit i
[[noreturn]] void end_run(ending e); // the exit e asks for: exhausted memory's message first
