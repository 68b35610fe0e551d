// KERNEL's global heap back to its start, beside the Windows API.
#pragma once

namespace kernel {

// Frees every global block, locked or not: the heap as at process start.
// For a process that runs one piece of work after another and must begin
// each from the start state; every handle of a block is stale afterwards.
void FreeAllGlobalBlocks();

} // namespace kernel
