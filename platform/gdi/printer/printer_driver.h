// The driver of a printer DC: the vector driver drawing at the printer's
// resolution onto the pages of a PrinterJob, and the printer escapes.
#pragma once

#include "platform/gdi/printer/printer_job.h"
#include "platform/gdi/vector/vector_driver.h"

#include <memory>

namespace gdi {

class PrinterDriver final : public VectorDriver {
public:
    // The system font's 16 pixels become 10 points at the printer's
    // resolution (42 dots at 300 dpi).
    static constexpr int kDefaultFontPoints = 10;

    explicit PrinterDriver(std::unique_ptr<PrinterJob> job);
    ~PrinterDriver() override;

    int escape(DeviceContext& dc, int16_t escape, int16_t count, LPCSTR in, LPVOID out) override;
    int deviceFontHeight(int nominalHeight) override;

    const PrinterJob& job() const { return *job_; }

private:
    void attachSurface();

    std::unique_ptr<PrinterJob> job_;
    cairo_surface_t* attached_ = nullptr;
};

} // namespace gdi
