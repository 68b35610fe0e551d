// The system font file as a cairo font face, for drivers that draw text as
// real text. It opens the file on its own FreeType face, so that cairo's
// sizing of that face never disturbs the face the metrics come from; the
// glyph indices are those of the same file.
#pragma once

#include <cairo.h>

namespace gdi {

// The shared face, made on first use; nullptr when the file cannot be read.
cairo_font_face_t* CairoSystemFontFace();

} // namespace gdi
