// The reasons of a failed write, one text per errno, and their message, for every store
// and export.
#include "input/filewhy.h"

#include <cerrno>

#include "menu/menu.h"
#include "platform/cp866.h"

// Expects the positive errno: a negated code, such as file_size returns, would match no case and
// come out as a bare number.
std::string writewhy(int err) {
    switch (err) {
    case EACCES:
    case EPERM: return "нет доступа (запись запрещена)"_cp;
    case EROFS: return "диск только для чтения"_cp;
    case ENOSPC: return "недостаточно места на диске"_cp;
    case EDQUOT: return "превышена квота на диске"_cp;
    case EFBIG: return "файл больше допустимого размера"_cp;
    case EIO: return "ошибка ввода-вывода диска"_cp;
    case ENOENT: return "нет такой папки"_cp;
    case ENOTDIR: return "в пути к файлу не папка"_cp;
    // Both codes get one text, just as exists() in the library takes either as something present
    // under the name.
    case EISDIR:
    case EINVAL: return "под этим именем не обычный файл"_cp;
    case ENAMETOOLONG: return "слишком длинное имя"_cp;
    case ELOOP: return "ссылки ведут по кругу"_cp;
    case EILSEQ: return "имя не пишется в кодировке системы"_cp;
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов"_cp;
    case ETXTBSY:
    case EBUSY: return "файл занят"_cp;
    // An unlisted code keeps its number for the user: 0 would give "ошибка записи (код 0)".
    default: return "ошибка записи (код "_cp + std::to_string(err) + ")";
    }
}

// The pieces are joined byte by byte, so what must already be in code page 866, as index_failed
// and storeset pass it.
void writefailed(const std::string& what, int err) {
    std::string t = "Проблема : "_cp + what + ": " + writewhy(err);
    message(0, t.c_str());
}
