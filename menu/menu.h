// The menu and dialog toolkit: the boxed-menu record, pull-down menus, help windows,
// scrolling list menus, the menu bar, and the message, text-entry and yes/no dialogs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct statmenu {
    const char* keys;     // pull-down: hot letters; help window: heading; list menu: null
    char* hkeys;          // pull-down: hot-key forms of keys, owned by the record
    unsigned char* p;     // save buffer for the area under the box
    int16_t count;        // items (help window: lines)
    int16_t x, y;         // top-left frame corner
    int16_t endx, endy;   // bottom-right frame corner
    int16_t len;          // item width
    int16_t escf;         // Esc leaves (non-zero) or goes to the first item
    int16_t shf;          // 1: shadow
};

// Results of menus: the chosen index, -1 Esc, -2 Right, -3 Left.
statmenu* menustatinit(const char* const* menu, const char* key, int count, int x, int y,
                       int escfl, int shfl);
int menustatact(const char* const* menu, const char* const* stat, const char* flags,
                statmenu* buff);
statmenu* helpwininit(const char* const* menu, const char* head, int count);
void helpwinact(const char* const* menu, statmenu* buff, int nv, int bnv);
statmenu* menudyninit(const char* const* menu, int count, int x, int y, int escf, int shf);
// With del given, the cursor starts on item *del, and Del leaves the list with -4 and *del
// the item under the cursor.
int menudynact(const char* const* menu, statmenu* buff, int* del = nullptr);

void menulininit(int x, int y, const char* menu, const char* keys, int cnt);
int menulinact(const char* flags, int pos1, int mode);
void menulineclose();
// A click on an enabled bar entry other than the one whose menu is open: the bar opens it
// at once at its next call, and the open menu leaves as by Esc (true then).
bool menulinpick(int key);
// Alt + the hot letter of an enabled bar entry other than the one whose menu is open (in
// either layout): the same, the bar opens that entry at its next call (true then).
bool menulinalt(int key);
// Forgets the menu bar without releasing its blocks (park releases every block).
void menuline_reset();

// The text in a box until Enter; a text longer than a line goes on over up to three.
void message(int mode, const char* st);
// A name cut to room characters in its middle, its start and its end kept ("abcdef...xyz.txt"),
// so that a note or a message line keeps what tells the name apart; a shorter name as it is.
std::string shortname(const std::string& name, std::size_t room);
char* ask(const char* quest, const char* def, int len1, int len, int fonatr, int ansatr);
int askbin(int mode, const char* quest, int pos1, int escf);
// The name dialogs: a file name of at most 60 characters, a description of at most 30,
// each without leading and trailing blanks, the default when empty; null on Esc.
char* askfile(const char* quest, const char* def);
char* askdesc(const char* quest, const char* def);
