/*
 * Gives a printer DC its page size and resolution from a print job, and turns the program's
 * printer escapes into calls on that job, whose results go back unchanged. The drawing between
 * those calls is left to the base class.
 */
#include "platform/gdi/printer/printer_driver.h"

#include "platform/gdi/core/objects/stock_objects.h"
#include "platform/kernel/window_text.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace gdi {

namespace {

// Answers QUERYESCSUPPORT; an escape added to the switch in escape() has to be added here too.
bool Supported(int escape)
{
    switch (escape) {
    case NEWFRAME:
    case ABORTDOC:
    case QUERYESCSUPPORT:
    case STARTDOC:
    case ENDDOC:
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: return true;
    default: return false;
    }
}

} // namespace

// The base is initialised before job_, so the page size is read from the parameter, which must not
// be null and is moved from only afterwards.
PrinterDriver::PrinterDriver(std::unique_ptr<PrinterJob> job)
    : PdfDrawingDriver({DT_RASPRINTER, job->pageWidth(), job->pageHeight(), PrinterJob::kDpi},
                       PrinterJob::kPointsPerDot),
      job_(std::move(job))
{
}

int PrinterDriver::deviceFontHeight(int nominalHeight)
{
    // The default font size in dots, at 72 points to the inch; a nominal height of
    // kSystemFontHeight maps to exactly this, rounded, and others in proportion.
    double dots = static_cast<double>(kDefaultFontPoints) * PrinterJob::kDpi / 72.0;
    return static_cast<int>(std::lround(nominalHeight * dots / kSystemFontHeight));
}

int PrinterDriver::escape(DeviceContext&, int16_t escape, int16_t count, LPCSTR in, LPVOID out)
{
    int result = 0;
    switch (escape) {
    case QUERYESCSUPPORT: {
        if (!in)
            return 0;
        // Copied bytewise, as the caller's pointer need not be aligned for an int16_t.
        int16_t asked;
        std::memcpy(&asked, in, sizeof asked);
        return Supported(asked) ? 1 : 0;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        if (!out)
            return SP_ERROR;
        POINT point{0, 0};
        // For GETPRINTINGOFFSET the point stays 0,0: the device's origin is the corner of the
        // page.
        if (escape == GETPHYSPAGESIZE)
            point = {static_cast<int16_t>(job_->pageWidth()), static_cast<int16_t>(job_->pageHeight())};
        std::memcpy(out, &point, sizeof point);
        return 1;
    }
    case STARTDOC: {
        std::size_t length = 0;
        // A count of zero or less means that the title runs to its NUL.
        if (in)
            length = count > 0 ? static_cast<std::size_t>(count) : std::strlen(in);
        // The title ends at a NUL within the count, as a C string would.
        if (in)
            length = strnlen(in, length);
        // The title is the program's own string, in ANSI (UTF-8); the job
        // gets it well-formed.
        result = job_->startDoc(in ? kernel::window_text::WellFormed(std::string_view(in, length)) : std::string());
        break;
    }
    case NEWFRAME: result = job_->newFrame(); break;
    case ENDDOC: result = job_->endDoc(); break;
    case ABORTDOC: result = job_->abortDoc(); break;
    default: return 0;
    }
    return result;
}

} // namespace gdi
