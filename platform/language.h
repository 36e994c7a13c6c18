// The language of what the programs write outside the page (usage, refusals, warnings):
// Russian where the locale's character set has the Russian letters, English where it has
// not, so that no text turns into question marks; the system's reasons in either language.
#pragma once
#include <string>

// After locale_open (platform/files.h): the locale's character set has the Russian letters.
bool lang_russian();

// The text for the locale, in its encoding: ru (CP866) converted, or en as it is.
std::string lang_text(const char* ru, const char* en);

// Why a system call failed with errno err, in the program's own words: CP866 Russian (ru)
// or English. A cause without words of its own is named by its symbol ("EXDEV"), never
// by a bare number.
std::string sysreason(int err, bool ru);

// The same in the locale's language and encoding.
std::string sysreason_here(int err);

// "prog: " and the text for the locale as one line on standard error.
void lang_refuse(const char* prog, const char* ru, const char* en);
