// The system's fontconfig, loaded when a font is first looked up rather
// than linked: most runs find their font in the match remembered from an
// earlier one (font_match_cache.h) and never need it, and linking it would
// map it and its own libraries into every process at start.
//
// The functions keep fontconfig's own names and types.
#pragma once

#include <fontconfig/fontconfig.h>

namespace gdi::text {

#define PLOTVUE_FONTCONFIG_FUNCTIONS(X) \
    X(FcConfigDestroy) \
    X(FcConfigGetConfigDirs) \
    X(FcConfigGetConfigFiles) \
    X(FcConfigGetFontDirs) \
    X(FcConfigSubstitute) \
    X(FcDefaultSubstitute) \
    X(FcFontSetDestroy) \
    X(FcFontSort) \
    X(FcInitLoadConfigAndFonts) \
    X(FcPatternAddBool) \
    X(FcPatternAddInteger) \
    X(FcPatternAddString) \
    X(FcPatternCreate) \
    X(FcPatternDestroy) \
    X(FcPatternGetInteger) \
    X(FcPatternGetString) \
    X(FcStrCmpIgnoreCase) \
    X(FcStrListDone) \
    X(FcStrListNext)

struct FontconfigLibrary {
#define PLOTVUE_FONTCONFIG_POINTER(name) decltype(&::name) name = nullptr;
    PLOTVUE_FONTCONFIG_FUNCTIONS(PLOTVUE_FONTCONFIG_POINTER)
#undef PLOTVUE_FONTCONFIG_POINTER
};

// The functions, or nullptr when libfontconfig is not installed or lacks
// one of them. Loaded once per process.
const FontconfigLibrary* LoadFontconfig();

} // namespace gdi::text
