// Window texts, menu items and message boxes carry ANSI text, which is
// UTF-8 here (kernel/window_text.h); Qt wants UTF-16. A text that is not
// well-formed UTF-8 shows each ill-formed part as U+FFFD; its bytes stay in
// the window, so that what the program set is what it reads back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace user {

QString FromAnsi(const char* text, int length = -1);
QString FromAnsi(std::string_view text);
std::string ToAnsi(const QString& text);

// The bytes of a text as a widget shows it now, when it showed `before`
// (FromAnsi(before)) and the user may have changed it since: the
// characters before and after the change keep their own bytes, an
// ill-formed part's included; only what was typed is new UTF-8. A text
// left as it was comes back as `before`, byte for byte.
std::string ToAnsiKeeping(const QString& now, std::string_view before);

} // namespace user
