// The command-line options answered before anything needs a terminal: --help and -h
// (the usage) and --version.
#pragma once

// arg is the first command-line argument (null when there is none). When it is exactly
// one of the options, the answer goes to standard output in the locale's encoding and
// the exit code comes back (0, or 1 when the answer could not be written); otherwise -1,
// and the argument only counts, as any other does.
int usage_option(const char* arg);
