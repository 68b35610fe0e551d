/*
 * Converts between the program's byte strings and QString by way of UTF-16. ToAnsiKeeping encodes
 * just the edited middle of a text and copies the bytes around it from the old string, whatever a
 * new conversion would make of them.
 */
#include "platform/user/text/ansi_text.h"

#include "platform/kernel/window_text.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <vector>

namespace user {

namespace wt = kernel::window_text;

// A negative length means that the text ends at its NUL.
QString FromAnsi(const char* text, int length)
{
    if (!text)
        return {};
    std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    return FromAnsi(std::string_view(text, n));
}

QString FromAnsi(std::string_view text)
{
    return QString::fromStdU16String(wt::ToUtf16(text));
}

std::string ToAnsi(const QString& text)
{
    QStringView view(text);
    return wt::FromUtf16(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}

std::string ToAnsiKeeping(const QString& now, std::string_view before)
{
    std::vector<std::size_t> offsets;
    std::u16string shown = wt::ToUtf16(before, &offsets);
    QStringView current(now);
    auto size = static_cast<std::size_t>(current.size());
    std::u16string_view typed(current.utf16(), size);
    if (typed == shown)
        return std::string(before);

    // A UTF-16 position of the text shown that lies between two of its
    // characters (not between the halves of a pair, nor inside the bytes
    // of one character).
    auto boundary = [&](std::size_t i) { return i == 0 || i == shown.size() || offsets[i] != offsets[i - 1]; };
    std::size_t limit = std::min(shown.size(), size);
    std::size_t head = 0;
    while (head < limit && shown[head] == typed[head])
        ++head;
    // Stepping back keeps a character from being split, so it is encoded again as a whole.
    while (!boundary(head))
        --head;
    std::size_t tail = 0;
    // Stopping at limit - head keeps the tail from overlapping the head: for "aa" cut to "a", head
    // is 1 and tail 0.
    while (tail < limit - head && shown[shown.size() - 1 - tail] == typed[size - 1 - tail])
        ++tail;
    while (!boundary(shown.size() - tail))
        --tail;

    // For "abcd" changed to "abXd", head is 2 and tail 1: "ab" and "d" are copied and "X" is
    // encoded. offsets needs an entry for the end of the text, read when tail is 0.
    std::string out(before.substr(0, offsets[head]));
    out += wt::FromUtf16(typed.substr(head, size - head - tail));
    out += before.substr(offsets[shown.size() - tail]);
    return out;
}

} // namespace user
