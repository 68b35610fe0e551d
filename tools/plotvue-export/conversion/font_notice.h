// What the converter says of the font its text is drawn in: a warning,
// once a run, when fontconfig's substitute stands in for the system font,
// and whether a picture lacks text for want of any font.
#pragma once

namespace plotvue_export {

// Warns (unless quiet) when the font has been looked up and is a
// substitute; the first call that warns is the only one in this process
// and in the workers forked after it.
void warn_of_font_substitute(bool quiet);

// Looks the font up in the parent of a batch, so that its workers share
// the lookup and the one warning.
void look_up_font_for_workers(bool quiet);

// The count of text measured or drawn without a font, to compare before
// and after a picture.
unsigned long text_without_font();

// "no usable font for its text: ...", naming the font.
const char *no_font_problem();

} // namespace plotvue_export
