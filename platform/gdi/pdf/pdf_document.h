// A PDF document of one or more pages, held in memory until it is finished
// and then written whole by our own writer: each page's content stream as
// the drawing drivers write it, one subset of the system font for the text
// of every page, the images the pages show, and the document information
// (the producer, a title, and the date of document_date.h).
#pragma once

#include "platform/gdi/pdf/embedded_font.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace gdi::pdf {

// One page: its size, its content, and what the content has set so far, so
// that it is not set again (a page starts from PDF's own defaults).
struct PdfPage {
    double width; // points
    double height;
    std::string content;
    std::size_t start = 0;   // where the drawing begins, after the page's own transform
    std::vector<int> images; // the document's images it shows, numbered from 1
    COLORREF fill = RGB(0, 0, 0);
    COLORREF stroke = RGB(0, 0, 0);
    double lineWidth = -1; // none set yet (the default is a point)
    int dash = PS_SOLID;

    bool blank() const { return content.size() == start; }
};

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Begins a page of that size in points; drawing goes onto it from now
    // on. Its content starts with a transform to points from the top left
    // corner, y downwards.
    PdfPage& addPage(double width, double height);
    // The page drawn on now: nullptr before the first one and once the
    // document is finished.
    PdfPage* page();
    std::size_t pageCount() const { return pages_.size(); }
    // Drops the last page when nothing was drawn on it and it is not the
    // only one (a job ended after its last NEWFRAME).
    void dropBlankLastPage();

    // The font the pages' text is shown in, looked up at its first use;
    // nullptr without the font file.
    EmbeddedFont* font();
    // An image of width x height RGB pixels (three bytes each, rows from the
    // top) for the current page; its number, n, names it /Im<n> there.
    int addImage(int width, int height, std::string rgb);

    // The document information's title, in UTF-8.
    void setTitle(std::string title) { title_ = std::move(title); }

    bool finished() const { return finished_; }
    // The complete file; false when it was already handed over or could not
    // be written. Nothing can be drawn afterwards.
    bool finish(std::vector<unsigned char>& pdf);

private:
    struct Image {
        int width;
        int height;
        std::string rgb;
    };

    std::vector<PdfPage> pages_;
    std::vector<Image> images_;
    std::unique_ptr<EmbeddedFont> font_;
    bool fontLookedUp_ = false;
    std::string title_;
    bool finished_ = false;
};

} // namespace gdi::pdf
