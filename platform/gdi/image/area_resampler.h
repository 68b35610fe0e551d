// A picture brought to another size by area averaging: every new pixel is
// the mean of the old pixels under it, each weighted by how much of it the
// new pixel covers (a box filter over the exact coverage, across and down).
// A reduced one-pixel line stays visible as grey instead of falling between
// the samples; an enlarged picture keeps its pixels as blocks, blended only
// where a new pixel straddles two old ones.
#pragma once

#include "platform/gdi/raster/raster_surface.h"

namespace gdi::image {

// The source at width x height; an empty surface for a size that is not
// positive or an empty source.
RasterSurface ResampleByArea(const RasterSurface& source, int width, int height);

} // namespace gdi::image
