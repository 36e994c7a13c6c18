// The keyboard's letter keys in both layouts, the one table behind the key decoder's Alt
// codes and the hot keys: each key's character in every layout and shift state.
#pragma once

constexpr int layout_keys = 33;   // key positions 0..32: rows of 12, 12 and 9 keys
// The rows of the table: Latin, Latin with Shift, Russian, Russian with Shift.
enum layout_row { row_lat, row_latup, row_rus, row_rusup };

struct layout_pos {
    int key;   // key position, -1 when no letter key types the character
    int row;   // the layout_row it was found in
};

layout_pos layout_find(char32_t ch);       // the key that types ch
char32_t layout_char(int row, int key);    // the character key types in row
int layout_scan(int key);                  // the key's PC scan code
