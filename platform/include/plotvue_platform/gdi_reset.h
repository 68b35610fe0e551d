// GDI back to its start, for a process that converts one input after
// another.
#pragma once

namespace gdi {

// Frees every DC, metafile and GDI object, stock objects included (they are
// made again on next use): GDI's tables as at process start. Every GDI
// handle is stale after.
void ReleaseAllGdi();

} // namespace gdi
