// The resolution of a picture drawn with a screen's geometry (the SVG and
// PDF picture DCs, the bounds DC): what its pixels are to the inch.
#pragma once

namespace gdi {

constexpr int kScreenPictureDpi = 96;

} // namespace gdi
