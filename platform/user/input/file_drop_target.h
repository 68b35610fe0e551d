// What makes a window a drop target for files: an event filter on its
// widget that accepts drags of local files (text/uri-list with file: URLs)
// and turns a drop into WM_DROPFILES, posted with a drop block that
// DragQueryFile reads. Drops are refused while the window is disabled (a
// modal dialog or message box over it).
#pragma once

#include <windows.h>

#include <QObject>
#include <QPoint>

#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace user {

class FileDropTarget : public QObject {
public:
    // Filters the widget's events; the widget owns the target.
    FileDropTarget(HWND hwnd, QWidget* widget);

    // The widget's target, if it has one.
    static FileDropTarget* Of(QWidget* widget);

    // The local files a drag carries, as this system's file name bytes.
    static std::vector<std::string> LocalFiles(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool accepts(const QMimeData* mime) const;
    void drop(const std::vector<std::string>& files, QPoint position);

    HWND hwnd_;
    QWidget* widget_;
};

} // namespace user
