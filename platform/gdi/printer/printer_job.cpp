/*
 * Turns a print job's escapes into a PDF held in memory and sends it off when the job ends. The
 * job is created with an open document, so a drawing surface exists before STARTDOC. startDoc then
 * checks a file target and sets the title, newFrame closes a page, and endDoc finishes the
 * document and hands its bytes to deliver. A finished document is replaced by the next startDoc,
 * while abortDoc replaces a started one at once.
 */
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

std::unique_ptr<PrinterJob> PrinterJob::create(Target target, PaperSize paper)
{
    std::unique_ptr<PrinterJob> job(new PrinterJob(std::move(target), paper));
    if (!job->beginDocument())
        return nullptr;
    return job;
}

bool PrinterJob::beginDocument()
{
    document_ = VectorDocument::create(VectorDocument::Format::Pdf, paper_.widthPoints(), paper_.heightPoints());
    return document_ != nullptr;
}

int PrinterJob::startDoc(const std::string& title)
{
    // A STARTDOC after a finished job begins the next document.
    if (document_->finished() && !beginDocument())
        return fail(SP_ERROR, "out of memory");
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
    document_->endPage();
    return 1;
}

int PrinterJob::endDoc()
{
    if (!started_ || document_->finished())
        return SP_ERROR;
    // Cleared before finishing, so a second ENDDOC fails until another startDoc, even when this
    // document could not be delivered.
    started_ = false;
    if (!document_->finish())
        return fail(SP_ERROR, "the document could not be made");
    return deliver(document_->bytes());
}

int PrinterJob::abortDoc()
{
    if (!started_)
        return SP_ERROR;
    started_ = false;
    // What was drawn so far is dropped with the document.
    return beginDocument() ? 1 : SP_ERROR;
}

int PrinterJob::deliver(const std::vector<unsigned char>& pdf)
{
    if (target_.kind == Target::Kind::Cups) {
        lastJobId_ = SubmitCupsJob(target_.destination, title_.empty() ? "Plotvue" : title_, pdf);
        return lastJobId_ > 0 ? 1 : fail(SP_ERROR, "the print system did not take the job");
    }
    PortFile::Failure failure = PortFile(target_.path).write(pdf);
    if (!failure)
        return 1;
    // Only a lack of space or of quota becomes SP_OUTOFDISK; other write errors stay SP_ERROR.
    bool full = failure.error == ENOSPC || failure.error == EDQUOT;
    return fail(full ? SP_OUTOFDISK : SP_ERROR, failure.reason);
}

} // namespace gdi
