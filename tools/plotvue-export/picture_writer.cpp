#include "picture_writer.h"

#include "output/print.h"
#include "render/render.h"

#include "platform/gdi/gdi_host.h"
#include "platform/gdi/image/image_writer.h"
#include "platform/gdi/metafile/placeable_metafile.h"
#include "platform/gdi/printer/printer_dc.h"
#include "platform/gdi/svg/svg_dc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace plotvue_export {

namespace {

// The bitmap of Copy_Bitmap: white, the client size, drawn with the memory
// DC's defaults.
bool BitmapPicture(OutputFormat format, const View &view, std::string &out, std::string &error)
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
    DrawDiagram(dc);
    SelectObject(dc, old);
    DeleteDC(dc);

    // A BMP is written straight into `out`: it is megabytes, a PNG is not.
    std::vector<uint8_t> bytes;
    gdi::image::WriteResult result;
    auto pixels = gdi::BitmapSurface(bitmap);
    if (!pixels)
        result.error = "the bitmap has no pixels";
    else
        result = format == OutputFormat::Png ? gdi::image::EncodePng(*pixels, bytes)
                                             : gdi::image::EncodeBmp(*pixels, out);
    DeleteObject(bitmap);
    if (!result) {
        out.clear();
        error = result.error;
        return false;
    }
    if (format == OutputFormat::Png)
        out.assign(bytes.begin(), bytes.end());
    return true;
}

// The recording of Copy_Metafile, measured as the window would have been
// (choose_view has drawn on a memory DC already), in placeable form.
bool MetafilePicture(const View &view, std::string &out, std::string &error)
{
    HDC meta = CreateMetaFile(nullptr);
    SetBkMode(meta, TRANSPARENT);
    SetWindowExt(meta, view.width, view.height);
    DrawDiagram(meta);
    HMETAFILE hmf = CloseMetaFile(meta);
    RECT box = {0, 0, view.width, view.height};
    std::vector<uint8_t> bytes = gdi::PlaceableMetaFileBytes(hmf, box, 96);
    DeleteMetaFile(hmf);
    if (bytes.empty()) {
        error = "cannot record the metafile";
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool SvgPicture(const View &view, std::string &out, std::string &error)
{
    HDC dc = gdi::CreateSvgDC(view.width, view.height);
    if (!dc) {
        error = "cannot make an SVG picture";
        return false;
    }
    PatBlt(dc, 0, 0, view.width, view.height, WHITENESS);
    DrawDiagram(dc);
    std::vector<unsigned char> bytes;
    bool finished = gdi::FinishSvgDC(dc, bytes);
    DeleteDC(dc);
    if (!finished) {
        error = "cannot write the SVG picture";
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// The Print command into a PDF file, read back.
bool PdfPage(const View &view, PageSize page, std::string &out, std::string &error)
{
    char path[] = "/tmp/plotvue-export-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        error = "no temporary file for the PDF page";
        return false;
    }
    close(fd);
    gdi::PaperSize paper = page == PageSize::Letter ? gdi::PaperSize::letter() : gdi::PaperSize::a4();
    HDC dc = gdi::CreatePdfFileDC(path, paper);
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

bool write_picture(OutputFormat format, const View &view, PageSize page, std::string &out, std::string &error)
{
    switch (format) {
    case OutputFormat::Png:
    case OutputFormat::Bmp:
        return BitmapPicture(format, view, out, error);
    case OutputFormat::Wmf:
        return MetafilePicture(view, out, error);
    case OutputFormat::Svg:
        return SvgPicture(view, out, error);
    case OutputFormat::Pdf:
        return PdfPage(view, page, out, error);
    case OutputFormat::Json:
        break;
    }
    error = "not a picture format";
    return false;
}

} // namespace plotvue_export
