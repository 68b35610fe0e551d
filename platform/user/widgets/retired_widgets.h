// The widgets of destroyed windows, waiting to be deleted. DestroyWindow
// may run inside one of the widget's own event handlers, so the widget
// cannot go at once; Qt's deleteLater would wait for an event loop that the
// program's own message loop never enters. They go instead at the next
// message retrieval (GetMessage, PeekMessage), which runs outside every
// widget's handlers.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace user {

class RetiredWidgets {
public:
    static RetiredWidgets& instance();

    // Hides the widget, lets go of it and deletes it at the next
    // deleteAll(); its native window goes with it.
    void retire(QWidget* widget);
    void deleteAll();
    bool empty() const { return widgets_.empty(); }

private:
    std::vector<QPointer<QWidget>> widgets_;
};

} // namespace user
