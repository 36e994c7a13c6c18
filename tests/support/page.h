// Reading the text page in tests: characters as UTF-8, attributes, key codes of texts.
#pragma once
#include <string>
#include <vector>

// Text of row x, columns y0..y1 inclusive, converted to UTF-8.
std::string page_text(const unsigned char* page, int x, int y0 = 0, int y1 = 79);
int page_attr(const unsigned char* page, int x, int y);
// The live page (vid_mem).
std::string row_text(int x, int y0 = 0, int y1 = 79);
int row_attr(int x, int y);
// Key codes that type a UTF-8 text (each character as its CP866 byte).
std::vector<int> typed(const char* utf8);
// The text on row x between the single frame lines of a dialog box, trimmed.
std::string box_text(int x);
// The whole text of a message box whose first line is row x: its lines, from x down to the
// row of the Ok button, joined by blanks (a message goes on over more than one line).
std::string box_message(int x);
std::string page_message(const unsigned char* page, int x);
// The same for a row text of the page: what stands between its first and last "│", trimmed.
std::string between_bars(std::string row);
// Clears the live page to blanks in attribute 7.
void clear_page();
