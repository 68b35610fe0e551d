// What GetDeviceCaps answers for a picture drawn with a screen's geometry:
// a true-colour raster display of the picture's size in pixels, at 96
// pixels to the inch.
#pragma once

#include <plotvue_platform/screen_picture.h>

#include <windows.h>

namespace gdi {

inline int ScreenPictureCaps(int index, int width, int height)
{
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return width;
    case VERTRES: return height;
    case HORZSIZE: return static_cast<int>(width * 254L / (kScreenPictureDpi * 10L));
    case VERTSIZE: return static_cast<int>(height * 254L / (kScreenPictureDpi * 10L));
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenPictureDpi;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    default: return 0;
    }
}

} // namespace gdi
