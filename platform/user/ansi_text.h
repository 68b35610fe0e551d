// Window texts, menu items and message boxes carry 8-bit ANSI text
// (Windows-1252); Qt wants Unicode. These convert both ways.
#pragma once

#include <QString>

#include <string>

namespace user {

QString FromAnsi(const char* text, int length = -1);
std::string ToAnsi(const QString& text);

} // namespace user
