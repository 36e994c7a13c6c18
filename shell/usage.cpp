// The answers to --help / -h (the usage: start, arguments, settings, files, keys, exit
// codes) and --version, written in the locale's encoding without taking the terminal.
#include "shell/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cp866.h"
#include "platform/files.h"

namespace {
// One entry per printed line, without a newline, since put adds it; an empty entry gives a blank
// line. The loop in answer takes the length from the array, so a line can be added with no count
// to update. A comma left out between two entries would still compile, joining them into one line.
const char* const usage[] = {
    "Использование: zok [АРГУМЕНТ ...]"_cp,
    "               zok --help | -h | --version"_cp,
    ""_cp,
    "Полноэкранная оболочка с меню для локализации точки относительно ППЛГ"_cp,
    "(планарного прямолинейного графа) методом трапеций. Нужен терминал не"_cp,
    "меньше 80 x 25."_cp,
    ""_cp,
    "Важно только число аргументов, их текст не читается:"_cp,
    "  без аргументов     сначала пароль доступа; звук включен"_cp,
    "  один аргумент      без пароля; звук (и мелодия при запуске) включен"_cp,
    "  два и более        без пароля; без звука"_cp,
    "Первый аргумент --help или -h выводит эту справку, --version - версию; любой"_cp,
    "другой аргумент (и любой после первого) только считается."_cp,
    ""_cp,
    "Переменные окружения:"_cp,
    "  ZOK_PASSWORD       пароль доступа, по умолчанию mib: до 8 знаков, вводится в"_cp,
    "                     любой раскладке и любом регистре; пустая - пустой пароль"_cp,
    "  ZOK_SOUND          не задана или пуста - устройство ALSA default, а через"_cp,
    "                     SSH или без устройства - звонок терминала; device -"_cp,
    "                     устройство, также через SSH; bell - только звонок, без"_cp,
    "                     мелодии; off - без звука при любом числе аргументов"_cp,
    "  ZOK_MOUSE          не задана, пуста или on - мышь в программе; off - мышь"_cp,
    "                     остается терминалу, и работает его выделение текста"_cp,
    "  NO_COLOR           непустая - без цветов"_cp,
    "  ESCDELAY           ожидание после Esc, мс: 0..10000, иначе 25"_cp,
    "  TERM               тип терминала; без него программа не запускается"_cp,
    "  LC_ALL, LC_CTYPE, LANG"_cp,
    "                     локаль и с ней кодировка терминала: UTF-8, KOI8-R,"_cp,
    "                     CP1251, CP866; без локали (C, POSIX не через LC_ALL) -"_cp,
    "                     C.UTF-8"_cp,
    "  SSH_CONNECTION, SSH_TTY"_cp,
    "                     заданы - сеанс через SSH: звонок терминала вместо звука"_cp,
    "Неверное значение ZOK_PASSWORD, ZOK_SOUND, ZOK_MOUSE или TERM - сообщение"_cp,
    "и код выхода 1 до начала работы."_cp,
    ""_cp,
    "Файлы (в текущем каталоге):"_cp,
    "  d_s_2.fls          оглавление библиотеки входных данных"_cp,
    "  d_s_2.d1, d_s_2.d2 ...  наборы входных данных"_cp,
    "  ИМЯ.res            результаты, записанные текстом"_cp,
    "  forprn.svg         рисунок графа, трапеций и точек (имя по умолчанию)"_cp,
    ""_cp,
    "Основные клавиши:"_cp,
    "  Alt+X              выход из программы при любом ожидании клавиши"_cp,
    "  Esc                отмена, назад; в строке меню - вопрос о завершении"_cp,
    "  Enter, буква пункта  выбор (буква - в любой раскладке и регистре)"_cp,
    "  стрелки, PgUp, PgDn, Home, End  перемещение курсора"_cp,
    "  Tab, Shift+Tab     следующее и предыдущее поле формы"_cp,
    ""_cp,
    "Коды выхода: 0 - выход по Alt+X или по Esc с подтверждением; 1 - нет"_cp,
    "терминала, неверная настройка, неверный пароль, не хватило памяти;"_cp,
    "128 + номер сигнала после SIGTERM, SIGHUP, SIGINT или SIGQUIT."_cp,
    ""_cp,
    "Подробнее: man zok"_cp,
};

// One line of CP866 text in the locale's encoding. A locale whose character set lacks a
// character gets '?' in its place, so that the Latin parts (names, keys) still read.
bool put(const char* cp) {
    // Room for the widest line: CP866 is one byte per character and its Cyrillic letters take two
    // bytes each in UTF-8, so a line of about 80 characters stays far below 512.
    char out[512];
    bool whole = name_to_locale(cp, out, sizeof out) == 0;
    if (whole) {
        std::fputs(out, stdout);
    } else {
        for (const char* c = cp; *c; ++c) {
            const char one[2] = {*c, 0};
            if (name_to_locale(one, out, sizeof out) == 0)
                std::fputs(out, stdout);
            else
                std::putchar('?');
        }
    }
    std::putchar('\n');
    // False tells answer that this line went through the fallback; the line itself has been
    // printed either way.
    return whole;
}

int answer(bool help) {
    if (help) {
        // The conversion in put depends on the locale, so it is set up before the first line.
        locale_open();
        bool whole = true;
        // put stands on the left of && so that it runs for every line. With whole first, one
        // failed line would short-circuit the rest and cut the help short.
        for (const char* line : usage) whole = put(line) && whole;
        // The hint comes once, after the text, in plain ASCII and on stderr, so redirected help
        // holds only the help. It leaves the exit code alone.
        if (!whole)
            std::fputs("zok: the locale's character set cannot show Russian texts; set LC_ALL (or "
                       "LC_CTYPE, LANG) to a UTF-8, KOI8-R, CP1251 or CP866 locale, or see man zok\n",
                       stderr);
    } else {
        // ZOK_VERSION has to be a string literal, because it is joined to its neighbours at
        // compile time. The text needs no locale.
        std::fputs("zok " ZOK_VERSION "\n", stdout);
    }
    // A full disk or a closed pipe must not pass for an answer given.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zok: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
}  // namespace

// The result is main's exit code when it is 0 or more, while -1 lets the start go on. Matching is
// exact and case-sensitive, so "--help=x" or "-H" gives -1 and merely counts as an argument. The
// null test comes first because strcmp must not be given a null pointer.
int usage_option(const char* arg) {
    if (!arg) return -1;
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return answer(true);
    if (std::strcmp(arg, "--version") == 0) return answer(false);
    return -1;
}
