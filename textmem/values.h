// The value string: the values of the form one after another, each ended by the separator
// (byte 1), a last one also by the string's end. Its one reader and its one writer, which
// every module that reads numbers from it or builds it from numbers goes through.
#pragma once
#include <string>
#include <vector>

constexpr char valsep = '\x01';

// The decimal conversion of a value as the computation reads it: leading blanks (space, tab
// .. CR) skipped, an optional sign, the digits up to the first other character; 0 for none
// or no digits. Saturates at +-INT_MAX instead of overflowing. None (null) gives 0.
int valtoi(const char* s);
// Where the value at p ends: at its separator, or at the string's end.
const char* valend(const char* p);
// The value at *p converted by valtoi, and *p moved past its separator (at the string's end
// it stays there, and every further value is 0).
int valnext(const char** p);

// The edges of a value string as the computation takes them: the first value is their
// count, then four values x1 y1 x2 y2 an edge. The count is trusted only as far as the
// values reach: reading stops at the end of the string, and an edge whose four values are
// not all there is left out. Four values an edge; none for a null string.
std::vector<int> valedges(const char* values);
// The value string of count edges (or any values) v: the count, then each value, each
// ended by the separator.
std::string valstring(long count, const std::vector<int>& v);
