// A picture brought to another size by area averaging: every new pixel is
// the mean of the old pixels under it, each weighted by how much of it the
// new pixel covers (a box filter over the exact coverage, across and down).
// A reduced one-pixel line stays visible as grey instead of falling between
// the samples; an enlarged picture keeps its pixels as blocks, blended only
// where a new pixel straddles two old ones.
//
// The coverages are whole numbers (in units of 1 / new size of an old
// pixel), so each mean is summed exactly in integers and rounded once, half
// up: the value of the weights in floating point, summed across and then
// down, rounded to the nearest, but for a mean that lies within rounding
// error of halfway between two levels. There a whole picture is averaged
// again as floating point would (ResampleByArea: the pixels it has always
// made); a picture that comes in bands keeps the exact mean's rounding.
#pragma once

#include <win16_gdi/raster_surface.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace gdi::image {

// The source at width x height; an empty surface for a size that is not
// positive or an empty source.
RasterSurface ResampleByArea(const RasterSurface& source, int width, int height);

// Area averaging of a picture that comes one old row at a time, top first,
// into a new picture held whole (a thumbnail: small). Each old row is
// looked at once; a row like the one before it costs a comparison.
class AreaResampler {
public:
    // The level of channel (0 red, 1 green, 2 blue) of new pixel (x, y)
    // whose exact mean lies within rounding error of halfway.
    using Tie = std::function<uint32_t(int x, int y, int channel)>;

    AreaResampler(int fromWidth, int fromHeight, int toWidth, int toHeight, Tie tie = {});

    // Without a tie function: the old rows under the open new row are kept
    // (while they hold at most maxKeptPixels), so that a mean near halfway
    // is averaged as ResampleByArea averages it; beyond that it is rounded
    // exactly, half up.
    void keepRows(std::size_t maxKeptPixels);

    // The next old row: fromWidth 32-bit pixels, or indices into a palette.
    void addRow(const uint32_t* pixels);
    void addRow(const uint8_t* indices, const std::vector<uint32_t>& palette);

    // Once every old row was added: the new picture.
    RasterSurface& result() { return result_; }

private:
    // The old pixels under each new pixel along one axis, with their
    // coverages in units of 1 / `to` old pixel (adding up to `from`).
    struct Axis {
        Axis(int from, int to);
        int from, to;
        std::vector<int> first;         // each new pixel's first old one
        std::vector<std::size_t> begin; // where its coverages start in `cover`
        std::vector<uint32_t> cover;
        std::vector<int> firstOver, lastOver; // the first and last new pixel over each old one
    };

    template <class Pixel>
    void addRowOf(const Pixel& pixel, bool same);
    void flush();
    void finishRow(int y);
    uint32_t keptMean(int x, int y, int channel) const;

    int fromWidth_, fromHeight_, toWidth_, toHeight_;
    Axis across_;
    Tie tie_;
    RasterSurface result_;
    int nextRow_ = 0; // the old row to come
    // The background (the first old pixel's colour): a new pixel that only
    // ever covers it is it. Only the new pixels that cover anything else
    // are summed. The sums are whole numbers below 2^53, so exact as
    // doubles.
    uint32_t background_ = 0;
    double backgroundSum_[3] = {}; // a background row summed across under one new pixel
    std::vector<int> columns_;     // the new pixels over anything else in the last different old row
    std::vector<double> sums_;     // their sums across: 3 a new pixel
    // The open new row: the new pixels over anything else so far (marked),
    // their sums down so far, and the coverage down that those sums hold.
    std::vector<int> marked_;
    std::vector<uint8_t> isMarked_;
    std::vector<double> totals_;
    std::vector<double> summedDown_;
    double rowDown_ = 0;   // the coverage down flushed into the open row
    uint64_t pending_ = 0; // coverage down of the last different row not yet flushed
    int open_ = -1;        // the new row being summed, or -1
    // The old rows kept for the means near halfway: keptFirst_ and on.
    std::size_t maxKept_ = 0;
    int keptFirst_ = 0;
    std::vector<std::vector<uint32_t>> kept_;
    // The last old row, to tell a row like it.
    std::vector<uint32_t> lastPixels_;
    std::vector<uint8_t> lastIndices_;
    std::vector<uint32_t> lastPalette_;
};

} // namespace gdi::image
