// The font of a dialog and its dialog base units. A template without
// DS_SETFONT uses the system font (GDI's, the same file and metrics that
// GDI measures with); a template font such as 8-point "Helv" maps to
// DejaVu Sans (or fontconfig's substitute for it), found as GDI finds its
// fonts (platform/gdi/text/font_file.h). Dialog units become GDI pixels as
//   x pixels = x units * baseX / 4,  y pixels = y units * baseY / 8,
// rounded, where baseX is the average width of the 52 letters A-Z, a-z
// and baseY the font's cell height, both in GDI pixels.
#pragma once

#include <QFont>

#include <cstdint>
#include <string>

namespace user::dialogs {

struct DialogFont {
    QFont font; // in Qt logical pixels, for the controls' widgets
    int baseX = 8;
    int baseY = 16;

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
};

// The system font, for a template without DS_SETFONT.
DialogFont SystemDialogFont();
// A template's own font: face name and size in points.
DialogFont TemplateDialogFont(const std::string& faceName, uint16_t pointSize);

} // namespace user::dialogs
