/*
 * Runs a list box by keeping a vector of entries next to the rows of a Qt list widget, the same
 * index standing for the same entry in both. Messages to the window procedure and calls to the
 * functions at the end look up the widget by window handle and use the same widget methods.
 * Changes the program makes silence the row-changed signal through a shared flag, while the user's
 * choices are told to the parent. Directory entries carry a data word that lets a selection be
 * read back by kind.
 */
#include "platform/user/dialogs/list_box_control.h"

#include "platform/user/text/ansi_text.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/directory_listing.h"
#include "platform/user/widgets/pixel_scale.h"
#include "platform/user/windows/window.h"
#include "platform/user/windows/window_class.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>

namespace user::dialogs {
namespace {

// Rows as tall as the font's characters, as Windows' list boxes have them.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The height is the font's, the same figure wholeRowsHeight() divides by, so a box shrunk
    // there ends on a row boundary.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height());
    }
};

class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(HWND hwnd, DWORD style, QWidget* parent) : QListWidget(parent), hwnd_(hwnd), style_(style)
    {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Lets Qt measure one row for the whole list; visibleRows() likewise takes row 0 as the
        // measure.
        setUniformItemSizes(true);
        setTextElideMode(Qt::ElideNone);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        setFrameShape((style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        // The view does not own its delegate, so the parent given here is what deletes it.
        setItemDelegate(new RowDelegate(this));
        // This signal also fires when code moves the current row, hence the test of quiet_.
        QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int) {
            if (!quiet_)
                notify(LBN_SELCHANGE);
        });
        QObject::connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { notify(LBN_DBLCLK); });
    }

    int count() const { return static_cast<int>(entries_.size()); }
    const ListEntry& entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }

    int add(const ListEntry& e)
    {
        int index = count();
        if (style_ & LBS_SORT) {
            // Binary search, which relies on the entries being in order already. upper_bound puts
            // a new text behind its equals: adding "B" to "a", "b", "c" gives index 2.
            auto it = std::upper_bound(entries_.begin(), entries_.end(), e, [](const ListEntry& a, const ListEntry& b) {
                return CompareNoCase(a.text, b.text) < 0;
            });
            index = static_cast<int>(it - entries_.begin());
        }
        return insert(index, e);
    }

    int insert(int index, const ListEntry& e)
    {
        if (index < 0 || index > count())
            return LB_ERR;
        // Indices come back in a message's wParam as signed 16-bit numbers; with at most 0x7FFF
        // entries the last index is 32766, which still fits.
        if (count() >= 0x7FFF)
            return LBN_ERRSPACE;
        entries_.insert(entries_.begin() + index, e);
        Quiet quiet(this);
        insertItem(index, FromAnsi(e.text));
        return index;
    }

    int remove(int index)
    {
        if (index < 0 || index >= count())
            return LB_ERR;
        entries_.erase(entries_.begin() + index);
        Quiet quiet(this);
        // takeItem() hands the item over to the caller, so it has to be deleted here. Taking out
        // the current row can make Qt choose another, which the guard above keeps from the parent.
        delete takeItem(index);
        return count();
    }

    void clearEntries()
    {
        entries_.clear();
        Quiet quiet(this);
        clear();
    }

    int selected() const
    {
        // Qt can have a current row that is not selected, so both are checked before a row counts
        // as the selection.
        int row = currentRow();
        QListWidgetItem* it = row >= 0 ? item(row) : nullptr;
        return it && it->isSelected() ? row : LB_ERR;
    }

    // Selects an entry (-1: none) without telling the parent.
    void selectEntry(int index)
    {
        Quiet quiet(this);
        // An index past the end clears the selection just as -1 does. The current row goes too, so
        // that selected() gives LB_ERR afterwards.
        if (index < 0 || index >= count()) {
            clearSelection();
            setCurrentRow(-1);
            return;
        }
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(index));
    }

    // A selection the user made from the keyboard: shown and told.
    void choose(int index)
    {
        // Must come before the clamp, whose upper bound would be -1 for an empty list.
        if (count() == 0)
            return;
        index = std::clamp(index, 0, count() - 1);
        // A key that cannot move further, such as Up on row 0, is clamped back to the same row and
        // tells the parent nothing.
        if (index == selected())
            return;
        selectEntry(index);
        // selectEntry() keeps the signal quiet, so the parent is told here, once.
        notify(LBN_SELCHANGE);
    }

    // Searches circularly from the entry behind "after", which is itself tried last: with 5
    // entries and after = 3 the order is 4, 0, 1, 2, 3. An "after" outside the list starts at 0.
    int find(int after, const std::string& prefix) const
    {
        int n = count();
        if (n == 0)
            return LB_ERR;
        int start = after < 0 || after >= n ? 0 : after + 1;
        for (int k = 0; k < n; ++k) {
            int i = (start + k) % n;
            if (StartsWithNoCase(entries_[static_cast<std::size_t>(i)].text, prefix))
                return i;
        }
        return LB_ERR;
    }

    DWORD style() const { return style_; }

    // The tallest height up to this one (GDI pixels) that shows whole rows
    // only; the height itself when not even one row fits.
    int wholeRowsHeight(int height) const
    {
        int frame = 2 * frameWidth();
        int row = fontMetrics().height();
        int logical = GdiToLogical(this, height);
        // With a 1-pixel frame, 15-pixel rows and a logical height of 100, (100 - 2) / 15 gives 6
        // rows, so the height becomes 92 before conversion back to GDI pixels.
        int rows = row > 0 ? (logical - frame) / row : 0;
        return rows >= 1 ? LogicalToGdi(this, frame + rows * row) : height;
    }

    int topIndex() const
    {
        // A point just inside the viewport's corner finds the first row shown; an empty list has
        // no item there and gives 0.
        QListWidgetItem* top = itemAt(2, 2);
        return top ? row(top) : 0;
    }

    int visibleRows() const
    {
        int rowHeight = count() > 0 ? sizeHintForRow(0) : 0;
        if (rowHeight <= 0)
            return 1;
        return std::max(1, viewport()->height() / rowHeight);
    }

    void key(WORD vk)
    {
        int current = selected();
        // A page keeps one row in common with the last view: 10 visible rows move by 9. The
        // minimum of 1 keeps the keys working in a one-row box.
        int page = std::max(1, visibleRows() - 1);
        switch (vk) {
        case VK_UP: choose(current < 0 ? 0 : current - 1); return;
        case VK_DOWN: choose(current < 0 ? 0 : current + 1); return;
        case VK_HOME: choose(0); return;
        case VK_END: choose(count() - 1); return;
        case VK_PRIOR: choose(current < 0 ? 0 : current - page); return;
        case VK_NEXT: choose(current < 0 ? 0 : current + page); return;
        }
        // The virtual-key codes of letters and digits are their ASCII codes. Searching from behind
        // the selection makes repeated presses step through the matching entries.
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
            int found = find(current, std::string(1, static_cast<char>(vk)));
            if (found != LB_ERR)
                choose(found);
        }
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QListWidget::focusInEvent(event);
        notify(LBN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QListWidget::focusOutEvent(event);
        notify(LBN_KILLFOCUS);
    }

private:
    // Restores the earlier value rather than false, so an inner guard that ends does not lift an
    // outer one.
    struct Quiet {
        explicit Quiet(ListBoxWidget* w) : widget(w), was(w->quiet_) { w->quiet_ = true; }
        ~Quiet() { widget->quiet_ = was; }
        ListBoxWidget* widget;
        bool was;
    };

    void notify(WORD code)
    {
        if (style_ & LBS_NOTIFY)
            Notify(hwnd_, code);
    }

    HWND hwnd_;
    DWORD style_;
    bool quiet_ = false;
    // Holds the original bytes that LB_GETTEXT returns; the widget has only the converted text for
    // display. Additions and removals must change both.
    std::vector<ListEntry> entries_;
};

ListBoxWidget* ListOf(HWND hwnd)
{
    Window* window = LookUp(hwnd);
    return window ? dynamic_cast<ListBoxWidget*>(window->widget.data()) : nullptr;
}

QWidget* MakeList(Window& window, QWidget* parent)
{
    return new ListBoxWidget(window.handle, window.style, parent);
}

LPCSTR StringParam(LONG lParam)
{
    return static_cast<LPCSTR>(LParamToPointer(lParam));
}

LONG FAR PASCAL ListBoxProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    ListBoxWidget* list = ListOf(hwnd);
    if (!list)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Read as signed so that 0xFFFF means -1: append, select nothing, or search from the top,
    // depending on the message.
    int index = static_cast<int16_t>(wParam);
    switch (message) {
    case WM_SIZE:
        // Without LBS_NOINTEGRALHEIGHT the box shrinks to whole rows.
        if (!(list->style() & LBS_NOINTEGRALHEIGHT)) {
            int height = HIWORD(lParam);
            int whole = list->wholeRowsHeight(height);
            // Moving only when the height differs keeps a size that is already whole from causing
            // another move. The widget's position is in logical pixels and is converted for
            // MoveWindow.
            if (whole != height)
                MoveWindow(hwnd, LogicalToGdi(list, list->x()), LogicalToGdi(list, list->y()), LOWORD(lParam), whole,
                           TRUE);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case LB_ADDSTRING: {
        LPCSTR text = StringParam(lParam);
        // Data 0 is kUnknownEntry, which makes DlgDirSelect work out the kind from the text.
        return text ? list->add(ListEntry{text, 0}) : LB_ERR;
    }
    case LB_INSERTSTRING: {
        LPCSTR text = StringParam(lParam);
        if (!text)
            return LB_ERR;
        // Goes in at the given place even with LBS_SORT, since insert() does not look at the
        // order.
        return list->insert(index == -1 ? list->count() : index, ListEntry{text, 0});
    }
    case LB_DELETESTRING: return list->remove(index);
    case LB_RESETCONTENT: list->clearEntries(); return 0;
    // Clearing with -1 also returns LB_ERR, though the selection is gone as asked.
    case LB_SETCURSEL: list->selectEntry(index); return index >= 0 && index < list->count() ? index : LB_ERR;
    case LB_GETCURSEL: return list->selected();
    case LB_SETSEL:
        // A single-selection list has no selection state of its own per item.
        return LB_ERR;
    case LB_GETSEL:
        if (index < 0 || index >= list->count())
            return LB_ERR;
        return list->selected() == index ? 1 : 0;
    case LB_GETTEXT: {
        auto* buffer = static_cast<LPSTR>(LParamToPointer(lParam));
        if (!buffer || index < 0 || index >= list->count())
            return LB_ERR;
        const std::string& text = list->entry(index).text;
        // Copies the terminator too, so the caller's buffer needs one byte more than LB_GETTEXTLEN
        // reports.
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<LONG>(text.size());
    }
    case LB_GETTEXTLEN:
        if (index < 0 || index >= list->count())
            return LB_ERR;
        return static_cast<LONG>(list->entry(index).text.size());
    case LB_GETCOUNT: return list->count();
    case LB_FINDSTRING:
    case LB_SELECTSTRING: {
        LPCSTR prefix = StringParam(lParam);
        if (!prefix)
            return LB_ERR;
        int found = list->find(index, prefix);
        if (found != LB_ERR && message == LB_SELECTSTRING)
            list->selectEntry(found);
        return found;
    }
    case LB_GETTOPINDEX: return list->topIndex();
    case LB_DIR: {
        LPCSTR pathSpec = StringParam(lParam);
        std::optional<std::vector<ListEntry>> entries = ListDirectory(pathSpec ? pathSpec : "*.*", wParam);
        if (!entries)
            return LB_ERR;
        int last = LB_ERR;
        // Adds to what the list already holds. The result is the index the last added entry got,
        // which in a sorted list need not be the bottom one, or LB_ERR when the listing is empty.
        for (const ListEntry& e : *entries)
            last = list->add(e);
        return last;
    }
    case WM_KEYDOWN: list->key(wParam); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

bool FillListBox(HWND hwnd, const std::vector<ListEntry>& entries)
{
    ListBoxWidget* list = ListOf(hwnd);
    if (!list)
        return false;
    // Holds back repainting until all entries are in.
    list->setUpdatesEnabled(false);
    list->clearEntries();
    for (const ListEntry& e : entries)
        list->add(e);
    list->setUpdatesEnabled(true);
    return true;
}

int AddToListBox(HWND hwnd, const ListEntry& entry)
{
    ListBoxWidget* list = ListOf(hwnd);
    return list ? list->add(entry) : LB_ERR;
}

std::optional<ListEntry> SelectedListEntry(HWND hwnd)
{
    ListBoxWidget* list = ListOf(hwnd);
    if (!list)
        return std::nullopt;
    int index = list->selected();
    if (index < 0)
        return std::nullopt;
    // Returns a copy, which stays valid when the list changes later.
    return list->entry(index);
}

void RegisterListBoxClass()
{
    auto cls = std::make_shared<WindowClass>();
    cls->name = "LISTBOX";
    cls->proc = ListBoxProc;
    cls->makeWidget = MakeList;
    RegisterSystemClass(cls);
}

} // namespace user::dialogs
