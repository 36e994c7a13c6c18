// The language of the programs' lines outside the page, chosen by the locale's character
// set, and the system's reasons for a failed call in the program's own words.
#include "platform/language.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/cp866.h"
#include "platform/files.h"

// Tries one capital and one small letter through wcrtomb under the LC_CTYPE in force at the call.
// Nothing is cached, so a call made before the locale is set answers for the C locale.
bool lang_russian() {
    char buf[16];
    for (wchar_t c : {L'Ж', L'я'}) {
        // A fresh state for each letter keeps one conversion from affecting the next.
        std::mbstate_t st{};
        if (std::wcrtomb(buf, c, &st) == static_cast<std::size_t>(-1)) return false;
    }
    return true;
}

// Falls back to en, unconverted, both when the locale lacks the letters and when converting ru
// fails, so en has to be readable in any locale.
std::string lang_text(const char* ru, const char* en) {
    if (!lang_russian()) return en;
    // Each CP866 byte is one character and takes at most four bytes in UTF-8; the extra one is for
    // the terminator. A 10-byte text gets 41 bytes.
    std::string out(4 * std::strlen(ru) + 1, '\0');
    if (name_to_locale(ru, out.data(), out.size()) != 0) return en;
    // Cuts the unused zero bytes, which size() would otherwise count as text.
    out.resize(std::strlen(out.c_str()));
    return out;
}

namespace {
struct reason {
    int err;
    const char* ru;
    const char* en;
};

// The causes a user meets, in the words of the messages around them.
const reason reasons[] = {
    {ENOENT, "нет такого файла или каталога"_cp, "no such file or directory"},
    {EACCES, "нет доступа"_cp, "permission denied"},
    {EPERM, "нет доступа"_cp, "operation not permitted"},
    {ENOSPC, "на диске нет места"_cp, "no space left on the device"},
    {EDQUOT, "исчерпана дисковая квота"_cp, "disk quota exceeded"},
    {EROFS, "файловая система только для чтения"_cp, "read-only file system"},
    {EISDIR, "это каталог"_cp, "is a directory"},
    {ENOTDIR, "часть пути - не каталог"_cp, "a part of the path is not a directory"},
    {EIO, "ошибка ввода-вывода"_cp, "input/output error"},
    {EFBIG, "файл слишком велик"_cp, "file too large"},
    {ENAMETOOLONG, "слишком длинное имя"_cp, "file name too long"},
    {ELOOP, "ссылки ведут по кругу"_cp, "too many levels of symbolic links"},
    {EEXIST, "файл уже есть"_cp, "the file exists"},
    {EMFILE, "открыто слишком много файлов"_cp, "too many open files"},
    {ENFILE, "открыто слишком много файлов"_cp, "too many open files in the system"},
    {ENOMEM, "не хватает памяти"_cp, "out of memory"},
    {EPIPE, "канал закрыт читающей стороной"_cp, "broken pipe"},
    {EBADF, "поток закрыт"_cp, "the stream is closed"},
    {EBUSY, "устройство или файл заняты"_cp, "device or resource busy"},
    {ETXTBSY, "файл занят"_cp, "text file busy"},
    {ENXIO, "нет такого устройства"_cp, "no such device or address"},
    {ENODEV, "нет такого устройства"_cp, "no such device"},
    {EAGAIN, "ресурс временно недоступен"_cp, "resource temporarily unavailable"},
    {EINTR, "вызов прерван сигналом"_cp, "interrupted by a signal"},
    {EINVAL, "недопустимый аргумент"_cp, "invalid argument"},
    {ESTALE, "устаревший дескриптор сетевого файла"_cp, "stale file handle"},
    {EXDEV, "файлы на разных файловых системах"_cp, "the files are on different file systems"},
};
}  // namespace

// Scans the table for err. The Russian result is still CP866, so it must go through lang_text
// before it is printed.
std::string sysreason(int err, bool ru) {
    for (const reason& r : reasons)
        if (r.err == err) return ru ? r.ru : r.en;
    // A glibc extension that gives null for a number it doesn't know; 9999 then becomes "errno
    // 9999".
    const char* name = strerrorname_np(err);
    std::string sym = name ? name : "errno " + std::to_string(err);
    return (ru ? "системная ошибка "_cp : "system error ") + sym;
}

std::string sysreason_here(int err) {
    bool ru = lang_russian();
    std::string r = sysreason(err, ru);
    // Only the Russian text needs converting from CP866.
    return ru ? lang_text(r.c_str(), "") : r;
}

// Callers pass ru in CP866 and leave off the newline, which the format adds; prog is printed
// unconverted.
void lang_refuse(const char* prog, const char* ru, const char* en) {
    std::fprintf(stderr, "%s: %s\n", prog, lang_text(ru, en).c_str());
}
