#include "platform/gdi/image/area_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi::image {

namespace {

uint32_t Channel(uint32_t pixel, int channel)
{
    return (pixel >> (16 - 8 * channel)) & 0xFF;
}

// The weights of AreaResampler's coverages as floating point (coverage /
// the new pixel's length), for the means that lie near halfway.
class AxisWeights {
public:
    AxisWeights(int from, int to) : first_(static_cast<std::size_t>(to)), begin_(static_cast<std::size_t>(to) + 1)
    {
        const int64_t span = from;
        for (int d = 0; d < to; ++d) {
            int64_t start = int64_t(d) * from, end = start + span;
            int firstOld = static_cast<int>(start / to);
            int lastOld = static_cast<int>((end - 1) / to);
            first_[static_cast<std::size_t>(d)] = firstOld;
            begin_[static_cast<std::size_t>(d)] = weights_.size();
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

// A mean near halfway in a whole picture, summed in floating point as the
// weights give it: across each old row, then down, rounded to the nearest.
template <class Pixel>
uint32_t FloatingMean(const Pixel& pixel, const AxisWeights& across, const AxisWeights& down, int x, int y, int channel)
{
    double sum = 0;
    for (std::size_t j = 0; j < down.count(y); ++j) {
        const double wy = down.weight(y, j);
        const int row = down.first(y) + static_cast<int>(j);
        double r = 0;
        for (std::size_t i = 0; i < across.count(x); ++i)
            r += across.weight(x, i) * Channel(pixel(across.first(x) + static_cast<int>(i), row), channel);
        sum += wy * r;
    }
    return static_cast<uint32_t>(std::clamp(std::lround(sum), 0L, 255L));
}

// An old row of 32-bit pixels.
struct PixelRow {
    const uint32_t* row;
    int width;
    uint32_t colour(int x) const { return row[x]; }
    template <class Visit>
    void forEachOther(uint32_t background, Visit visit) const
    {
        for (int x = 0; x < width; ++x)
            if (row[x] != background)
                visit(x);
    }
};

// An old row of palette indices.
struct IndexRow {
    const uint8_t* row;
    const uint32_t* palette;
    std::size_t entries;
    int width;
    uint32_t colour(int x) const { return palette[row[x]]; }
    // Sixteen bytes at a time (eight without SSE2): a drawing's rows are
    // mostly background.
    template <class Visit>
    void forEachOther(uint32_t background, Visit visit) const
    {
        int entry = -1;
        for (std::size_t e = 0; e < entries && entry < 0; ++e)
            if (palette[e] == background)
                entry = static_cast<int>(e);
        int x = 0;
        if (entry >= 0) {
#if defined(__SSE2__)
            const __m128i all = _mm_set1_epi8(static_cast<char>(entry));
            for (; x + 16 <= width; x += 16) {
                const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, all))) & 0xFFFFu;
                for (; others != 0; others &= others - 1)
                    visit(x + __builtin_ctz(others));
            }
#else
            const uint64_t all = 0x0101010101010101ull * static_cast<uint64_t>(entry);
            for (; x + 8 <= width; x += 8) {
                uint64_t eight;
                std::memcpy(&eight, row + x, 8);
                if (eight == all)
                    continue;
                for (int k = 0; k < 8; ++k)
                    if (row[x + k] != entry)
                        visit(x + k);
            }
#endif
        }
        for (; x < width; ++x)
            if (row[x] != entry)
                visit(x);
    }
};

} // namespace

AreaResampler::Axis::Axis(int from, int to)
    : from(from), to(to), first(static_cast<std::size_t>(to)), begin(static_cast<std::size_t>(to) + 1)
{
    for (int d = 0; d < to; ++d) {
        int64_t start = int64_t(d) * from, end = start + from;
        int firstOld = static_cast<int>(start / to);
        int lastOld = static_cast<int>((end - 1) / to);
        first[static_cast<std::size_t>(d)] = firstOld;
        begin[static_cast<std::size_t>(d)] = cover.size();
        for (int i = firstOld; i <= lastOld; ++i)
            cover.push_back(
                static_cast<uint32_t>(std::min(end, int64_t(i + 1) * to) - std::max(start, int64_t(i) * to)));
    }
    begin[static_cast<std::size_t>(to)] = cover.size();
    firstOver.resize(static_cast<std::size_t>(from));
    lastOver.resize(static_cast<std::size_t>(from));
    for (int i = 0; i < from; ++i) {
        firstOver[static_cast<std::size_t>(i)] = static_cast<int>(int64_t(i) * to / from);
        lastOver[static_cast<std::size_t>(i)] = static_cast<int>(((int64_t(i) + 1) * to - 1) / from);
    }
}

AreaResampler::AreaResampler(int fromWidth, int fromHeight, int toWidth, int toHeight, Tie tie)
    : fromWidth_(fromWidth), fromHeight_(fromHeight), toWidth_(toWidth), toHeight_(toHeight),
      across_(fromWidth, toWidth), tie_(std::move(tie)), result_(0, 0), sums_(static_cast<std::size_t>(toWidth) * 3),
      isMarked_(static_cast<std::size_t>(toWidth), 0), totals_(static_cast<std::size_t>(toWidth) * 3),
      summedDown_(static_cast<std::size_t>(toWidth), 0.0)
{
}

void AreaResampler::keepRows(std::size_t maxKeptPixels)
{
    maxKept_ = maxKeptPixels;
}

uint32_t AreaResampler::keptMean(int x, int y, int channel) const
{
    // Weights of the axes: made again for each (rare) mean near halfway.
    const AxisWeights across(fromWidth_, toWidth_), down(fromHeight_, toHeight_);
    auto pixel = [&](int column, int row) {
        return kept_[static_cast<std::size_t>(row - keptFirst_)][static_cast<std::size_t>(column)];
    };
    return FloatingMean(pixel, across, down, x, y, channel);
}

// Sums the row across (unless it is the one before again) under the new
// pixels that cover anything but the background, then gives its coverage
// down to each new row it lies under; a new row is finished with its last
// old row.
template <class Pixel>
void AreaResampler::addRowOf(const Pixel& pixel, bool same)
{
    if (nextRow_ >= fromHeight_)
        return;
    const int sy = nextRow_++;
    if (sy == 0) {
        background_ = pixel.colour(0);
        // Indexed, all background until a pixel is set: most of a reduced
        // drawing is, and its few colours go to the PNG encoder as a palette.
        result_ = RasterSurface(toWidth_, toHeight_, background_, RasterSurface::Form::Indexed);
        for (int c = 0; c < 3; ++c)
            backgroundSum_[c] = static_cast<double>(Channel(background_, c) * static_cast<uint32_t>(fromWidth_));
    }
    if (!same) {
        flush();
        columns_.clear();
        // Each new pixel over anything else starts as background, and each
        // old pixel that is not background adds what it differs by, times
        // its coverage.
        const int* firstOver = across_.firstOver.data();
        const int* lastOver = across_.lastOver.data();
        const int64_t from = fromWidth_, to = toWidth_;
        const int backgroundLevel[3] = {static_cast<int>(Channel(background_, 0)),
                                        static_cast<int>(Channel(background_, 1)),
                                        static_cast<int>(Channel(background_, 2))};
        pixel.forEachOther(background_, [&](int i) {
            const uint32_t colour = pixel.colour(i);
            const double differs[3] = {static_cast<double>(static_cast<int>(Channel(colour, 0)) - backgroundLevel[0]),
                                       static_cast<double>(static_cast<int>(Channel(colour, 1)) - backgroundLevel[1]),
                                       static_cast<double>(static_cast<int>(Channel(colour, 2)) - backgroundLevel[2])};
            const int64_t oldStart = int64_t(i) * to, oldEnd = oldStart + to;
            for (int x = firstOver[i]; x <= lastOver[i]; ++x) {
                if (columns_.empty() || columns_.back() < x) {
                    columns_.push_back(x);
                    double* sum = &sums_[(columns_.size() - 1) * 3];
                    sum[0] = backgroundSum_[0];
                    sum[1] = backgroundSum_[1];
                    sum[2] = backgroundSum_[2];
                }
                const int64_t newStart = int64_t(x) * from;
                const double cover =
                    static_cast<double>(std::min(newStart + from, oldEnd) - std::max(newStart, oldStart));
                double* sum = &sums_[(columns_.size() - 1) * 3];
                sum[0] += cover * differs[0];
                sum[1] += cover * differs[1];
                sum[2] += cover * differs[2];
            }
        });
    }
    const int64_t start = int64_t(sy) * toHeight_, end = start + toHeight_;
    const int first = static_cast<int>(start / fromHeight_), last = static_cast<int>((end - 1) / fromHeight_);
    if (maxKept_ > 0) {
        // The rows under the first new row this one lies under, and this.
        const int needed = static_cast<int>(int64_t(first) * fromHeight_ / toHeight_);
        while (!kept_.empty() && keptFirst_ < needed) {
            kept_.erase(kept_.begin());
            ++keptFirst_;
        }
        if (kept_.empty())
            keptFirst_ = sy;
        std::vector<uint32_t> row(static_cast<std::size_t>(fromWidth_));
        for (int x = 0; x < fromWidth_; ++x)
            row[static_cast<std::size_t>(x)] = pixel.colour(x);
        kept_.push_back(std::move(row));
        if ((kept_.size() * static_cast<std::size_t>(fromWidth_)) > maxKept_) {
            maxKept_ = 0; // too many: exact rounding from here on
            kept_.clear();
        }
    }
    for (int dy = first; dy <= last; ++dy) {
        const int64_t dStart = int64_t(dy) * fromHeight_, dEnd = dStart + fromHeight_;
        if (dy != open_) {
            open_ = dy;
            rowDown_ = 0;
            pending_ = 0;
        }
        pending_ += static_cast<uint64_t>(std::min(dEnd, end) - std::max(dStart, start));
        if (dEnd <= end)
            finishRow(dy);
    }
}

void AreaResampler::addRow(const uint32_t* pixels)
{
    const std::size_t width = static_cast<std::size_t>(fromWidth_);
    bool same = !lastPixels_.empty() && std::memcmp(lastPixels_.data(), pixels, width * 4) == 0;
    if (!same) {
        lastPixels_.assign(pixels, pixels + width);
        lastIndices_.clear();
    }
    addRowOf(PixelRow{pixels, fromWidth_}, same);
}

void AreaResampler::addRow(const uint8_t* indices, const std::vector<uint32_t>& palette)
{
    const std::size_t width = static_cast<std::size_t>(fromWidth_);
    bool same =
        !lastIndices_.empty() && lastPalette_ == palette && std::memcmp(lastIndices_.data(), indices, width) == 0;
    if (!same) {
        lastIndices_.assign(indices, indices + width);
        lastPalette_ = palette;
        lastPixels_.clear();
    }
    addRowOf(IndexRow{indices, palette.data(), palette.size(), fromWidth_}, same);
}

// The coverage down of the last different row goes into the open row: to
// the new pixels it covers with anything but the background, each first
// given the background rows it has missed since it was last summed.
void AreaResampler::flush()
{
    if (pending_ == 0 || open_ < 0)
        return;
    const double weight = static_cast<double>(pending_);
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        const std::size_t x = static_cast<std::size_t>(columns_[k]);
        double* total = &totals_[x * 3];
        const double missed = isMarked_[x] ? rowDown_ - summedDown_[x] : rowDown_;
        if (!isMarked_[x]) {
            isMarked_[x] = 1;
            marked_.push_back(static_cast<int>(x));
            total[0] = total[1] = total[2] = 0;
        }
        for (int c = 0; c < 3; ++c)
            total[c] += missed * backgroundSum_[c] + weight * sums_[k * 3 + static_cast<std::size_t>(c)];
        summedDown_[x] = rowDown_ + weight;
    }
    rowDown_ += weight;
    pending_ = 0;
}

// Each channel's exact mean, total / (old width * old height), rounded to
// the nearest level. Floating point sums the weights with an error below
// 1e-8 of a level (at most 32768 old pixels each way), and the quotient here
// is within 1e-13 of the mean: a quotient farther than 1.5e-8 from halfway
// rounds as the mean and as floating point's sum. Nearer, the mean is
// rounded exactly, half up, or for one within 1e-8 of halfway as the tie
// function says. A new pixel that covers only background is background.
void AreaResampler::finishRow(int y)
{
    flush();
    open_ = -1;
    const uint64_t whole = static_cast<uint64_t>(fromWidth_) * static_cast<uint64_t>(fromHeight_);
    const double reciprocal = 1.0 / static_cast<double>(whole);
    const double nearHalf = 2e-8 * static_cast<double>(whole);
    constexpr double kNear = 1.5e-8;
    for (int column : marked_) {
        const std::size_t x = static_cast<std::size_t>(column);
        isMarked_[x] = 0;
        const double missed = rowDown_ - summedDown_[x];
        const double* totals = &totals_[x * 3];
        bool nearHalfway = false;
        auto level = [&](int c) {
            const double total = totals[c] + missed * backgroundSum_[c];
            const double shifted = total * reciprocal + 0.5;
            uint32_t rounded = static_cast<uint32_t>(shifted);
            const double past = shifted - static_cast<double>(rounded);
            if (past < kNear || past > 1.0 - kNear) {
                nearHalfway = true;
                const uint64_t exact = static_cast<uint64_t>(total);
                const uint64_t below = exact / whole;
                const uint64_t twice = 2 * (exact - below * whole);
                const bool tie = std::fabs(static_cast<double>(twice) - static_cast<double>(whole)) < nearHalf;
                if (tie && tie_)
                    rounded = tie_(column, y, c);
                else if (tie && maxKept_ > 0)
                    rounded = keptMean(column, y, c);
                else
                    rounded = static_cast<uint32_t>(below + (twice >= whole ? 1 : 0));
            }
            return std::min(rounded, 255u);
        };
        // Three equal sums round alike, but for a mean near halfway, which
        // floating point may round by the old pixels' own channels.
        const uint32_t red = level(0);
        uint32_t pixel;
        if (!nearHalfway && totals[0] == totals[1] && totals[1] == totals[2] &&
            backgroundSum_[0] == backgroundSum_[1] && backgroundSum_[1] == backgroundSum_[2])
            pixel = 0xFF000000u | red << 16 | red << 8 | red;
        else
            pixel = 0xFF000000u | red << 16 | level(1) << 8 | level(2);
        if (pixel != (0xFF000000u | background_))
            result_.setPixel(column, y, pixel);
    }
    marked_.clear();
    rowDown_ = 0;
}

RasterSurface ResampleByArea(const RasterSurface& source, int width, int height)
{
    if (width <= 0 || height <= 0 || source.width() <= 0 || source.height() <= 0)
        return RasterSurface(0, 0);
    std::optional<AxisWeights> across, down;
    AreaResampler resampler(source.width(), source.height(), width, height, [&](int x, int y, int channel) {
        if (!across) {
            across.emplace(source.width(), width);
            down.emplace(source.height(), height);
        }
        const std::size_t width = static_cast<std::size_t>(source.width());
        auto pixel = [&](int column, int row) {
            const std::size_t at = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
            return source.indexed() ? source.palette()[source.indices()[at]] : source.data()[at];
        };
        return FloatingMean(pixel, *across, *down, x, y, channel);
    });
    const std::size_t rowLength = static_cast<std::size_t>(source.width());
    for (int y = 0; y < source.height(); ++y) {
        if (source.indexed())
            resampler.addRow(source.indices() + static_cast<std::size_t>(y) * rowLength, source.palette());
        else
            resampler.addRow(source.data() + static_cast<std::size_t>(y) * rowLength);
    }
    return std::move(resampler.result());
}

} // namespace gdi::image
