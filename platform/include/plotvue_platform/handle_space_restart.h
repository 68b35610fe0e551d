// The process's one 16-bit handle space back to its start, for a process
// that runs one piece of work after another.
#pragma once

namespace kernel {

// Hands out handles from the first again, as at process start; refused
// (false) while any handle of any kind is live.
bool RestartHandleSpace();

} // namespace kernel
