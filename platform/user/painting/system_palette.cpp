/*
 * Builds complete Qt palettes from the GetSysColor table. SystemPalette and MenuPalette differ in
 * the background and text indices they hand to PaletteOf, which fills the remaining roles alike
 * for both. The colours are read anew on each call.
 */
#include "platform/user/painting/system_palette.h"

#include <windows.h>

#include <QPalette>

namespace user {
namespace {

// GetSysColor keeps red in the low byte, so 0x800000 comes out as QColor(0, 0, 128).
QColor SysColor(int index)
{
    DWORD c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Halfway between two colours.
QColor Between(const QColor& a, const QColor& b)
{
    // Integer division drops the half: between 192 and 255 lies 223.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// Every role of every group from the given background and text, the
// button's colours and the selection's.
QPalette PaletteOf(int background, int text)
{
    QPalette palette;
    QColor face = SysColor(COLOR_BTNFACE), light = SysColor(COLOR_BTNHIGHLIGHT), shadow = SysColor(COLOR_BTNSHADOW);
    // A role left unset would keep the value a default QPalette starts with, which can come from
    // the desktop theme. A new role therefore has to be set here, for all three groups.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        bool disabled = group == QPalette::Disabled;
        QColor ink = disabled ? SysColor(COLOR_GRAYTEXT) : SysColor(text);
        palette.setColor(group, QPalette::Window, SysColor(background));
        palette.setColor(group, QPalette::WindowText, ink);
        palette.setColor(group, QPalette::Base, SysColor(background));
        palette.setColor(group, QPalette::AlternateBase, SysColor(background));
        palette.setColor(group, QPalette::Text, ink);
        palette.setColor(group, QPalette::PlaceholderText, SysColor(COLOR_GRAYTEXT));
        palette.setColor(group, QPalette::ToolTipBase, SysColor(COLOR_WINDOW));
        palette.setColor(group, QPalette::ToolTipText, SysColor(COLOR_WINDOWTEXT));
        palette.setColor(group, QPalette::Button, face);
        // Buttons have a text colour of their own, so ink, which follows the caller's text index,
        // is not used here.
        palette.setColor(group, QPalette::ButtonText, disabled ? SysColor(COLOR_GRAYTEXT) : SysColor(COLOR_BTNTEXT));
        palette.setColor(group, QPalette::Light, light);
        palette.setColor(group, QPalette::Midlight, Between(face, light));
        // Mid and Dark share the one shadow colour.
        palette.setColor(group, QPalette::Mid, shadow);
        palette.setColor(group, QPalette::Dark, shadow);
        palette.setColor(group, QPalette::Shadow, SysColor(COLOR_WINDOWFRAME));
        palette.setColor(group, QPalette::Highlight, SysColor(COLOR_HIGHLIGHT));
        palette.setColor(group, QPalette::HighlightedText, SysColor(COLOR_HIGHLIGHTTEXT));
        palette.setColor(group, QPalette::BrightText, SysColor(COLOR_HIGHLIGHTTEXT));
        palette.setColor(group, QPalette::Link, SysColor(COLOR_HIGHLIGHT));
        palette.setColor(group, QPalette::LinkVisited, SysColor(COLOR_HIGHLIGHT));
    }
    return palette;
}

} // namespace

QPalette SystemPalette()
{
    return PaletteOf(COLOR_WINDOW, COLOR_WINDOWTEXT);
}

QPalette MenuPalette()
{
    // With the present table both pairs are black on white, so this equals SystemPalette until one
    // of the entries changes.
    return PaletteOf(COLOR_MENU, COLOR_MENUTEXT);
}

} // namespace user
