// The loaded diagram drawn as the viewer's output paths draw it, as the
// bytes of one file.
#pragma once

#include "output_format.h"
#include "picture.h"

#include <string>

namespace plotvue_export {

// png, bmp: the Copy_Bitmap picture (a white bitmap of the client size in a
// memory DC, its default background mode). wmf: the Copy_Metafile recording
// in placeable form. svg: the bitmap's picture as vectors with real text.
// pdf: the Print command's page, the client width scaled to the page width.
// False with a reason when the picture could not be made.
bool write_picture(OutputFormat format, const View &view, PageSize page, std::string &out, std::string &error);

} // namespace plotvue_export
