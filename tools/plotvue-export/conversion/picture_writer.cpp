#include "conversion/picture_writer.h"

#include "output/print_page.h"
#include "render/render.h"
#include "render/zoomed_drawing.h"

#include <plotvue_platform/bitmap_image.h>
#include <plotvue_platform/pdf_memory_dc.h>
#include <plotvue_platform/pdf_picture_dc.h>
#include <plotvue_platform/placeable_metafile.h>
#include <plotvue_platform/screen_picture.h>
#include <plotvue_platform/svg_dc.h>

#include <algorithm>
#include <vector>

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

// A band of the bitmap of Copy_Bitmap: rows top to top + height - 1 of the
// picture, drawn as the whole one is (zoomed as the window is), with the
// band's top at the bitmap's: the window origin moved down by top at 100 %,
// the zoomed mapping's viewport origin moved up by top. 0 when no bitmap of
// that size can be made.
HBITMAP DrawnBand(const View &view, int top, int height)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, view.width, height);
    if (!dc || !bitmap) {
        DeleteDC(dc);
        DeleteObject(bitmap);
        return 0;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, view.width, height, WHITENESS);
    HFONT font = BeginZoomedDrawing(dc);
    if (font || view.zoom != 100) {
        DWORD origin = GetViewportOrg(dc);
        SetViewportOrg(dc, (int16_t)LOWORD(origin), (int16_t)((int16_t)HIWORD(origin) - top));
    } else {
        SetWindowOrg(dc, 0, top);
    }
    DrawDiagram(dc);
    EndZoomedDrawing(dc, font);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// The pixels in a band of about this many at a time.
constexpr long kBandPixels = 4L * 1024 * 1024;

// A picture too large to draw whole, reduced (or enlarged) band by band.
bool BandedPicture(OutputFormat format, const View &view, ShownSize shown, int rows, std::string &out,
                   std::string &error)
{
    gdi::BandedImage image(view.width, view.height, shown.width, shown.height);
    for (int top = 0; top < view.height; top += rows) {
        HBITMAP band = DrawnBand(view, top, std::min(rows, view.height - top));
        if (!band) {
            error = "cannot make a bitmap of " + std::to_string(view.width) + "x" + std::to_string(rows);
            return false;
        }
        image.add(band);
        DeleteObject(band);
    }
    return image.encode(format == OutputFormat::Png ? gdi::ImageFormat::Png : gdi::ImageFormat::Bmp, out, error);
}

// The bitmap of Copy_Bitmap: white, the client size, drawn with the memory
// DC's defaults (or, zoomed, the window's picture on white). A picture too large to draw whole is drawn in bands, and
// reduced (or enlarged) or written band by band.
bool BitmapPicture(OutputFormat format, const View &view, ShownSize shown, int bandRows, std::string &out,
                   std::string &error)
{
    const bool resized = shown.width != view.width || shown.height != view.height;
    const gdi::ImageFormat image = format == OutputFormat::Png ? gdi::ImageFormat::Png : gdi::ImageFormat::Bmp;
    HBITMAP bitmap = bandRows > 0 ? 0 : DrawnBand(view, 0, view.height);
    if (!bitmap) {
        const int rows = bandRows > 0 ? bandRows : gdi::BandRows(view.width, kBandPixels);
        if (resized)
            return BandedPicture(format, view, shown, rows, out, error);
        auto draw = [&](int top, int height) { return DrawnBand(view, top, height); };
        if (gdi::EncodeBandedBitmapImage(image, view.width, view.height, rows, draw, out, error))
            return true;
        if (error == "cannot draw the picture")
            error = "cannot make a bitmap of " + std::to_string(view.width) + "x" + std::to_string(rows);
        return false;
    }
    bool encoded = gdi::EncodeBitmapImage(bitmap, image, shown.width, shown.height, out, error);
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

// The Print command, its job's document kept in memory.
bool PdfPage(const View &view, Page page, std::string &out, std::string &error)
{
    std::vector<unsigned char> bytes;
    HDC dc = gdi::CreatePdfMemoryDC(bytes, Paper(page));
    if (!dc || PrintPage(dc, view.width) < 0 || bytes.empty()) {
        error = "cannot print the page into a PDF document";
        return false;
    }
    out.assign(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    return true;
}

} // namespace

bool write_picture(OutputFormat format, const View &view, const PictureOptions &options, std::string &out,
                   std::string &error)
{
    const ShownSize shown = shown_size(view, options.max_size);
    switch (format) {
    case OutputFormat::Png:
    case OutputFormat::Bmp: return BitmapPicture(format, view, shown, options.band_rows, out, error);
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
