// Whether a data file's bytes fit the task's form (input/dataform.cpp).
#pragma once
#include <string>

// A data file's bytes fit the form when they are exactly the value string of a complete
// form (the static fields and whole groups of dynamic ones) followed by at most one LF,
// every value fits its field in length and characters (a number may have blanks around
// its digits), and a count field of at least 1 agrees with the number of groups. Returns the number of values, or 0 when the bytes do not fit.
int fitsform(const char* buf, long n);

// The same check on the n bytes of buf, which it also puts in the form's own shape: blanks
// around the digits of a number are dropped (the computation reads them so), and the
// string ends in a NUL at the new *n. Returns the number of values, or 0 with *why
// saying which value is wrong and what was expected: in Russian code page 866 for the
// shell (ru), in English for the command-line program.
int fitform(char* buf, long* n, std::string* why, bool ru = true);
