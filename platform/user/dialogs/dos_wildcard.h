// File-name patterns with the DOS wildcards: '*' stands for any run of
// characters, '?' for any one; letters match without regard to case. As in
// DOS, a pattern ending in ".*" also matches a name without a dot, so
// "*.*" matches every name.
#pragma once

#include <string_view>

namespace user::dialogs {

bool MatchesDosPattern(std::string_view pattern, std::string_view name);

} // namespace user::dialogs
