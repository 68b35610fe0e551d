// GetSysColor and GetSystemMetrics. The colours are the Windows 3.1 default
// scheme, fixed, so that a diagram looks the same on every desktop theme.
#include <windows.h>

#include "platform/user/widgets/pixel_scale.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <array>

namespace {

// Indexed directly by the COLOR_* value, so the order must follow those constants. Each entry has
// blue in the high byte and red in the low one: 0x800000 is blue 128 with no red or green.
constexpr std::array<DWORD, 21> kSystemColors = {
    0xC0C0C0, // COLOR_SCROLLBAR
    0xC0C0C0, // COLOR_BACKGROUND
    0x800000, // COLOR_ACTIVECAPTION (dark blue)
    0xFFFFFF, // COLOR_INACTIVECAPTION
    0xFFFFFF, // COLOR_MENU
    0xFFFFFF, // COLOR_WINDOW
    0x000000, // COLOR_WINDOWFRAME
    0x000000, // COLOR_MENUTEXT
    0x000000, // COLOR_WINDOWTEXT
    0xFFFFFF, // COLOR_CAPTIONTEXT
    0xC0C0C0, // COLOR_ACTIVEBORDER
    0xC0C0C0, // COLOR_INACTIVEBORDER
    0xFFFFFF, // COLOR_APPWORKSPACE
    0x800000, // COLOR_HIGHLIGHT
    0xFFFFFF, // COLOR_HIGHLIGHTTEXT
    0xC0C0C0, // COLOR_BTNFACE
    0x808080, // COLOR_BTNSHADOW
    0x808080, // COLOR_GRAYTEXT
    0x000000, // COLOR_BTNTEXT
    0x000000, // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF, // COLOR_BTNHIGHLIGHT
};

// Style metrics are in Qt's logical pixels and are converted to GDI's. The fallback, used when
// there is no QApplication and hence no style, is returned unconverted.
int StyleMetric(QStyle::PixelMetric metric, int fallback)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return fallback;
    return user::LogicalToGdi(nullptr, QApplication::style()->pixelMetric(metric));
}

// The size of the whole primary screen, or 640 by 480 when there is no screen to ask.
int ScreenSize(bool width)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return width ? 640 : 480;
    QSize size = screen->size();
    return user::LogicalToGdi(nullptr, width ? size.width() : size.height());
}

} // namespace

// An index outside 0 to 20 gives 0, which a caller cannot tell from black.
DWORD GetSysColor(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(kSystemColors.size()))
        return 0;
    return kSystemColors[static_cast<std::size_t>(nIndex)];
}

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return ScreenSize(true);
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN: return ScreenSize(false);
    // Bar widths, arrow sizes and thumb sizes all follow the one extent of the style's scroll bar.
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return StyleMetric(QStyle::PM_ScrollBarExtent, 16);
    case SM_CYCAPTION: return StyleMetric(QStyle::PM_TitleBarHeight, 20);
    // The style's item spacing is added to a fixed 20: a converted spacing of 4 gives 24, and
    // without a style the result is 20.
    case SM_CYMENU: return StyleMetric(QStyle::PM_MenuBarItemSpacing, 0) + 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    }
    // An index not listed above gives 0.
    return 0;
}
