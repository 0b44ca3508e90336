#include "StoreObjectItems.h"

#include <QStringList>

namespace ns_PlaceSearch {

CStoreObjectItem::CStoreObjectItem(const Shapes::IShapeObjectPtr& object, const Shapes::IShapesDataManagerPtr& owner)
    : m_object(object), m_owner(owner)
{
}

// The object goes before the manager it points at.
CStoreObjectItem::~CStoreObjectItem()
{
    m_object.reset();
    m_owner.reset();
}

QString& CStoreObjectItem::GetName(QString& out)
{
    out = m_object ? m_object->GetName() : QString();
    return out;
}

QPixmap& CStoreObjectItem::GetIcon(QPixmap& out, int width, int height)
{
    out = m_object ? m_object->GetIcon(width, height) : QPixmap();
    return out;
}

// The store keeps the description with the address and the phone number as one comment, those
// two its last lines. The description keeps its own lines, empty ones too; an address or a phone
// number follows when there is one.
void CStoreObjectItem::GetDescription(QString& out)
{
    out.clear();
    if (!m_object)
        return;
    QStringList lines = m_object->GetComment().split(QLatin1Char('\n'));
    QStringList extra;
    for (int i = 0; i < 2 && lines.size() > 1; ++i)
        extra.prepend(lines.takeLast());
    extra.removeAll(QString());
    out = lines.join(QLatin1Char('\n'));
    for (const QString& line : extra)
        out += (out.isEmpty() ? QString() : QStringLiteral("\n")) + line;
}

double CStoreObjectItem::GetLatitude()
{
    return m_object ? m_object->GetLatitude() : 0.0;
}

double CStoreObjectItem::GetLongitude()
{
    return m_object ? m_object->GetLongitude() : 0.0;
}

CPickedStoreObjectItem::CPickedStoreObjectItem(const Shapes::IShapeObjectPtr& object,
                                               const Shapes::IShapesDataManagerPtr& owner)
    : CStoreObjectItem(object, owner)
{
    GetOrCreateSharedPositionProvider(m_provider);
}

CPickedStoreObjectItem::~CPickedStoreObjectItem()
{
    m_provider.reset();
}

ISearchableMapObject_Ptr CreatePickedStoreObjectItem(const Shapes::IShapeObjectPtr& object,
                                                     const Shapes::IShapesDataManagerPtr& owner)
{
    if (!object)
        return {};
    return ISearchableMapObject_Ptr(new CPickedStoreObjectItem(object, owner));
}

}  // namespace ns_PlaceSearch
