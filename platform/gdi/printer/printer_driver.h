// The driver of a printer DC: GDI's drawing at the printer's resolution
// written into the pages of a PrinterJob's PDF document, the device caps of
// a printer, and the printer escapes.
#pragma once

#include "platform/gdi/pdf/pdf_drawing_driver.h"
#include "platform/gdi/printer/printer_job.h"

#include <memory>

namespace gdi {

class PrinterDriver final : public pdf::PdfDrawingDriver {
public:
    // The system font's 16 pixels become 10 points at the printer's
    // resolution (42 dots at 300 dpi).
    static constexpr int kDefaultFontPoints = 10;

    explicit PrinterDriver(std::unique_ptr<PrinterJob> job);

    int escape(DeviceContext& dc, int16_t escape, int16_t count, LPCSTR in, LPVOID out) override;
    int deviceFontHeight(int nominalHeight) override;

    const PrinterJob& job() const { return *job_; }

protected:
    pdf::PdfDocument* document() override { return job_->document(); }

private:
    std::unique_ptr<PrinterJob> job_;
};

} // namespace gdi
