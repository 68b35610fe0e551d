// cairo, loaded when the first vector document (a PDF page or a printer
// job) is made rather than linked: linking it maps cairo's X11 and font
// libraries into every process at start, which costs each picture the
// converter makes in PNG, SVG or WMF a few milliseconds for nothing.
//
// The functions keep cairo's own names and types. Every cairo object here
// starts from a VectorDocument, which is made only once LoadCairo() has
// succeeded, so the code that draws on one calls through Cairo().
//
// The three FreeType functions are those of the FreeType cairo was loaded
// with, looked up through cairo's own dependencies: a program may carry a
// FreeType of its own, linked in, and the face handed to cairo must be made
// by the library that cairo then calls on it.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

namespace gdi {

#define PLOTVUE_CAIRO_FUNCTIONS(X) \
    X(cairo_close_path) \
    X(cairo_create) \
    X(cairo_destroy) \
    X(cairo_fill) \
    X(cairo_fill_preserve) \
    X(cairo_font_face_destroy) \
    X(cairo_font_face_status) \
    X(cairo_font_options_create) \
    X(cairo_font_options_destroy) \
    X(cairo_font_options_set_hint_metrics) \
    X(cairo_font_options_set_hint_style) \
    X(cairo_ft_font_face_create_for_ft_face) \
    X(cairo_get_source) \
    X(cairo_image_surface_create) \
    X(cairo_image_surface_get_data) \
    X(cairo_image_surface_get_stride) \
    X(cairo_line_to) \
    X(cairo_move_to) \
    X(cairo_new_path) \
    X(cairo_pattern_set_filter) \
    X(cairo_pdf_surface_create_for_stream) \
    X(cairo_pdf_surface_set_metadata) \
    X(cairo_rectangle) \
    X(cairo_restore) \
    X(cairo_save) \
    X(cairo_scale) \
    X(cairo_set_antialias) \
    X(cairo_set_dash) \
    X(cairo_set_fill_rule) \
    X(cairo_set_font_face) \
    X(cairo_set_font_options) \
    X(cairo_set_font_size) \
    X(cairo_set_line_cap) \
    X(cairo_set_line_join) \
    X(cairo_set_line_width) \
    X(cairo_set_source_rgb) \
    X(cairo_set_source_surface) \
    X(cairo_show_text_glyphs) \
    X(cairo_stroke) \
    X(cairo_surface_destroy) \
    X(cairo_surface_finish) \
    X(cairo_surface_flush) \
    X(cairo_surface_mark_dirty) \
    X(cairo_surface_show_page) \
    X(cairo_surface_status) \
    X(cairo_translate) \
    X(FT_Init_FreeType) \
    X(FT_New_Face) \
    X(FT_Select_Charmap)

struct CairoLibrary {
#define PLOTVUE_CAIRO_POINTER(name) decltype(&::name) name = nullptr;
    PLOTVUE_CAIRO_FUNCTIONS(PLOTVUE_CAIRO_POINTER)
#undef PLOTVUE_CAIRO_POINTER
};

// The functions, or nullptr when libcairo is not installed or lacks one of
// them; then no vector document can be made. Loaded once per process.
const CairoLibrary* LoadCairo();

// The functions, for code that works on a cairo object (which exists only
// when LoadCairo() succeeded).
inline const CairoLibrary& Cairo()
{
    return *LoadCairo();
}

namespace testing {
// The file name the first LoadCairo() loads, in place of cairo's own; for
// tests of a system without it.
void SetCairoLibraryName(const char* name);
} // namespace testing

} // namespace gdi
