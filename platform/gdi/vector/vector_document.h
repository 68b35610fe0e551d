// A cairo document surface (PDF) whose bytes collect in memory until
// the document is finished, so that nothing reaches a file or a spooler for a
// document that is abandoned.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace gdi {

class VectorDocument {
public:
    enum class Format { Pdf };

    // A document whose pages are width x height in the surface's units
    // (points for PDF). nullptr when cairo refuses or cannot be loaded.
    static std::unique_ptr<VectorDocument> create(Format format, double width, double height);

    ~VectorDocument();
    VectorDocument(const VectorDocument&) = delete;
    VectorDocument& operator=(const VectorDocument&) = delete;

    Format format() const { return format_; }
    cairo_surface_t* surface() const { return surface_; }
    double width() const { return width_; }
    double height() const { return height_; }

    // The document's title (PDF metadata).
    void setTitle(const std::string& title);
    // Ends the current page; drawing goes on on a new one.
    void endPage();
    // Writes out the document; false when cairo reported an error.
    bool finish();
    bool finished() const { return finished_; }
    // The complete file once finished.
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    VectorDocument(Format format, double width, double height) : format_(format), width_(width), height_(height) {}
    static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length);

    Format format_;
    double width_;
    double height_;
    cairo_surface_t* surface_ = nullptr;
    bool finished_ = false;
    std::vector<unsigned char> bytes_;
};

} // namespace gdi
