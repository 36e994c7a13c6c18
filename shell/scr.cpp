// The fixed layout: data window, results window, the shade row, the key-hint line and
// the middle row of the comment window.
#include "shell/scr.h"

#include "console/video.h"
#include "platform/cp866.h"

void makescr() {
    dwin = {2, 1};
    vwin = {12, 1};
    char shade[81], blanks[81];
    for (int k = 0; k < 80; ++k) {
        shade[k] = static_cast<char>(0xB0);   // ░
        blanks[k] = ' ';
    }
    shade[80] = blanks[80] = 0;
    drawbord(1, 0, 9, 79, 2, "  Данные  "_cp, 10, 23);
    clw(2, 1, 78, 7, 19);
    drawbord(11, 0, 20, 79, 2, "  Результаты  "_cp, 10, 23);
    clw(12, 1, 78, 8, 19);
    write_string(10, 0, shade, 112, 79);
    write_string(24, 0, blanks, 112, 79);
    write_string(22, 0, blanks, 49, 79);
}
