#include "PickedMapObject.h"

#include "CategoryNames.h"
#include "ObjectIcons.h"

namespace ns_PlaceSearch {

namespace {

// The specific symbol code of a drawn object: none of its own.
constexpr int kDrawnSpecificCode = 0;

}  // namespace

int CPickedMapObject::NameTableOfShape(int shapeClass)
{
    switch (shapeClass) {
    case 0:
        return 5;
    case 1:
        return 1;
    default:
        return 2;
    }
}

int CPickedMapObject::SymbolKindOfShape(int shapeClass)
{
    switch (shapeClass) {
    case 0:
        return 5;
    case 1:
        return 1;
    default:
        return 0;
    }
}

CPickedMapObject::CPickedMapObject(IDrawnMapObject* object) : m_object(object)
{
    GetOrCreateSharedPositionProvider(m_provider);
}

QString& CPickedMapObject::GetName(QString& out)
{
    out = m_object != nullptr ? m_object->GetName() : QString();
    if (out.isEmpty() && m_object != nullptr) {
        const QString category =
            CategoryIndex::Instance().FindName(m_object->GetTypeCode(), NameTableOfShape(m_object->GetShapeClass()));
        if (!category.isNull())
            out = QStringLiteral("[ %1 ]").arg(category);
    }
    if (out.isNull())
        out = QStringLiteral("");
    return out;
}

QPixmap& CPickedMapObject::GetIcon(QPixmap& out, int width, int height)
{
    if (m_object == nullptr) {
        out = GetDefaultObjectIcon();
        return out;
    }
    out = GetSymbolIcon(SymbolKindOfShape(m_object->GetShapeClass()), m_object->GetTypeCode(), kDrawnSpecificCode,
                        width, height);
    return out;
}

double CPickedMapObject::GetLatitude()
{
    return m_object != nullptr ? m_object->GetLatitude() : 0.0;
}

double CPickedMapObject::GetLongitude()
{
    return m_object != nullptr ? m_object->GetLongitude() : 0.0;
}

void CPickedMapObject::GetIconRef(ObjectIconRef& out)
{
    if (m_object == nullptr) {
        out = ObjectIconRef();
        return;
    }
    out = ObjectIconRef(static_cast<uint32_t>(SymbolKindOfShape(m_object->GetShapeClass())), m_object->GetTypeCode(),
                        static_cast<int16_t>(kDrawnSpecificCode));
}

ISearchableMapObject_Ptr CreatePickedMapObject(IDrawnMapObject* object)
{
    return ISearchableMapObject_Ptr(new CPickedMapObject(object));
}

}  // namespace ns_PlaceSearch
