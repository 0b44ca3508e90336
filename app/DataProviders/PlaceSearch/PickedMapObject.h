// An object the map renderer drew under the cursor (a named point, line or area of the map's
// drawn object layers), as a search result: the name, position and type code come from the
// drawn object; the category name, icon and distance from the reference position are added.
#pragma once

#include "PlaceSearchObjects.h"
#include "SearchLocation.h"

#include <QString>

#include <cstdint>

namespace ns_PlaceSearch {

// What the map's quick information hands over of a drawn object; it keeps the object alive
// while a wrapper uses it.
class IDrawnMapObject {
public:
    virtual ~IDrawnMapObject() = default;
    // May be empty.
    virtual QString GetName() = 0;
    virtual double GetLongitude() = 0;
    virtual double GetLatitude() = 0;
    virtual uint16_t GetTypeCode() = 0;
    // 0 point, 1 line, 2 area.
    virtual int GetShapeClass() = 0;
};

class CPickedMapObject : public CMapObjectBase {
public:
    static constexpr int kPickedObjectType = 9;

    // Any shape class other than a point or a line counts as an area.
    static int NameTableOfShape(int shapeClass);
    static int SymbolKindOfShape(int shapeClass);

    // The object is not owned.
    explicit CPickedMapObject(IDrawnMapObject* object);

    int GetType() override { return kPickedObjectType; }
    // Its own name, else "[ %1 ]" with its category's name; empty when the category is unknown.
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetDescription(QString& out) override { out = QStringLiteral(""); }
    void GetAttributeValue(QString& out, const QString& /*key*/) override { out = QStringLiteral(""); }
    double GetLatitude() override;
    double GetLongitude() override;
    // The address data is the map-object base's: the name and position, kind 5, codes 0.

    void GetIconRef(ObjectIconRef& out) override;

private:
    IDrawnMapObject* m_object;
    CSharedPositionProvider_Ptr m_provider;
};

ISearchableMapObject_Ptr CreatePickedMapObject(IDrawnMapObject* object);

}  // namespace ns_PlaceSearch
