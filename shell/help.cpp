// Help pages: the topic menu under "Описания" and the three framed pages it opens.
#include "shell/help.h"

#include "console/video.h"
#include "menu/menu.h"
#include "platform/cp866.h"

namespace {
// A line of n blanks. Trailing blanks matter: the longest line sets the window's width.
template <int n>
struct blanks_t {
    // One char more than n, for the terminating zero.
    char s[n + 1];
    constexpr blanks_t() : s{} {
        // The loop stops before s[n], which keeps the zero from s{}: blanks<64>.s is 64 spaces and
        // a terminator, usable as a plain C string.
        for (int k = 0; k < n; ++k) s[k] = ' ';
    }
};
// One constant object with static storage per length, so the page tables can hold pointers into it
// and repeated uses of blanks<64> share the same 64 spaces.
template <int n>
constexpr blanks_t<n> blanks{};

// The entries here, in hlpnot and in hlpkey go in the same order as the pages in helppage: the
// index the menu returns selects from them all.
const char* const hlpcho[] = {"Вычисления"_cp, "Оболочка"_cp, "Производство"_cp};
const char* const hlpnot[] = {" Описание решаемой задачи "_cp, " Функции интерфейса"_cp,
                              " Аннотация программного продукта"_cp};
const char* const hlpkey = "ВОП"_cp;

// The credits and the contact number are left as placeholders; each keeps its label,
// its indentation and its line length.
const char* const hlp1[] = {
    blanks<64>.s,
    "                                 преподаватель .. не указан    "_cp,
    "                                 предмет ........ не указан   "_cp,
    "                                 студент ........ не указан       "_cp,
    "                                 атрибуты ....... не указаны      "_cp,
    blanks<70>.s,
    "      Программа  предназначена  для  локализации точки относительно "_cp,
    "      ППЛГ методом трапеций.                                "_cp,
    "      Входными данными является список ребер ППЛГ.               "_cp,
    blanks<69>.s,
    blanks<69>.s,
    "                                             sapienti sat ...       "_cp,
};
// Adding or removing a line here means changing the 16 in both helppage and helperinit; hlp1 has
// its own count, 12, and hlp3 shares the 16.
const char* const hlp2[] = {
    blanks<64>.s,
    "      Перед   Вами    программа,    предназначенная    для     "_cp,
    "      создания комфортных условий  ввода  исходных  данных     "_cp,
    "      и просмотра результатов работы вычислительных задач.      "_cp,
    blanks<64>.s,
    "      Интерфейс программы в основном соответствует стилю IDE.   "_cp,
    "       ( меню динамического  доступа,  выход по Alt-X,            "_cp,
    "         клавишная подсказка, горячие клавиши и т.д. )            "_cp,
    blanks<64>.s,
    "      Основные особенности оболочки :                  "_cp,
    "      1. Независимость горячих клавиш от состояния клавиатуры.    "_cp,
    "      2. Постоянное присутствие полной подсказки на экране : "_cp,
    "               логическая подсказка - окно 'Комментарий', "_cp,
    "               клавишная  подсказка - последняя строка экрана.  "_cp,
    "        ( Navi - обозначение множества клавиш навигации )         "_cp,
    blanks<64>.s,
};
const char* const hlp3[] = {
    blanks<64>.s,
    blanks<64>.s,
    blanks<64>.s,
    "      Этот программный продукт является упрощенным вариантом     "_cp,
    "    интерфейсной  части курсовой работы студента  4-го курса  "_cp,
    "    (факультет, университет и автор не указаны)                 "_cp,
    blanks<64>.s,
    "      Основная  цель  данной   разработки - стандартизация     "_cp,
    "    интерфейса  вычислительных  задач посредством создания     "_cp,
    "    универсальной  библиотеки  сервисного  ввода - вывода,     "_cp,
    "    свободно подключаемой к широкому классу вычислительных    "_cp,
    "    задач.         "_cp,
    blanks<64>.s,
    blanks<64>.s,
    " Все вопросы по этой программе Вы можете выяснить по т. ........ "_cp,
    blanks<53>.s,
};

// Null until helperinit fills them and again after helper_reset.
statmenu* hlpmnu = nullptr;
statmenu* hlp1mnu = nullptr;
statmenu* hlp2mnu = nullptr;
statmenu* hlp3mnu = nullptr;
}  // namespace

// Gives page k and stores its line count. The range is not checked: a k other than 0 or 1 yields
// the third page with 16 lines. The result points to static tables, so the caller must not free
// it.
const char* const* helppage(int k, int* count) {
    *count = k == 0 ? 12 : 16;
    return k == 0 ? hlp1 : k == 1 ? hlp2 : hlp3;
}

// Must run before helper, which passes these pointers on without a null test.
void helperinit() {
    hlpmnu = menustatinit(hlpcho, hlpkey, 3, 1, 59, 1, 1);
    hlp1mnu = helpwininit(hlp1, hlpcho[0], 12);
    hlp2mnu = helpwininit(hlp2, hlpcho[1], 16);
    hlp3mnu = helpwininit(hlp3, hlpcho[2], 16);
}

// Runs the topic menu until it is left, coming back to it after each page. Menu result -2 becomes
// 1, -3 becomes -1, and the rest, such as -1, becomes 0, the same codes as save() returns.
int helper() {
    for (;;) {
        int r = menustatact(hlpcho, hlpnot, "111", hlpmnu);
        if (r >= 0 && r < 3) {
            status(hlpnot[r]);
            int count;
            const char* const* page = helppage(r, &count);
            // The window has to be the one built from this same page, since each was set up with
            // its own text and line count.
            helpwinact(page, r == 0 ? hlp1mnu : r == 1 ? hlp2mnu : hlp3mnu, 48, 63);
            continue;
        }
        status(" ");
        if (r == -2) return 1;
        if (r == -3) return -1;
        return 0;
    }
}

// Drops the pointers without freeing anything; helperinit has to run again before the next helper
// call.
void helper_reset() { hlpmnu = hlp1mnu = hlp2mnu = hlp3mnu = nullptr; }
