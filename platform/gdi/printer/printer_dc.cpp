// CreateDC for printers, and the platform's PDF-file and PDF-in-memory
// printer DCs.
//
// CreateDC(driver, device, port, init):
// - a port "FILE:<path>" prints into a PDF file at that path, on A4 (see
//   port_file.h for what may lie there); 0 when the file's folder is
//   missing or may not be written;
// - otherwise the device names a CUPS destination ("name" or
//   "name/instance"), and the job goes to it as a PDF document, on the
//   destination's default paper. A destination that does not exist, or a
//   scheduler that does not answer within a few seconds, gives 0.
// The driver name is accepted and not used (WIN.INI entries of this platform
// write "CUPS" there); the initialisation data is ignored.
#include <windows.h>

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/printer/cups_destination.h"
#include "platform/gdi/printer/printer_dc.h"
#include "platform/gdi/printer/port_file.h"
#include "platform/gdi/printer/printer_driver.h"
#include <plotvue_platform/pdf_memory_dc.h>

#include <strings.h>

#include <string>

namespace {

constexpr char kFilePort[] = "FILE:";

#if PLOTVUE_TEST_SEAMS
gdi::CreateDCObserver createDCObserver = nullptr;
void* createDCObserverContext = nullptr;
#endif

HDC CreatePrinterDC(gdi::PrinterJob::Target target, gdi::PaperSize paper)
{
    auto job = std::make_unique<gdi::PrinterJob>(std::move(target), paper);
    return gdi::CreateDriverDC(std::make_unique<gdi::PrinterDriver>(std::move(job)));
}

} // namespace

namespace gdi {

HDC CreatePdfFileDC(const char* path, PaperSize paper)
{
    if (!path || !*path || PortFile(path).checkFolder())
        return 0;
    return CreatePrinterDC({PrinterJob::Target::Kind::File, path, {}}, paper);
}

HDC CreatePdfMemoryDC(std::vector<unsigned char>& pdf, PaperSize paper)
{
    return CreatePrinterDC({PrinterJob::Target::Kind::Memory, {}, {}, &pdf}, paper);
}

#if PLOTVUE_TEST_SEAMS
void SetCreateDCObserver(CreateDCObserver observer, void* context)
{
    createDCObserver = observer;
    createDCObserverContext = context;
}

namespace {

const PrinterJob* JobOf(HDC hdc)
{
    DeviceContext* dc = FindDC(hdc);
    auto* driver = dc ? dynamic_cast<PrinterDriver*>(&dc->driver()) : nullptr;
    return driver ? &driver->job() : nullptr;
}

} // namespace

int LastPrintJobId(HDC hdc)
{
    const PrinterJob* job = JobOf(hdc);
    return job ? job->lastJobId() : 0;
}

std::string LastPrintFailure(HDC hdc)
{
    const PrinterJob* job = JobOf(hdc);
    return job ? job->failure() : std::string();
}
#endif

} // namespace gdi

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, LPCSTR)
{
#if PLOTVUE_TEST_SEAMS
    if (createDCObserver)
        createDCObserver(driver, device, port, createDCObserverContext);
#else
    (void)driver;
#endif
    if (port && strncasecmp(port, kFilePort, sizeof kFilePort - 1) == 0)
        return gdi::CreatePdfFileDC(port + sizeof kFilePort - 1);
    if (!device || !*device)
        return 0;
    auto connection = kernel::CupsConnection::open();
    if (!connection)
        return 0;
    auto destination = gdi::CupsDestination::find(*connection, device);
    if (!destination)
        return 0;
    return CreatePrinterDC({gdi::PrinterJob::Target::Kind::Cups, {}, destination->name()}, destination->defaultPaper());
}
