/*
 * Decides in the constructor which formats to offer, and encodes a format only when it is first
 * asked for. The format list is the gate: retrieveData refuses what is not in it, and render
 * repeats the bitmap-before-metafile choice, so the two must be kept in step. Results are cached
 * in a mutable map because Qt's data call is const.
 */
#include "platform/user/clipboard/picture_mime_data.h"

#include "platform/user/clipboard/picture_encoding.h"

namespace user {
namespace {

QByteArray ToByteArray(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace

PictureMimeData::PictureMimeData(ClipboardPictures pictures) : pictures_(std::move(pictures))
{
    if (pictures_.bitmap)
        formats_ << kMimePng << kMimeBmp;
    if (!pictures_.metafile.empty() && pictures_.metafileSize) {
        formats_ << kMimeWmf << kMimeSvg;
        // A bitmap on the clipboard is the better PNG; the metafile's comes
        // second, and only at a size worth drawing.
        const PictureSize& size = *pictures_.metafileSize;
        // MetaFileAsPng applies the same limit, so an oversized picture is not offered as a PNG
        // that would come out empty.
        if (!pictures_.bitmap && static_cast<long long>(size.width) * size.height <= kMaxPicturePixels)
            formats_ << kMimePng;
    }
}

QStringList PictureMimeData::formats() const
{
    return formats_;
}

bool PictureMimeData::hasFormat(const QString& mimeType) const
{
    return formats_.contains(mimeType);
}

QVariant PictureMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (!formats_.contains(mimeType))
        return {};
    auto it = rendered_.find(mimeType);
    // A failed encoding is kept too, as an empty array, so it is not tried again and is answered
    // with an invalid QVariant.
    if (it == rendered_.end())
        it = rendered_.insert(mimeType, render(mimeType));
    if (it->isEmpty())
        return {};
    return *it;
}

QByteArray PictureMimeData::render(const QString& mimeType) const
{
    // With a bitmap present PNG returns from this block, so the metafile's PNG below is reached
    // only without one.
    if (pictures_.bitmap) {
        if (mimeType == kMimePng)
            return ToByteArray(BitmapAsPng(*pictures_.bitmap));
        if (mimeType == kMimeBmp)
            return ToByteArray(BitmapAsBmp(*pictures_.bitmap));
    }
    if (pictures_.metafileSize) {
        const PictureSize& size = *pictures_.metafileSize;
        if (mimeType == kMimeWmf)
            return ToByteArray(MetaFileAsPlaceable(pictures_.metafile, size));
        if (mimeType == kMimeSvg)
            return ToByteArray(MetaFileAsSvg(pictures_.metafile, size));
        if (mimeType == kMimePng)
            return ToByteArray(MetaFileAsPng(pictures_.metafile, size));
    }
    return {};
}

} // namespace user
