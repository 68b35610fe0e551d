// The state a fresh run of the program starts from, for a worker that
// converts one input after another.
#pragma once

namespace plotvue_export {

// Puts back every global that the program and the platform keep: the
// diagram tables and fileName, the renderer's state (the view, lineHeight,
// its scratch points), and the platform's DCs, GDI objects (stock ones too), metafiles,
// global memory and handle space. The loader sets its own reading state at
// the start of every load. False when some handle is still live, which
// only a kind of object the converter never makes could cause.
bool return_to_start_state();

} // namespace plotvue_export
