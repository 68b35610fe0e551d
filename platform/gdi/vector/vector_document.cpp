/*
 * Owns a cairo surface that writes through append() into bytes_. The bytes are complete only after
 * finish(), which also turns later setTitle() and endPage() calls into no-ops.
 */
#include "platform/gdi/vector/vector_document.h"

#include "platform/gdi/vector/cairo_library.h"

namespace gdi {

std::unique_ptr<VectorDocument> VectorDocument::create(Format format, double width, double height)
{
    // Written as negations so that NaN is refused too.
    if (!(width > 0) || !(height > 0) || !LoadCairo())
        return nullptr;
    // The object comes before its surface because its address is the closure cairo passes to
    // append(); it must stay put as long as the surface lives.
    std::unique_ptr<VectorDocument> document(new VectorDocument(format, width, height));
    document->surface_ = Cairo().cairo_pdf_surface_create_for_stream(append, document.get(), width, height);
    // Cairo reports failure through an error surface, not a null pointer; the destructor releases
    // that one as well.
    if (Cairo().cairo_surface_status(document->surface_) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return document;
}

VectorDocument::~VectorDocument()
{
    if (surface_) {
        // Finished here, while the bytes can still take what cairo writes;
        // a cairo context that outlives this only ever sees a closed surface.
        Cairo().cairo_surface_finish(surface_);
        Cairo().cairo_surface_destroy(surface_);
    }
}

cairo_status_t VectorDocument::append(void* closure, const unsigned char* data, unsigned int length)
{
    auto* document = static_cast<VectorDocument*>(closure);
    document->bytes_.insert(document->bytes_.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void VectorDocument::setTitle(const std::string& title)
{
    if (format_ == Format::Pdf && !finished_)
        Cairo().cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
}

void VectorDocument::endPage()
{
    if (!finished_)
        Cairo().cairo_surface_show_page(surface_);
}

bool VectorDocument::finish()
{
    // A repeated call does not finish the surface again but still reports its status.
    if (!finished_) {
        Cairo().cairo_surface_finish(surface_);
        finished_ = true;
    }
    return Cairo().cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

} // namespace gdi
