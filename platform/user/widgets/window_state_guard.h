// Keeps a top-level window out of the states its styles do not allow. A
// window manager may offer minimise, maximise or full screen whatever the
// window asked for (openbox offers minimise to every dialog, and minimising
// a dialog hides its owner with it); the guard puts such a window back as
// it was as soon as it hears of the change.
#pragma once

#include <QObject>

class QWidget;

namespace user {

class WindowStateGuard : public QObject {
public:
    // Installs itself on the window and lives as long as it does.
    WindowStateGuard(QWidget* window, bool allowMinimize, bool allowMaximize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowMinimize_;
    bool allowMaximize_;
};

} // namespace user
