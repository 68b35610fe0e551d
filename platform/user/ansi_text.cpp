#include "platform/user/ansi_text.h"

#include <array>
#include <cstring>

namespace user {
namespace {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes map to themselves
// as C1 controls, as Windows' own conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString FromAnsi(const char* text, int length)
{
    if (!text)
        return {};
    std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    QString out;
    out.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 && byte < 0xA0)
            out.append(QChar(kHighControls[byte - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(byte)));
    }
    return out;
}

std::string ToAnsi(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] == u) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.push_back(byte);
    }
    return out;
}

} // namespace user
