#include "platform/gdi/image/area_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gdi::image {

namespace {

// The old pixels under each new pixel along one axis, with their weights.
// New pixel d spans [d * from / to, (d + 1) * from / to) in old pixels;
// counted in units of 1 / to old pixel, the spans and overlaps are whole
// numbers, so the weights of every new pixel add up to exactly one.
class AxisCoverage {
public:
    AxisCoverage(int from, int to) : first_(static_cast<std::size_t>(to)), begin_(static_cast<std::size_t>(to) + 1)
    {
        const int64_t span = from; // a new pixel's length, in units of 1 / to
        for (int d = 0; d < to; ++d) {
            int64_t start = int64_t(d) * from, end = start + span;
            int firstOld = static_cast<int>(start / to);
            int lastOld = static_cast<int>((end - 1) / to);
            first_[d] = firstOld;
            begin_[d] = weights_.size();
            for (int i = firstOld; i <= lastOld; ++i) {
                int64_t overlap = std::min(end, int64_t(i + 1) * to) - std::max(start, int64_t(i) * to);
                weights_.push_back(static_cast<double>(overlap) / static_cast<double>(span));
            }
        }
        begin_[static_cast<std::size_t>(to)] = weights_.size();
    }

    int first(int d) const { return first_[static_cast<std::size_t>(d)]; }
    std::size_t count(int d) const
    {
        return begin_[static_cast<std::size_t>(d) + 1] - begin_[static_cast<std::size_t>(d)];
    }
    double weight(int d, std::size_t k) const { return weights_[begin_[static_cast<std::size_t>(d)] + k]; }

private:
    std::vector<int> first_;
    std::vector<std::size_t> begin_;
    std::vector<double> weights_;
};

uint32_t Channel(double value)
{
    return static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

RasterSurface ResampleByArea(const RasterSurface& source, int width, int height)
{
    if (width <= 0 || height <= 0 || source.width() <= 0 || source.height() <= 0)
        return RasterSurface(0, 0);
    RasterSurface result(width, height);
    const AxisCoverage across(source.width(), width), down(source.height(), height);
    // One new row at a time: the old rows under it, each averaged across
    // first, added up with their weights down.
    std::vector<double> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        for (std::size_t j = 0; j < down.count(y); ++j) {
            const double wy = down.weight(y, j);
            const uint32_t* old = source.data() + static_cast<std::size_t>(down.first(y) + static_cast<int>(j)) *
                                                      static_cast<std::size_t>(source.width());
            for (int x = 0; x < width; ++x) {
                double r = 0, g = 0, b = 0;
                const uint32_t* under = old + across.first(x);
                for (std::size_t i = 0; i < across.count(x); ++i) {
                    const double w = across.weight(x, i);
                    r += w * ((under[i] >> 16) & 0xFF);
                    g += w * ((under[i] >> 8) & 0xFF);
                    b += w * (under[i] & 0xFF);
                }
                double* out = &row[static_cast<std::size_t>(x) * 3];
                out[0] += wy * r;
                out[1] += wy * g;
                out[2] += wy * b;
            }
        }
        uint32_t* out = result.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const double* c = &row[static_cast<std::size_t>(x) * 3];
            out[x] = 0xFF000000u | Channel(c[0]) << 16 | Channel(c[1]) << 8 | Channel(c[2]);
        }
    }
    return result;
}

} // namespace gdi::image
