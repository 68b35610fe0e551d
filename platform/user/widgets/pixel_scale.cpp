/*
 * Converts between Qt's logical pixels and GDI pixels, rounding to the nearest whole one.
 */
#include "platform/user/widgets/pixel_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace user {

int WholeScaleFactor(double devicePixelRatio)
{
    // Negated so that a ratio that is not a number also gives 1.
    if (!(devicePixelRatio >= 1.0))
        return 1;
    return static_cast<int>(std::floor(devicePixelRatio));
}

double GdiPixelsPerLogical(const QWidget* widget)
{
    double ratio = 1.0;
    if (widget)
        ratio = widget->devicePixelRatioF();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        ratio = screen->devicePixelRatio();
    if (!(ratio >= 1.0))
        ratio = 1.0;
    // At 2.5 this is 2.5 / 2 = 1.25, so 100 logical pixels make 125 GDI pixels.
    return ratio / WholeScaleFactor(ratio);
}

int LogicalToGdi(const QWidget* widget, int logical)
{
    return static_cast<int>(std::lround(logical * GdiPixelsPerLogical(widget)));
}

int GdiToLogical(const QWidget* widget, int gdi)
{
    return static_cast<int>(std::lround(gdi / GdiPixelsPerLogical(widget)));
}

} // namespace user
