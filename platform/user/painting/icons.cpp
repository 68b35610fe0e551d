/*
 * Turns icon and cursor names or ids into handles, and handles back into Qt icons, cursors and
 * names. LoadIcon and LoadCursor build a string key, look it up by name and, on a miss, add an
 * object to the handle table and remember its handle under that key. The key is also stored as the
 * object's name, so IconByName and CursorByName can take it apart and go through the loaders
 * again. Both kinds live in one store for the whole process, reached through Objects().
 */
#include "platform/user/painting/icons.h"

#include "platform/kernel/handle_table.h"
#include "platform/kernel/resources/icon_image.h"
#include "platform/kernel/resources/resource_table.h"
#include "platform/user/windows/window_class.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>

#include <map>

namespace user {
namespace {

// One of the two sources is filled: IconFor uses the image when it is not null and otherwise picks
// a Qt pixmap by the standard id.
struct IconObject {
    std::string name;
    QImage image;     // a resource icon
    int standard = 0; // IDI_* for the system's
};

struct CursorObject {
    std::string name;
    Qt::CursorShape shape = Qt::ArrowCursor;
};

// Each table and its map must agree. The loaders return a handle found in the map without asking
// the table, so code that removes an object must remove its name too.
struct Store {
    kernel::HandleTable<IconObject> icons{kernel::HandleKind::Icon};
    kernel::HandleTable<CursorObject> cursors{kernel::HandleKind::Cursor};
    std::map<std::string, HICON> iconsByName;
    std::map<std::string, HCURSOR> cursorsByName;
};

Store& Objects()
{
    static Store store;
    return store;
}

// For this format setPixel takes the value as 0xAARRGGBB, so icon.pixel() has to deliver alpha in
// the top byte.
QImage ToQImage(const kernel::IconImage& icon)
{
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
            image.setPixel(x, y, icon.pixel(x, y));
    return image;
}

// Id 0 falls outside the range; LoadIcon relies on that to refuse a string name that comes without
// an instance.
bool IsStandardIcon(int id)
{
    return id >= 32512 && id <= 32516;
}

Qt::CursorShape StandardCursor(int id)
{
    switch (id) {
    case 32512: return Qt::ArrowCursor;
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    }
    // BitmapCursor stands for "no such cursor"; LoadCursor tests for it and returns 0.
    return Qt::BitmapCursor;
}

} // namespace

QIcon IconFor(HICON icon)
{
    IconObject* object = Objects().icons.find(icon);
    if (!object)
        return {};
    if (!object->image.isNull())
        return QIcon(QPixmap::fromImage(object->image));
    // A standard icon comes from the application's style, which needs a QApplication; with a plain
    // QCoreApplication, or none, the result is a null icon.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    switch (object->standard) {
    case 32513: pixmap = QStyle::SP_MessageBoxCritical; break;
    case 32514: pixmap = QStyle::SP_MessageBoxQuestion; break;
    case 32515: pixmap = QStyle::SP_MessageBoxWarning; break;
    case 32516: pixmap = QStyle::SP_MessageBoxInformation; break;
    default: pixmap = QStyle::SP_DesktopIcon; break;
    }
    return QApplication::style()->standardIcon(pixmap);
}

QCursor CursorFor(HCURSOR cursor)
{
    CursorObject* object = Objects().cursors.find(cursor);
    return QCursor(object ? object->shape : Qt::ArrowCursor);
}

std::string IconName(HICON icon)
{
    IconObject* object = Objects().icons.find(icon);
    return object ? object->name : std::string();
}

std::string CursorName(HCURSOR cursor)
{
    CursorObject* object = Objects().cursors.find(cursor);
    return object ? object->name : std::string();
}

HICON IconByName(HANDLE instance, const std::string& name)
{
    if (name.empty())
        return 0;
    // "IDI:32513" becomes id 32513 with no instance, for which LoadIcon builds the same key again
    // and so finds the handle it gave before. "#5" becomes resource 5 of the given instance.
    if (name.rfind("IDI:", 0) == 0)
        return LoadIcon(0, MAKEINTRESOURCE(std::atoi(name.c_str() + 4)));
    if (name[0] == '#')
        return LoadIcon(instance, MAKEINTRESOURCE(std::atoi(name.c_str() + 1)));
    return LoadIcon(instance, name.c_str());
}

HCURSOR CursorByName(const std::string& name)
{
    if (name.rfind("IDC:", 0) == 0)
        return LoadCursor(0, MAKEINTRESOURCE(std::atoi(name.c_str() + 4)));
    return 0;
}

} // namespace user

using user::Objects;

HICON LoadIcon(HANDLE hInstance, LPCSTR lpIconName)
{
    if (!lpIconName)
        return 0;
    std::string key;
    if (hInstance == 0) {
        int id = IS_INTRESOURCE(lpIconName) ? static_cast<int>(reinterpret_cast<uintptr_t>(lpIconName)) : 0;
        if (!user::IsStandardIcon(id))
            return 0;
        key = "IDI:" + std::to_string(id);
    } else {
        key = user::ResourceNameKey(lpIconName);
    }
    auto& store = Objects();
    if (auto it = store.iconsByName.find(key); it != store.iconsByName.end())
        return it->second;

    auto object = std::make_unique<user::IconObject>();
    object->name = key;
    if (hInstance == 0) {
        object->standard = static_cast<int>(reinterpret_cast<uintptr_t>(lpIconName));
    } else {
        auto image = kernel::LoadIconImage(kernel::ModuleResources(), kernel::ResourceId::fromWin16(lpIconName), 32);
        // A failed load returns before anything is stored, so a later call tries again.
        if (!image || image->width <= 0 || image->height <= 0)
            return 0;
        object->image = user::ToQImage(*image);
    }
    HICON handle = store.icons.add(std::move(object));
    // A zero handle is not remembered, or each later load of this name would return the failure
    // from the map.
    if (handle != 0)
        store.iconsByName[key] = handle;
    return handle;
}

HCURSOR LoadCursor(HANDLE hInstance, LPCSTR lpCursorName)
{
    // Only the system's cursors: the program has no cursor resources.
    if (hInstance != 0 || !lpCursorName || !IS_INTRESOURCE(lpCursorName))
        return 0;
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(lpCursorName));
    Qt::CursorShape shape = user::StandardCursor(id);
    if (shape == Qt::BitmapCursor)
        return 0;
    std::string key = "IDC:" + std::to_string(id);
    auto& store = Objects();
    if (auto it = store.cursorsByName.find(key); it != store.cursorsByName.end())
        return it->second;
    auto object = std::make_unique<user::CursorObject>();
    object->name = key;
    object->shape = shape;
    HCURSOR handle = store.cursors.add(std::move(object));
    if (handle != 0)
        store.cursorsByName[key] = handle;
    return handle;
}
