// What GetDeviceCaps answers for a page: a true-colour raster device of the
// page's size in pixels at its resolution. A picture drawn with a screen's
// geometry is a display at 96 pixels to the inch; a printer's page is a
// printer at the printer's resolution.
#pragma once

#include <plotvue_platform/screen_picture.h>

#include <windows.h>

namespace gdi {

struct PageDevice {
    int technology; // DT_RASDISPLAY or DT_RASPRINTER
    int width;      // pixels
    int height;
    int dpi;
};

inline PageDevice ScreenPictureDevice(int width, int height)
{
    return {DT_RASDISPLAY, width, height, kScreenPictureDpi};
}

inline int PageCaps(const PageDevice& device, int index)
{
    switch (index) {
    case TECHNOLOGY: return device.technology;
    case HORZRES: return device.width;
    case VERTRES: return device.height;
    case HORZSIZE: return static_cast<int>(device.width * 254L / (device.dpi * 10L));
    case VERTSIZE: return static_cast<int>(device.height * 254L / (device.dpi * 10L));
    case LOGPIXELSX:
    case LOGPIXELSY: return device.dpi;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    default: return 0;
    }
}

} // namespace gdi
