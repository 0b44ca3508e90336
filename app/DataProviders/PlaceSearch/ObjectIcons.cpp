#include "ObjectIcons.h"

#include "CategoryNames.h"
#include "MapServiceLinks.h"

#include <QColor>
#include <QString>

#include <algorithm>

namespace ns_PlaceSearch {

namespace {

constexpr int kFallbackSide = 256;  // pixels

// The skin's symbol cache behind the icon link; null until the map view provider installs it.
QPixmap SkinSymbol(int kind, int code, int width, int height)
{
    IIconResourcesLink* link = GetIconResourcesLink();
    return link != nullptr ? link->SymbolIcon(kind, code, width, height) : QPixmap();
}

}  // namespace

QPixmap GetDefaultObjectIcon()
{
    return QPixmap(QString::fromLatin1(kDefaultObjectIconPath));
}

QPixmap GetSymbolIcon(int kind, int code, int specificCode, int width, int height)
{
    const bool specific = specificCode != kNoSpecificCode;
    QPixmap icon = specific ? SkinSymbol(kSpecificSymbolKind, specificCode, width, height)
                            : SkinSymbol(kind, code, width, height);
    if (icon.isNull() && specific && kind != kNoSymbolKind)
        icon = SkinSymbol(kind, code, width, height);
    if (icon.isNull())
        icon = GetDefaultObjectIcon();
    if (icon.isNull()) {
        // Without the image resources still an icon, so that callers can rely on one.
        icon = QPixmap(std::clamp(width, 1, kFallbackSide), std::clamp(height, 1, kFallbackSide));
        icon.fill(Qt::transparent);
    }
    return icon;
}

}  // namespace ns_PlaceSearch
