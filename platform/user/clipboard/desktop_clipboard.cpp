#include "platform/user/clipboard/desktop_clipboard.h"

#include "platform/user/clipboard/clipboard_pictures.h"
#include "platform/user/clipboard/picture_mime_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>

namespace user {
namespace {

// What we last gave the desktop; Qt deletes it when it is replaced.
QPointer<QMimeData>& Offered()
{
    static QPointer<QMimeData> offered;
    return offered;
}

} // namespace

void PublishToDesktop(const std::vector<ClipboardEntry>& entries)
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread())
        return;
    QClipboard* desktop = QGuiApplication::clipboard();
    if (!desktop)
        return;
    ClipboardPictures pictures = TakePictures(entries);
    if (pictures.empty()) {
        // Emptied: what we offered before is gone; another program's data stays.
        if (Offered() && desktop->mimeData() == Offered().data())
            desktop->clear();
        return;
    }
    auto* offered = new PictureMimeData(std::move(pictures));
    Offered() = offered;
    desktop->setMimeData(offered);
}

} // namespace user
