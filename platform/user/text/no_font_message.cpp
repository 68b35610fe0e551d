#include "platform/user/text/no_font_message.h"

#include <win16_gdi/text_without_font.h>

#include <windows.h>

#include <QTimer>

#include <string>

namespace user {

namespace {

void ShowLater(const char* wanted)
{
    std::string text = std::string("No font to draw the diagram's text: \"") + wanted +
                       "\" is not installed and there is no TrueType font in its place.";
    // Not inside the painting that measured the text: once it is over.
    QTimer::singleShot(0, [text] { MessageBox(0, text.c_str(), "Plotvue", MB_OK | MB_ICONEXCLAMATION); });
}

} // namespace

void ShowNoFontMessageWhenNeeded()
{
    gdi::text::SetNoFontHandler(ShowLater);
}

} // namespace user
