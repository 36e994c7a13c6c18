// Why a file could not be written, in the user's words (code page 866), from the errno
// the platform's file calls return, and the message that says it (input/filewhy.cpp).
#pragma once
#include <string>

// "нет доступа к папке", "недостаточно места на диске", ...: the system's own reason,
// never one that did not happen; an errno without words of its own gives its number.
std::string writewhy(int err);

// The message "Проблема : " what ": " and the reason, until Enter.
void writefailed(const std::string& what, int err);
