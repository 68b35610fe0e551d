#include "picture_writer.h"

#include "output/print_page.h"
#include "render/render.h"
#include "render/zoomed_drawing.h"

#include <plotvue_platform/bitmap_image.h>
#include <plotvue_platform/pdf_file_dc.h>
#include <plotvue_platform/pdf_picture_dc.h>
#include <plotvue_platform/placeable_metafile.h>
#include <plotvue_platform/screen_picture.h>
#include <plotvue_platform/svg_dc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace plotvue_export {

namespace {

// The window's drawing at its zoom, as the viewer paints it (at 100 %, the
// drawing itself).
void ZoomedDrawing(HDC dc)
{
    HFONT font = BeginZoomedDrawing(dc);
    DrawDiagram(dc);
    EndZoomedDrawing(dc, font);
}

// The bitmap of Copy_Bitmap: white, the client size, drawn with the memory
// DC's defaults (or, zoomed, the window's picture on white).
bool BitmapPicture(OutputFormat format, const View &view, ShownSize shown, std::string &out, std::string &error)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, view.width, view.height);
    if (!dc || !bitmap) {
        DeleteDC(dc);
        error = "cannot make a bitmap of " + std::to_string(view.width) + "x" + std::to_string(view.height);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, view.width, view.height, WHITENESS);
    SetWindowOrg(dc, 0, 0);
    ZoomedDrawing(dc);
    SelectObject(dc, old);
    DeleteDC(dc);

    bool encoded =
        gdi::EncodeBitmapImage(bitmap, format == OutputFormat::Png ? gdi::ImageFormat::Png : gdi::ImageFormat::Bmp,
                               shown.width, shown.height, out, error);
    DeleteObject(bitmap);
    return encoded;
}

// The placeable header's units to the inch that show the view at the
// shown size on a 96 dpi screen: a view pixel is one unit, so a picture
// shown at its own size has 96 to the inch. Within what the 16-bit field
// holds; a picture reduced more than that shows a little larger.
uint16_t UnitsPerInch(const View &view, ShownSize shown)
{
    const int64_t larger = std::max(view.width, view.height);
    const int64_t shown_larger = std::max(shown.width, shown.height);
    if (larger <= 0 || shown_larger <= 0)
        return gdi::kScreenPictureDpi;
    int64_t inch = (2 * gdi::kScreenPictureDpi * larger + shown_larger) / (2 * shown_larger);
    return (uint16_t)std::clamp<int64_t>(inch, 1, 65535);
}

// The recording of Copy_Metafile, measured as the window would have been
// (choose_view has measured the text as a memory DC does), in placeable form.
bool MetafilePicture(const View &view, ShownSize shown, std::string &out, std::string &error)
{
    HDC meta = CreateMetaFile(nullptr);
    SetBkMode(meta, TRANSPARENT);
    SetWindowExt(meta, view.width, view.height);
    DrawDiagram(meta);
    HMETAFILE hmf = CloseMetaFile(meta);
    RECT box = {0, 0, view.width, view.height};
    std::vector<uint8_t> bytes = gdi::PlaceableMetaFileBytes(hmf, box, UnitsPerInch(view, shown));
    DeleteMetaFile(hmf);
    if (bytes.empty()) {
        error = "cannot record the metafile";
        return false;
    }
    out.assign(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    return true;
}

// A picture drawn as vectors into a document of the shown size, by the
// platform's creator and finisher of that kind of document; `picture`
// names it in the errors ("an SVG picture").
struct DocumentKind {
    HDC (*create)(int width, int height, int shownWidth, int shownHeight);
    bool (*finish)(HDC dc, std::vector<unsigned char> &bytes);
    const char *article;
    const char *picture;
};

bool DocumentPicture(const DocumentKind &kind, const View &view, ShownSize shown, std::string &out, std::string &error)
{
    HDC dc = kind.create(view.width, view.height, shown.width, shown.height);
    if (!dc) {
        error = std::string("cannot make ") + kind.article + " " + kind.picture;
        return false;
    }
    PatBlt(dc, 0, 0, view.width, view.height, WHITENESS);
    ZoomedDrawing(dc);
    std::vector<unsigned char> bytes;
    bool finished = kind.finish(dc, bytes);
    DeleteDC(dc);
    if (!finished) {
        error = std::string("cannot write the ") + kind.picture;
        return false;
    }
    out.assign(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    return true;
}

bool SvgPicture(const View &view, ShownSize shown, std::string &out, std::string &error)
{
    static const DocumentKind kSvg = {gdi::CreateSvgDC, gdi::FinishSvgDC, "an", "SVG picture"};
    return DocumentPicture(kSvg, view, shown, out, error);
}

// The picture of SvgPicture, drawn as vectors on a page of the shown size.
bool PdfPicture(const View &view, ShownSize shown, std::string &out, std::string &error)
{
    static const DocumentKind kPdf = {gdi::CreatePdfPictureDC, gdi::FinishPdfPictureDC, "a", "PDF picture"};
    return DocumentPicture(kPdf, view, shown, out, error);
}

gdi::PaperSize Paper(Page page)
{
    gdi::PaperSize paper = page.paper == PageSize::Letter ? gdi::PaperSize::letter() : gdi::PaperSize::a4();
    if (page.landscape)
        std::swap(paper.widthMm, paper.heightMm);
    return paper;
}

// The Print command into a PDF file, read back.
bool PdfPage(const View &view, Page page, std::string &out, std::string &error)
{
    char path[] = "/tmp/plotvue-export-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        error = "no temporary file for the PDF page";
        return false;
    }
    close(fd);
    HDC dc = gdi::CreatePdfFileDC(path, Paper(page));
    bool ok = false;
    if (dc) {
        PrintPage(dc, view.width);
        std::ifstream in(path, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ok = !out.empty();
    }
    unlink(path);
    if (!ok)
        error = "cannot print the page into a PDF file";
    return ok;
}

} // namespace

bool write_picture(OutputFormat format, const View &view, const PictureOptions &options, std::string &out,
                   std::string &error)
{
    const ShownSize shown = shown_size(view, options.max_size);
    switch (format) {
    case OutputFormat::Png:
    case OutputFormat::Bmp: return BitmapPicture(format, view, shown, out, error);
    case OutputFormat::Wmf: return MetafilePicture(view, shown, out, error);
    case OutputFormat::Svg: return SvgPicture(view, shown, out, error);
    case OutputFormat::Pdf:
        if (options.page.paper == PageSize::Fitted)
            return PdfPicture(view, shown, out, error);
        return PdfPage(view, options.page, out, error);
    case OutputFormat::Json: break;
    }
    error = "not a picture format";
    return false;
}

} // namespace plotvue_export
