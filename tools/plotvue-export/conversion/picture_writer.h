// The loaded diagram drawn as the viewer's output paths draw it, as the
// bytes of one file.
#pragma once

#include "command_line/output_format.h"
#include "conversion/picture.h"

#include <string>

namespace plotvue_export {

// png, bmp: the Copy_Bitmap picture (a white bitmap of the client size in a
// memory DC, its default background mode). wmf: the Copy_Metafile recording
// in placeable form. svg: the bitmap's picture as vectors with real text.
// pdf: the same picture on a page of its size at 96 pixels to the inch, or
// with a paper the Print command's page, the client width scaled to the
// page width.
//
// A max_size shows the picture at shown_size(): png and bmp are drawn at
// 1:1 and resampled by area averaging; svg and pdf keep their drawing and
// state the shown size (the document's width and height, the page); wmf
// keeps its records and says as many units to the inch as make the shown
// size at 96 dpi. A paper page stays the paper. A reduced or enlarged png
// or bmp too large to draw whole (or with band_rows) is drawn in bands of
// rows, each averaged into the picture as it comes: the same pixels.
//
// False with a reason when the picture could not be made.
bool write_picture(OutputFormat format, const View &view, const PictureOptions &options, std::string &out,
                   std::string &error);

} // namespace plotvue_export
