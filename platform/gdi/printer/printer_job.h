// The document side of a printer DC: a PDF built in memory at the printer's
// resolution, one page for each frame, and where it goes when the job ends:
// a file, a CUPS destination as one job, or the bytes of a caller. Nothing
// leaves the process before ENDDOC, so a job that is never ended (or is
// aborted) is simply discarded.
#pragma once

#include <plotvue_platform/paper_size.h>
#include "platform/gdi/pdf/pdf_document.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

class PrinterJob {
public:
    // Every printer works at this resolution: the output is a PDF document,
    // which the spooler renders at the printer's own resolution.
    static constexpr int kDpi = 300;
    static constexpr int kMaxCoordinate = 32767;

    struct Target {
        enum class Kind { File, Cups, Memory } kind;
        std::string path;                            // for File
        std::string destination;                     // for Cups: the queue's name
        std::vector<unsigned char>* bytes = nullptr; // for Memory: where the document goes
    };

    PrinterJob(Target target, PaperSize paper);

    // In device units, at most what a 16-bit coordinate holds.
    int pageWidth() const { return std::min(paper_.widthAt(kDpi), kMaxCoordinate); }
    int pageHeight() const { return std::min(paper_.heightAt(kDpi), kMaxCoordinate); }
    const Target& target() const { return target_; }

    // The document that drawing goes to, in points; device units are
    // printer dots, so drawing scales by 72 / kDpi.
    pdf::PdfDocument* document() const { return document_.get(); }
    static constexpr double kPointsPerDot = 72.0 / kDpi;

    // The escapes. Each answers as the escape does: positive on success,
    // SP_ERROR (-1) on failure, SP_OUTOFDISK (-4) when a file's disk is
    // full. A file that cannot take the document fails STARTDOC already.
    int startDoc(const std::string& title);
    int newFrame();
    int endDoc();
    int abortDoc();

    const std::string& title() const { return title_; }
    // The CUPS job id of the last document sent, 0 for none.
    int lastJobId() const { return lastJobId_; }
    // Why the last escape that failed did, in words ("Is a directory",
    // "No space left on device"); empty while none has.
    const std::string& failure() const { return failure_; }

private:
    void beginDocument();
    int deliver(const std::vector<unsigned char>& pdf);
    int fail(int result, std::string reason);

    Target target_;
    PaperSize paper_;
    std::unique_ptr<pdf::PdfDocument> document_;
    std::string title_;
    bool started_ = false;
    int lastJobId_ = 0;
    std::string failure_;
};

} // namespace gdi
