// A printer DC that prints into a PDF file, beside the Windows API (the
// program gets its printer DCs from CreateDC).
#pragma once

#include <plotvue_platform/paper_size.h>

#include <windows.h>

namespace gdi {

// A printer DC whose job is written as a PDF file at the path when it ends
// (ENDDOC), on paper of the given size; 0 when the file's folder cannot be
// written. The same DC as CreateDC with the port "FILE:<path>" gives, on
// any paper.
HDC CreatePdfFileDC(const char* path, PaperSize paper = PaperSize::a4());

} // namespace gdi
