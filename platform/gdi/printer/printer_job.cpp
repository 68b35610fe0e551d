#include "platform/gdi/printer/printer_job.h"

#include "platform/gdi/printer/cups_job.h"

#include <cstdio>

namespace gdi {

namespace {

constexpr int kSpError = -1;

} // namespace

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
        return kSpError;
    title_ = title;
    document_->setTitle(title);
    started_ = true;
    return 1;
}

int PrinterJob::newFrame()
{
    if (document_->finished())
        return kSpError;
    document_->endPage();
    return 1;
}

int PrinterJob::endDoc()
{
    if (!started_ || document_->finished())
        return kSpError;
    started_ = false;
    if (!document_->finish())
        return kSpError;
    return deliver(document_->bytes()) ? 1 : kSpError;
}

int PrinterJob::abortDoc()
{
    if (!started_)
        return kSpError;
    started_ = false;
    // What was drawn so far is dropped with the document.
    return beginDocument() ? 1 : kSpError;
}

bool PrinterJob::deliver(const std::vector<unsigned char>& pdf)
{
    if (target_.kind == Target::Kind::Cups) {
        lastJobId_ = SubmitCupsJob(target_.destination, title_.empty() ? "Plotvue" : title_, pdf);
        return lastJobId_ > 0;
    }
    std::FILE* file = std::fopen(target_.path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(pdf.data(), 1, pdf.size(), file) == pdf.size();
    return std::fclose(file) == 0 && written;
}

} // namespace gdi
