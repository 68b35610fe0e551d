/*
 * Lets a drawing made through an ordinary DC handle end up as document bytes in memory.
 * CreateSvgDC builds document, driver and DC in that order, and FinishSvgDC finds the driver again
 * from the handle and copies the bytes out.
 */
#include "platform/gdi/vector/svg_dc.h"

#include "platform/gdi/core/dc_table.h"
#include "platform/gdi/core/device_context.h"
#include "platform/gdi/vector/vector_document.h"
#include "platform/gdi/vector/vector_driver.h"

#include <memory>

namespace gdi {

namespace {

constexpr int kScreenDpi = 96;

class SvgDriver final : public VectorDriver {
public:
    SvgDriver(int width, int height, std::unique_ptr<VectorDocument> document)
        : VectorDriver({width, height, kScreenDpi, DT_RASDISPLAY}), document_(std::move(document))
    {
        setSurface(document_->surface(), 1.0);
    }
    ~SvgDriver() override { setSurface(nullptr, 1.0); }

    bool finish(std::vector<unsigned char>& svg)
    {
        // The context must go before the document is finished; from here on the drawing calls find
        // none and fail.
        setSurface(nullptr, 1.0);
        if (!document_->finish())
            return false;
        svg = document_->bytes();
        return true;
    }

private:
    std::unique_ptr<VectorDocument> document_;
};

} // namespace

HDC CreateSvgDC(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    auto document = VectorDocument::create(VectorDocument::Format::Svg, width, height);
    if (!document)
        return 0;
    return CreateDriverDC(std::make_unique<SvgDriver>(width, height, std::move(document)));
}

bool FinishSvgDC(HDC hdc, std::vector<unsigned char>& svg)
{
    DeviceContext* dc = FindDC(hdc);
    // The cast tells this driver from those of other DCs: no DC, or another kind of driver, gives
    // false and leaves svg untouched.
    auto* driver = dc ? dynamic_cast<SvgDriver*>(&dc->driver()) : nullptr;
    return driver && driver->finish(svg);
}

} // namespace gdi
