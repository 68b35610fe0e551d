/*
 * Gathers pages, images and a font in memory and turns them into one PDF file in a single call.
 * Drawing code appends operators to the content of the last page, which addPage opened; addImage
 * and font supply what those operators refer to. finish reserves the object numbers first and then
 * writes the objects, so that one can refer to another written later. It also closes the document:
 * from then on page gives nullptr and a second finish gives false.
 */
#include "platform/gdi/pdf/pdf_document.h"

#include "platform/gdi/pdf/document_date.h"
#include "platform/gdi/pdf/pdf_file_writer.h"
#include "platform/gdi/page/page_number.h"
#include "platform/gdi/pdf/pdf_text_string.h"
#include "platform/gdi/pdf/system_true_type_font.h"

namespace gdi::pdf {

PdfDocument::PdfDocument() = default;

EmbeddedFont* PdfDocument::font()
{
    // The font file is read at the first text, so that a document without
    // any asks for no font.
    if (!fontLookedUp_) {
        // Set before the lookup, so that a missing font file is looked for once and later calls
        // return nullptr straight away.
        fontLookedUp_ = true;
        if (const TrueTypeFont* file = SystemTrueTypeFont())
            font_ = std::make_unique<EmbeddedFont>(*file);
    }
    return font_.get();
}

PdfDocument::~PdfDocument() = default;

// The reference points into a vector, so it holds only until the next addPage, which may move the
// pages.
PdfPage& PdfDocument::addPage(double width, double height)
{
    PdfPage& page = pages_.emplace_back();
    page.width = width;
    page.height = height;
    // Points from the top left corner, y downwards.
    page.content = "1 0 0 -1 0 ";
    // A page 792 points high gets "1 0 0 -1 0 792 cm", which takes y = 0 to 792, PDF's top edge,
    // and y = 792 to 0.
    AppendPageNumber(page.content, height, 6, PageRounding::NearestDecimal);
    page.content += " cm\n";
    // blank() compares against this size, so the transform has to be complete before it is taken.
    page.start = page.content.size();
    return page;
}

PdfPage* PdfDocument::page()
{
    return finished_ || pages_.empty() ? nullptr : &pages_.back();
}

void PdfDocument::dropBlankLastPage()
{
    if (!finished_ && pages_.size() > 1 && pages_.back().blank())
        pages_.pop_back();
}

int PdfDocument::addImage(int width, int height, std::string rgb)
{
    images_.push_back({width, height, std::move(rgb)});
    // The size after the push, so the first image is 1; finish subtracts 1 again to index by it.
    int number = static_cast<int>(images_.size());
    if (PdfPage* current = page())
        current->images.push_back(number);
    return number;
}

bool PdfDocument::finish(std::vector<unsigned char>& pdf)
{
    if (finished_)
        return false;
    // Set before any writing, so a failed attempt is final too: the next call returns false at
    // once.
    finished_ = true;

    // The catalog and the page tree, each page followed by its content,
    // the information, the font and the images.
    PdfFileWriter file;
    int catalog = file.reserve(), pages = file.reserve();
    std::vector<int> pageObjects, contents;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pageObjects.push_back(file.reserve());
        contents.push_back(file.reserve());
    }
    int info = file.reserve();
    // 0 stands for no font, which leaves out both the pages' font resource and the font's own
    // objects below.
    int font = font_ && font_->used() ? file.reserve() : 0;
    std::vector<int> images;
    for (std::size_t i = 0; i < images_.size(); ++i)
        images.push_back(file.reserve());

    file.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    std::string kids;
    for (int object : pageObjects)
        kids += (kids.empty() ? "" : " ") + std::to_string(object) + " 0 R";
    file.object(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const PdfPage& page = pages_[i];
        std::string box;
        AppendPageNumber(box, page.width, 4, PageRounding::NearestDecimal);
        box += ' ';
        AppendPageNumber(box, page.height, 4, PageRounding::NearestDecimal);
        std::string resources;
        if (font)
            resources += " /Font << /F1 " + std::to_string(font) + " 0 R >>";
        if (!page.images.empty()) {
            resources += " /XObject <<";
            for (int image : page.images)
                resources += " /Im" + std::to_string(image) + ' ' +
                             std::to_string(images[static_cast<std::size_t>(image - 1)]) + " 0 R";
            resources += " >>";
        }
        file.object(pageObjects[i], "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 " + box +
                                        "] /Resources <<" + resources + " >> /Contents " + std::to_string(contents[i]) +
                                        " 0 R >>");
        if (!file.stream(contents[i], "", page.content))
            return false;
    }

    std::string information = "<< ";
    if (!title_.empty())
        information += "/Title " + PdfTextString(title_) + ' ';
    information += "/Producer (Plotvue) ";
    // The date goes in unescaped because it is only "D:", digits and "Z"; the title can hold other
    // characters and goes through PdfTextString.
    if (const std::string& date = DocumentDate(); !date.empty())
        information += "/CreationDate (" + date + ") /ModDate (" + date + ") ";
    file.object(info, information + ">>");

    if (font && !font_->write(file, font))
        return false;
    for (std::size_t i = 0; i < images_.size(); ++i) {
        const Image& image = images_[i];
        if (!file.stream(images[i],
                         "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
                             std::to_string(image.height) +
                             " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate false",
                         image.rgb))
            return false;
    }
    std::string bytes;
    if (!file.finish(catalog, info, bytes))
        return false;
    // Reached only when the steps before it succeeded; on failure the caller's vector is left as
    // it was.
    pdf.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace gdi::pdf
