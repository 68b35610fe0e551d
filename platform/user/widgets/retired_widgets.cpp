#include "platform/user/widgets/retired_widgets.h"

#include <utility>

namespace user {

RetiredWidgets& RetiredWidgets::instance()
{
    static RetiredWidgets retired;
    return retired;
}

void RetiredWidgets::retire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    for (const QPointer<QWidget>& w : widgets_)
        if (w == widget)
            return;
    widgets_.emplace_back(widget);
}

void RetiredWidgets::deleteAll()
{
    // Deleting a widget may retire others (a child's window destroyed by
    // its parent's deletion): take the list first.
    while (!widgets_.empty()) {
        std::vector<QPointer<QWidget>> batch = std::move(widgets_);
        widgets_.clear();
        for (QPointer<QWidget>& w : batch)
            delete w.data();
    }
}

} // namespace user
