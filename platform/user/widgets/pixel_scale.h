// GDI pixels on the screen. On a HiDPI screen a GDI pixel covers a whole
// number of device pixels (2 at a device pixel ratio of 2 or 2.5, 1 at 1.5),
// so the drawing is scaled without smoothing and stays crisp.
#pragma once

class QWidget;

namespace user {

// Device pixels per GDI pixel: the whole part of the ratio, at least 1.
int WholeScaleFactor(double devicePixelRatio);

// GDI pixels per Qt logical pixel for a widget's screen.
double GdiPixelsPerLogical(const QWidget* widget);

int LogicalToGdi(const QWidget* widget, int logical);
int GdiToLogical(const QWidget* widget, int gdi);

} // namespace user
