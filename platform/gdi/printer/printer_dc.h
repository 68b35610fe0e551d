// Printer DCs for the platform's own tools and tests (not Windows API; the
// program gets its printer DCs from CreateDC).
#pragma once

#include "platform/gdi/printer/paper_size.h"

#include <windows.h>

#include <string>

namespace gdi {

// A printer DC whose job is written as a PDF file at the path when it ends
// (ENDDOC), on paper of the given size; 0 when the file's folder cannot be
// written. The same DC as CreateDC with the port "FILE:<path>" gives, on
// any paper.
HDC CreatePdfFileDC(const char* path, PaperSize paper = PaperSize::a4());

// The CUPS job id of the last job that the printer DC sent to CUPS, 0 for
// none (or for another kind of DC).
int LastPrintJobId(HDC hdc);

// Why the last failed escape of the printer DC failed, in words ("Is a
// directory", "not a regular file"); empty when none failed.
std::string LastPrintFailure(HDC hdc);

// For tests of the programs that print: every CreateDC call reports its
// arguments here (a NULL one as nullptr) before the DC is made, together
// with the context given with the observer. nullptr ends the reports.
using CreateDCObserver = void (*)(LPCSTR driver, LPCSTR device, LPCSTR port, void* context);
void SetCreateDCObserver(CreateDCObserver observer, void* context);

} // namespace gdi
