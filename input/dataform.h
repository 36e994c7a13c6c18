// Whether a data file's bytes fit the task's form (input/dataform.cpp).
#pragma once

// A data file's bytes fit the form when they are exactly the value string of a complete
// form (the static fields and whole groups of dynamic ones) followed by at most one LF,
// every value fits its field in length and characters, and a count field agrees with the
// number of groups. Returns the number of values, or 0 when the bytes do not fit.
int fitsform(const char* buf, long n);

// A value of a value string (the bytes a..b) as the computation converts it: leading
// blanks skipped, an optional sign, the digits up to the first other character; 0 when
// there are none.
long valueint(const char* a, const char* b);
