/*
 * Watches a widget's drag and drop events and turns an accepted drop into a posted WM_DROPFILES.
 * Enter and move events only answer whether the drag is welcome; the drop event checks again,
 * collects the file names, converts the position and builds the block. The window is looked up
 * from its handle each time, so a target can outlast its window.
 */
#include "platform/user/input/file_drop_target.h"

#include "platform/user/input/drop_block.h"
#include "platform/user/widgets/pixel_scale.h"
#include "platform/user/windows/window.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace user {

namespace {

const char kObjectName[] = "plotvue-file-drop-target";

} // namespace

// As a child of the widget the target is deleted along with it. The object name is what Of
// searches for, so it has to be set here.
FileDropTarget::FileDropTarget(HWND hwnd, QWidget* widget) : QObject(widget), hwnd_(hwnd), widget_(widget)
{
    setObjectName(kObjectName);
    widget->installEventFilter(this);
}

FileDropTarget* FileDropTarget::Of(QWidget* widget)
{
    for (QObject* child : widget->children())
        if (child->objectName() == kObjectName)
            if (auto* target = dynamic_cast<FileDropTarget*>(child))
                return target;
    return nullptr;
}

std::vector<std::string> FileDropTarget::LocalFiles(const QMimeData* mime)
{
    std::vector<std::string> files;
    if (!mime || !mime->hasUrls())
        return files;
    // Other URLs in the same drag are skipped, so a mixed drag still delivers its local files.
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        // The name's own bytes, as the file manager percent-encoded them:
        // a name that is not UTF-8 too (QString would make it U+FFFD).
        QByteArray name = url.host().isEmpty()
                              ? QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                              : QFile::encodeName(url.toLocalFile());
        // An empty name would end the list early when the drop block is read.
        if (!name.isEmpty())
            files.emplace_back(name.constData(), static_cast<std::size_t>(name.size()));
    }
    return files;
}

bool FileDropTarget::accepts(const QMimeData* mime) const
{
    Window* window = LookUp(hwnd_);
    return window && window->enabled && !window->destroyed && !LocalFiles(mime).empty();
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (accepts(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* dropEvent = static_cast<QDropEvent*>(event);
        // The window may have been disabled or destroyed since the last move event.
        if (!accepts(dropEvent->mimeData())) {
            dropEvent->ignore();
            return true;
        }
        drop(LocalFiles(dropEvent->mimeData()), dropEvent->position().toPoint());
        dropEvent->acceptProposedAction();
        return true;
    }
    default: return false;
    }
}

void FileDropTarget::drop(const std::vector<std::string>& files, QPoint position)
{
    Window* window = LookUp(hwnd_);
    QWidget* client = window ? window->clientWidget() : nullptr;
    // The event's position is relative to the watched widget, while the message needs it relative
    // to the client widget, which may sit further in.
    QPoint inClient = client ? client->mapFrom(widget_, position) : position;
    bool inClientArea = client && client->rect().contains(inClient);
    const QWidget* scale = client ? client : widget_;
    POINT point{static_cast<int16_t>(LogicalToGdi(scale, inClient.x())),
                static_cast<int16_t>(LogicalToGdi(scale, inClient.y()))};

    HDROP hDrop = MakeDropBlock(files, point, !inClientArea);
    // Once posted, the block belongs to the receiver, which releases it with DragFinish; if
    // posting fails, nobody else would free it.
    if (hDrop && !PostMessage(hwnd_, WM_DROPFILES, hDrop, 0L))
        GlobalFree(hDrop);
}

} // namespace user
