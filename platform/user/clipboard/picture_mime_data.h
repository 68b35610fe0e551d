// The clipboard's pictures as the desktop sees them: a QMimeData that offers
// image/png and image/bmp for a bitmap, image/x-wmf, image/svg+xml and
// image/png for a metafile picture, and makes each form's bytes only when a
// program asks for them (once; they are kept).
#pragma once

#include "platform/user/clipboard/clipboard_pictures.h"

#include <QByteArray>
#include <QMap>
#include <QMimeData>
#include <QStringList>

namespace user {

inline constexpr char kMimePng[] = "image/png";
inline constexpr char kMimeBmp[] = "image/bmp";
inline constexpr char kMimeWmf[] = "image/x-wmf";
inline constexpr char kMimeSvg[] = "image/svg+xml";

class PictureMimeData final : public QMimeData {
public:
    explicit PictureMimeData(ClipboardPictures pictures);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray render(const QString& mimeType) const;

    ClipboardPictures pictures_;
    QStringList formats_;
    mutable QMap<QString, QByteArray> rendered_;
};

} // namespace user
