// The map object a POI list makes for the place its detail look-up found, for the detail
// screens, the map preview and the go-to functions. The detail, tide and nearby flows keep it
// long after the list has moved on to its next item, so it owns its place (taken over from the
// list's detail output, or a copy of it) and loads the texts of its description at
// construction.
#pragma once

#include "AddressDetails.h"
#include "ListRows.h"
#include "PlaceLists.h"
#include "PlaceSearchObjects.h"
#include "SearchFrontLinks.h"

#include <QPointer>
#include <QString>

#include <memory>

class cvnBCPlace;

namespace ns_PlaceSearch {

class CQuery_EventsMngrImpl;

// A new heap copy of a point of interest or group member (kinds 11, 12, 16, 17) with its
// position and attribute sections; null for any other place.
std::unique_ptr<cvnBCPlace> CopyMapObjectPlace(const cvnBCPlace& place);

class CPlaceMapObject : public CMapObjectBase {
public:
    static constexpr int kType = 7;

    // category (the list's category place) and events (the list's, which may go first) may be
    // null; a null place answers empty texts and a zero position.
    CPlaceMapObject(std::unique_ptr<cvnBCPlace> place, const SSourceQueryParams& params, Place_Ptr category,
                    CQuery_EventsMngrImpl* events);
    CPlaceMapObject(const CPlaceMapObject&) = delete;
    CPlaceMapObject& operator=(const CPlaceMapObject&) = delete;

    int GetType() override { return kType; }
    // The own name; without one "[ %1 ]" with the place's translated category name.
    QString& GetName(QString& out) override;
    // The symbol of the place's icon set and category, without a POI-specific one.
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetIconRef(ObjectIconRef& out) override;
    // One reference without a single map record, with the source's region word.
    QList<SMapRef> GetMapRefs();
    void GetCategoryCodes(QList<uint32_t>& out) override;
    void GetDescription(QString& out) override;
    // The value of the first attribute whose name equals key by the language sorting table; a
    // null text when none does.
    void GetAttributeValue(QString& out, const QString& key) override;
    // Also follows the list's ItemInfoCompleted; 1 only when every connection was made.
    int ConnectPositionChanged(QObject* receiver, const char* member, int type) override;
    // The place's own distance in kilometres; -1.0 when unknown.
    double GetDistance() override;
    double GetLatitude() override;
    double GetLongitude() override;
    // Name, position, icon set and category, then the place's attributes in order.
    void GetAddressData(IPOIAddressData_Ptr& out) override;

    // Done at construction; again only after the texts were dropped, which nothing does.
    void LoadTexts();
    const AddressDetails& Texts() const { return m_texts; }
    const cvnBCPlace* Place() const { return m_place.get(); }
    const SSourceQueryParams& Params() const { return m_params; }
    const Place_Ptr& CategoryPlace() const { return m_category; }

private:
    int IconSet() const;
    int CategoryNumber() const;

    std::unique_ptr<cvnBCPlace> m_place;
    SSourceQueryParams m_params;
    Place_Ptr m_category;
    QPointer<CQuery_EventsMngrImpl> m_events;
    bool m_textsLoaded = false;
    AddressDetails m_texts;
};

}  // namespace ns_PlaceSearch
