#include "platform/user/clipboard/desktop_clipboard.h"

#include "platform/user/clipboard/clipboard_pictures.h"
#include "platform/user/clipboard/picture_mime_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>

namespace user {
namespace {

// What we last gave the desktop. Qt owns it and deletes it when it is
// replaced, on most platforms.
QPointer<QMimeData>& Offered()
{
    static QPointer<QMimeData> offered;
    return offered;
}

// Qt 6.4's Wayland clipboard lets go of the data it held (its data source
// is gone once the clipboard holds something else) but never deletes it,
// so every copy would keep the picture before it for good: what Qt no
// longer holds and has not deleted is deleted here.
void Retire(const QPointer<QMimeData>& earlier, const QClipboard* desktop)
{
    if (earlier && desktop->mimeData() != earlier.data())
        delete earlier.data();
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
    QPointer<QMimeData> earlier = Offered();
    if (pictures.empty()) {
        // Emptied: what we offered before is gone; another program's data stays.
        if (earlier && desktop->mimeData() == earlier.data()) {
            desktop->clear();
            Retire(earlier, desktop);
        }
        return;
    }
    auto* offered = new PictureMimeData(std::move(pictures));
    Offered() = offered;
    desktop->setMimeData(offered);
    Retire(earlier, desktop);
}

} // namespace user
