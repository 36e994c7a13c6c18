// The tracked allocator now stands on a floor of its own, below console/.
#pragma once
#include "memory/alloc.h"
