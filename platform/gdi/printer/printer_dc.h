// What the platform's tests ask of printer DCs beyond the Windows API (the
// program gets its printer DCs from CreateDC), in the test build
// (PLOTVUE_TEST_SEAMS) only; the PDF file DC itself is public.
#pragma once

#include <plotvue_platform/pdf_file_dc.h>

#include <windows.h>

#include <string>

namespace gdi {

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
