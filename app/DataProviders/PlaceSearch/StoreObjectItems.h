// A custom point of interest, polyline or polygon of the user geodata store as a place-search
// result: in the result lists of the custom map objects query and, in its picked form, under
// the user's tap on the map.
#pragma once

#include "PlaceSearchObjects.h"
#include "SearchLocation.h"
#include "ShapeInterfaces.h"

namespace ns_PlaceSearch {

inline constexpr int kStoreObjectItemType = 11;

class CStoreObjectItem : public CMapObjectBase {
public:
    // owner: the data manager the object reads through. The object only points at it, so the
    // item keeps it alive for as long as the object may still read (a later icon or
    // description), also after the query that made the item is gone.
    explicit CStoreObjectItem(const Shapes::IShapeObjectPtr& object, const Shapes::IShapesDataManagerPtr& owner = {});
    ~CStoreObjectItem() override;

    int GetType() override { return kStoreObjectItemType; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetDescription(QString& out) override;
    double GetLatitude() override;
    double GetLongitude() override;

    Shapes::IShapeObjectPtr GetStoreObject() const { return m_object; }

private:
    Shapes::IShapeObjectPtr m_object;
    Shapes::IShapesDataManagerPtr m_owner;
};

class CPickedStoreObjectItem : public CStoreObjectItem {
public:
    explicit CPickedStoreObjectItem(const Shapes::IShapeObjectPtr& object,
                                    const Shapes::IShapesDataManagerPtr& owner = {});
    ~CPickedStoreObjectItem() override;

private:
    CSharedPositionProvider_Ptr m_provider;
};

// The picked form for the map view; null for a null object.
ISearchableMapObject_Ptr CreatePickedStoreObjectItem(const Shapes::IShapeObjectPtr& object,
                                                     const Shapes::IShapesDataManagerPtr& owner = {});

}  // namespace ns_PlaceSearch
