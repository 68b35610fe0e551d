// File names in messages and on the progress line, as coreutils shows them:
// a name whose every character is printable UTF-8 as it is; any other name
// quoted for a shell, so that it can neither drive the terminal nor split a
// message into lines: 'new'$'\n''line.gfl', 'clear'$'\033''[2J.gfl',
// 'caf'$'\351''.gfl' for a byte that is not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace plotvue_export {

std::string quoted_name(std::string_view name);

// The same escapes for any text that must stay one line (a message that
// holds a name the caller did not quote): no quotes, only $'...' pieces.
std::string one_line(std::string_view text);

} // namespace plotvue_export
