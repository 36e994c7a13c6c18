// A plain edge file into the library and the form, and the form's edges out to one
// (input/import.cpp).
#pragma once
#include <string>

// The source list's last entry: asks for a file name, reads the file as a plain edge file
// within the form's limits, stores it as a new set and lays the form out from it. 1 when
// the form holds it (stored, or not with the reason shown); 0 when the file is refused
// (the reason shown) or the user left a dialog: nothing stored, the data as they were.
int importedges();

// The edges of a value string as a plain edge file: the count line, then x1 y1 x2 y2 a
// line, each value as the computation reads it; reading it back gives the same values.
std::string edgetext(const char* values);
