// Window texts, menu items and message boxes carry 8-bit ANSI text
// (Windows-1252); Qt wants Unicode. These hand the bytes to Qt and back
// through the kernel's code page, so every byte comes back as it went.
#pragma once

#include <QString>

#include <string>

namespace user {

QString FromAnsi(const char* text, int length = -1);
std::string ToAnsi(const QString& text);

} // namespace user
