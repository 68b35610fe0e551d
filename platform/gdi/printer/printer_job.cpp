#include "platform/gdi/printer/printer_job.h"

#include "platform/gdi/printer/cups_job.h"
#include "platform/gdi/printer/port_file.h"

#include <windows.h>

#include <cerrno>

namespace gdi {

// Stores the reason and hands the code back, so that a failing escape can do both in one return
// statement.
int PrinterJob::fail(int result, std::string reason)
{
    failure_ = std::move(reason);
    return result;
}

PrinterJob::PrinterJob(Target target, PaperSize paper) : target_(std::move(target)), paper_(paper)
{
    beginDocument();
}

void PrinterJob::beginDocument()
{
    document_ = std::make_unique<pdf::PdfDocument>();
    document_->addPage(paper_.widthPoints(), paper_.heightPoints());
}

int PrinterJob::startDoc(const std::string& title)
{
    // A STARTDOC after a finished job begins the next document.
    if (document_->finished())
        beginDocument();
    // A file that cannot take the document fails the job at its start.
    if (target_.kind == Target::Kind::File) {
        if (PortFile::Failure failure = PortFile(target_.path).check())
            return fail(SP_ERROR, failure.reason);
    }
    title_ = title;
    document_->setTitle(title);
    started_ = true;
    return 1;
}

int PrinterJob::newFrame()
{
    if (document_->finished())
        return SP_ERROR;
    document_->addPage(paper_.widthPoints(), paper_.heightPoints());
    return 1;
}

int PrinterJob::endDoc()
{
    if (!started_ || document_->finished())
        return SP_ERROR;
    started_ = false;
    // What was drawn after the last NEWFRAME is a page of its own; nothing
    // is no page.
    document_->dropBlankLastPage();
    std::vector<unsigned char> pdf;
    if (!document_->finish(pdf))
        return fail(SP_ERROR, "the document could not be made");
    return deliver(pdf);
}

int PrinterJob::abortDoc()
{
    if (!started_)
        return SP_ERROR;
    started_ = false;
    // What was drawn so far is dropped with the document.
    beginDocument();
    return 1;
}

int PrinterJob::deliver(const std::vector<unsigned char>& pdf)
{
    switch (target_.kind) {
    case Target::Kind::Cups:
        lastJobId_ = SubmitCupsJob(target_.destination, title_.empty() ? "Plotvue" : title_, pdf);
        return lastJobId_ > 0 ? 1 : fail(SP_ERROR, "the print system did not take the job");
    case Target::Kind::Memory: *target_.bytes = pdf; return 1;
    case Target::Kind::File: break;
    }
    PortFile::Failure failure = PortFile(target_.path).write(pdf);
    if (!failure)
        return 1;
    bool full = failure.error == ENOSPC || failure.error == EDQUOT;
    return fail(full ? SP_OUTOFDISK : SP_ERROR, failure.reason);
}

} // namespace gdi
