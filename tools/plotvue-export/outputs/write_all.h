// Writing a whole buffer to a file descriptor.
#pragma once

#include <string>
#include <string_view>

namespace plotvue_export {

// Writes all of data, going on after interruptions and short writes. On
// failure, error says why.
bool write_all(int fd, std::string_view data, std::string &error);

} // namespace plotvue_export
