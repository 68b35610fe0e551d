#include "platform/gdi/vector/cairo_system_font.h"

#include "platform/gdi/text/font_file.h"
#include "platform/gdi/vector/cairo_library.h"

namespace gdi {

namespace {

struct FaceHolder {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;

    FaceHolder()
    {
        if (Cairo().FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        text::FontFile* file = text::FontFile::System();
        if (!file || Cairo().FT_New_Face(library, file->path(), 0, &face) != 0) {
            face = nullptr;
            return;
        }
        Cairo().FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        // Outlines as designed: no hinting, so that glyphs scale exactly.
        cairoFace = Cairo().cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
        if (Cairo().cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
            Cairo().cairo_font_face_destroy(cairoFace);
            cairoFace = nullptr;
        }
    }
};

} // namespace

cairo_font_face_t* CairoSystemFontFace()
{
    // Lives as long as the process: cairo may hold the face in its caches
    // until exit.
    static FaceHolder* holder = new FaceHolder;
    return holder->cairoFace;
}

} // namespace gdi
