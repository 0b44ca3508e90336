#include "ObjectIconRef.h"

#include "MapServiceLinks.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

struct KindRow {
    uint32_t code;
    const char* name;
    int pixmapTable;
    int nameTable;
};

constexpr std::array<KindRow, 8> kKinds = {{
    {0, "GEOPOINT", 4, 0},
    {1, "POINT", 4, 0},
    {2, "POI", 5, 5},
    {3, "LINE", 1, 1},
    {4, "AREA", 0, 2},
    {8, "WAYPOINT", 4, 0},
    {9, "GEOCACHE", 4, 0},
    {10, "MEDIAPOINT", 4, 0},
}};

// Kinds with bit 3 set belong to the user-data store.
constexpr uint32_t kUserDataBit = 0x8;

const KindRow* RowOf(uint32_t kindCode)
{
    for (const KindRow& row : kKinds) {
        if (row.code == kindCode)
            return &row;
    }
    return nullptr;
}

bool IsUserDataKind(uint32_t kindCode) { return (kindCode & kUserDataBit) != 0; }

QPixmap SymbolIcon(int table, int identifier, int width, int height)
{
    IIconResourcesLink* icons = GetIconResourcesLink();
    return icons ? icons->SymbolIcon(table, identifier, width, height) : QPixmap();
}

}  // namespace

bool ObjectIconRef::KindFromName(const QString& name, uint32_t& kindCode)
{
    for (const KindRow& row : kKinds) {
        if (name == QLatin1String(row.name)) {
            kindCode = row.code;
            return true;
        }
    }
    return false;
}

int ObjectIconRef::PixmapTableOfKind(uint32_t kindCode, bool* found)
{
    const KindRow* row = RowOf(kindCode);
    if (found)
        *found = row != nullptr;
    return row ? row->pixmapTable : kNoPixmapTable;
}

uint32_t ObjectIconRef::KindOfPixmapTable(int table, bool* found)
{
    for (const KindRow& row : kKinds) {
        if (row.pixmapTable == table) {
            if (found)
                *found = true;
            return row.code;
        }
    }
    if (found)
        *found = false;
    return 0;
}

uint32_t ObjectIconRef::StoreKindOf(uint32_t kindCode)
{
    switch (kindCode) {
    case 8:
        return 0x1;  // waypoint
    case 9:
        return 0x2;  // geocache
    case 10:
        return 0x4;  // media point
    default:
        return 0;
    }
}

QPixmap ObjectIconRef::GetPixmap(int width, int height) const
{
    if (set == kNoSet)
        return QPixmap();
    if (IsUserDataKind(kind)) {
        const uint32_t storeKind = StoreKindOf(kind);
        IUserDataStoreLink* store = GetUserDataStoreLink();
        return storeKind != 0 && store ? store->GetSymbolPixmap(storeKind, set, width, height) : QPixmap();
    }
    const int table = PixmapTableOfKind(kind);
    if (table == kNoPixmapTable)
        return QPixmap();
    QPixmap pixmap;
    if (id != kNoId)
        pixmap = SymbolIcon(kIdIconTable, id, width, height);
    if (pixmap.isNull())
        pixmap = SymbolIcon(table, set, width, height);
    return pixmap;
}

QString ObjectIconRef::ToText() const
{
    if (set == kNoSet)
        return QString();
    const KindRow* row = RowOf(kind);
    QString setName;
    if (row != nullptr) {
        if (IIconResourcesLink* icons = GetIconResourcesLink())
            setName = QString::fromLatin1(icons->SetName(IsUserDataKind(kind), row->nameTable, set));
    }
    // Joined, not formatted: a set name read from the resource file may hold "%3" itself.
    const QString kindName = row ? QString::fromLatin1(row->name) : QString();
    return kindName + QLatin1Char('|') + setName + QLatin1Char('|') + QString::number(static_cast<uint16_t>(id));
}

bool ObjectIconRef::FromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return false;
    uint32_t kindCode = 0;
    if (!KindFromName(parts[0], kindCode))
        return false;
    IIconResourcesLink* icons = GetIconResourcesLink();
    if (icons == nullptr || parts[1].isEmpty())
        return false;
    const int setNumber = icons->SetOfName(IsUserDataKind(kindCode), RowOf(kindCode)->nameTable, parts[1].toLatin1());
    if (setNumber <= 0 || setNumber > 0xFFFF)
        return false;
    // Digits alone: no sign, no spaces.
    const QString& digits = parts[2];
    if (digits.isEmpty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return false;
    const uint idNumber = digits.toUInt();
    if (idNumber > 0xFFFF)
        return false;
    id = static_cast<int16_t>(static_cast<uint16_t>(idNumber));
    set = static_cast<uint16_t>(setNumber);
    kind = kindCode;
    return true;
}
