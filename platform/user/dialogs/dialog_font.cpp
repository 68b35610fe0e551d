#include "platform/user/dialogs/dialog_font.h"

#include "platform/user/widgets/pixel_scale.h"
#include <win16_gdi/dialog_fonts.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>

#include <cmath>

namespace user::dialogs {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kLetterCount = 52;
// Points become pixels at the screen's 96 dots per inch, as on a VGA.
constexpr int kLogPixels = 96;

int RoundedMulDiv(int value, int numerator, int denominator)
{
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// The family that a font file adds to Qt's database, or "" when there is
// no such font or it cannot be read (Qt's default font then stands in).
QString FamilyOf(const char* path)
{
    if (!path)
        return QString();
    static QHash<QString, QString> families;
    QString key = QString::fromLocal8Bit(path);
    auto it = families.find(key);
    if (it != families.end())
        return *it;
    QString family;
    int id = QFontDatabase::addApplicationFont(key);
    if (id >= 0) {
        QStringList names = QFontDatabase::applicationFontFamilies(id);
        if (!names.isEmpty())
            family = names.front();
    }
    families.insert(key, family);
    return family;
}

// A font of that pixel size (GDI pixels) for the widgets, whose sizes are
// in logical pixels.
QFont WidgetFont(const QString& family, int gdiPixels, bool bold)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setBold(bold);
    font.setPixelSize(std::max(1, GdiToLogical(nullptr, gdiPixels)));
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

int DialogFont::toPixelsX(int units) const
{
    return RoundedMulDiv(units, baseX, 4);
}

int DialogFont::toPixelsY(int units) const
{
    return RoundedMulDiv(units, baseY, 8);
}

DialogFont SystemDialogFont()
{
    DialogFont out;
    gdi::SystemFontMeasures system = gdi::MeasureSystemFont(kLetters, kLetterCount);
    out.baseX = std::max(1, (system.textWidth + kLetterCount / 2) / kLetterCount);
    out.baseY = system.height;
    int pixelsPerEm = static_cast<int>(std::lround(system.pixelsPerEm));
    out.font = WidgetFont(FamilyOf(gdi::SystemFontFilePath()), pixelsPerEm, true);
    return out;
}

DialogFont TemplateDialogFont(const std::string& faceName, uint16_t pointSize)
{
    (void)faceName; // every face is drawn with the one sans-serif face
    DialogFont out;
    int points = pointSize > 0 ? pointSize : 8;
    int pixels = std::max(1, RoundedMulDiv(points, kLogPixels, 72));
    QString family = FamilyOf(gdi::SansFontFilePath());
    // Measured at its size in GDI pixels, whatever the screen's scale.
    QFont measured;
    if (!family.isEmpty())
        measured.setFamily(family);
    measured.setPixelSize(pixels);
    measured.setStyleStrategy(QFont::NoFontMerging);
    QFontMetrics metrics(measured);
    int letters = metrics.horizontalAdvance(QString::fromLatin1(kLetters));
    out.baseX = std::max(1, (letters + kLetterCount / 2) / kLetterCount);
    out.baseY = std::max(1, metrics.height());
    out.font = WidgetFont(family, pixels, false);
    return out;
}

} // namespace user::dialogs
