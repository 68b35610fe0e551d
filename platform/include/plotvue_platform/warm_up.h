// Warm once, reuse for every input: what each conversion of a long-lived
// process needs and would otherwise make on first use, made up front. A
// converter calls it once before its first input (or in the parent before
// it forks its workers, which then share the result); every input after
// that draws the same pixels and bytes as in a fresh process, only without
// paying for the font's start and hinting.
//
// What it keeps lives for the whole process and is never reset between
// inputs: the system font file and its FreeType face, the glyph images of
// the system font at its default height, and, when asked for, the font
// file read whole for PDF documents and their date (SOURCE_DATE_EPOCH's).
// None of it depends on an input.
#pragma once

namespace gdi {

struct WarmUpParts {
    bool pdf = false; // the font file PDF pictures and printed pages embed glyphs of
};

void WarmUp(const WarmUpParts& parts);

} // namespace gdi
