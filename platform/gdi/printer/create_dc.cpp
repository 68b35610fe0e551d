// CreateDC for printers, and the platform's PDF-file printer DCs.
//
// CreateDC(driver, device, port, init):
// - a port "FILE:<path>" prints into a PDF file at that path, on A4;
// - otherwise the device names a CUPS destination ("name" or
//   "name/instance"), and the job goes to it as a PDF document, on the
//   destination's default paper. A destination that does not exist, or a
//   scheduler that does not answer within a few seconds, gives 0.
// The driver name is accepted and not used (WIN.INI entries of this platform
// write "CUPS" there); the initialisation data is ignored.
#include <windows.h>

#include "platform/gdi/core/dc_table.h"
#include "platform/gdi/core/device_context.h"
#include "platform/gdi/printer/cups_destination.h"
#include "platform/gdi/printer/printer_dc.h"
#include "platform/gdi/printer/printer_driver.h"

#include <strings.h>
#include <unistd.h>

#include <string>

namespace {

constexpr char kFilePort[] = "FILE:";

gdi::CreateDCObserver createDCObserver = nullptr;
void* createDCObserverContext = nullptr;

bool FolderWritable(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

HDC CreatePrinterDC(gdi::PrinterJob::Target target, gdi::PaperSize paper)
{
    auto job = gdi::PrinterJob::create(std::move(target), paper);
    if (!job)
        return 0;
    return gdi::CreateDriverDC(std::make_unique<gdi::PrinterDriver>(std::move(job)));
}

} // namespace

namespace gdi {

HDC CreatePdfFileDC(const char* path, PaperSize paper)
{
    if (!path || !*path || !FolderWritable(path))
        return 0;
    return CreatePrinterDC({PrinterJob::Target::Kind::File, path, {}}, paper);
}

void SetCreateDCObserver(CreateDCObserver observer, void* context)
{
    createDCObserver = observer;
    createDCObserverContext = context;
}

int LastPrintJobId(HDC hdc)
{
    DeviceContext* dc = FindDC(hdc);
    auto* driver = dc ? dynamic_cast<PrinterDriver*>(&dc->driver()) : nullptr;
    return driver ? driver->job().lastJobId() : 0;
}

} // namespace gdi

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, LPCSTR)
{
    if (createDCObserver)
        createDCObserver(driver, device, port, createDCObserverContext);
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
    return CreatePrinterDC({gdi::PrinterJob::Target::Kind::Cups, {}, destination->name()},
                           destination->defaultPaper());
}
