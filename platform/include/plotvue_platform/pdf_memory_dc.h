// A printer DC whose job becomes the bytes of a PDF document in memory,
// beside the Windows API: the page the Print command prints, for a program
// that writes it out itself.
#pragma once

#include <plotvue_platform/paper_size.h>

#include <windows.h>

#include <vector>

namespace gdi {

// A printer DC (the same as a FILE: port's, on paper of the given size)
// whose job, when it ends (ENDDOC), is handed over into `pdf`, replacing
// what it held; `pdf` must outlive the DC. A job never ended leaves it as
// it was.
HDC CreatePdfMemoryDC(std::vector<unsigned char>& pdf, PaperSize paper = PaperSize::a4());

} // namespace gdi
