#include "platform/user/dialogs/dos_wildcard.h"

#include "platform/user/dialogs/controls.h"

#include <vector>

namespace user::dialogs {
namespace {

// Iterative matching with one backtrack point per '*': linear in practice
// and never recursive, whatever the pattern. '?' stands for one character
// of the name, however many bytes it takes; letters match without regard
// to case.
bool Glob(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            std::size_t nextP = p, nextN = n;
            char32_t wanted = UpperCharacterAt(pattern, nextP);
            char32_t got = UpperCharacterAt(name, nextN);
            if (wanted == U'?' || wanted == got) {
                p = nextP;
                n = nextN;
                continue;
            }
        }
        if (starP == std::string_view::npos)
            return false;
        p = starP + 1;
        UpperCharacterAt(name, starN);
        n = starN;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool MatchesDosPattern(std::string_view pattern, std::string_view name)
{
    if (Glob(pattern, name))
        return true;
    // "read.*" fails on "read" above, then matches here as "read".
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

} // namespace user::dialogs
