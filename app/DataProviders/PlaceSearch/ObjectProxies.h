// Stand-ins that the item views hand out for results: each question goes to the target once
// and the answer is kept, so that scrolling lists do not ask the results again and again.
// A proxy lives only as long as its view keeps it; nothing but the position information is
// ever dropped.
#pragma once

#include "PlaceSearchObjects.h"

namespace ns_PlaceSearch {

// The same object as a map object when it is one, else null; shares ownership.
ISearchableMapObject_Ptr ToMapObjectPtr(const ISearchableObject_Ptr& object);

class CSearchObjectProxy : public ISearchableObject, public IObjectCategories {
public:
    explicit CSearchObjectProxy(const ISearchableObject_Ptr& target);

    IObjectCategories* GetCategories() override { return this; }
    int IsMapObject() override { return 0; }
    int GetType() override;
    int GetReservedValue() override { return 0; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    ISearchableMapObject* AsMapObject() override;
    void GetIconRef(ObjectIconRef& out) override;
    void GetCategoryCodes(QList<uint32_t>& out) override;

private:
    ISearchableObject_Ptr m_target;
    QString m_name;
    QPixmap m_icon;
    uint16_t m_iconWidth = 0;
    uint16_t m_iconHeight = 0;
    QList<uint32_t> m_codes;
};

class CMapObjectProxy : public ISearchableMapObject, public IObjectCategories {
public:
    static constexpr double kNoCoordinate = -2e20;
    static constexpr double kNoDistance = -2.0;

    explicit CMapObjectProxy(const ISearchableObject_Ptr& object);

    IObjectCategories* GetCategories() override { return this; }
    int IsMapObject() override { return 1; }
    int GetType() override;
    int GetReservedValue() override { return 0; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    ISearchableMapObject* AsMapObject() override { return this; }

    CPositionInfo_Ptr GetPositionInfo() override;
    void GetDescription(QString& out) override;
    void GetAttributeValue(QString& out, const QString& key) override;
    int GetAttachmentCount(int kind) override;
    void GetAttachment(IAttachment_Ptr& out, int kind, int index) override;
    double GetDistance() override;
    double GetLatitude() override;
    double GetLongitude() override;
    void CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager* manager) override;
    void CreateGotoRoute(IRoute_Ptr& out) override;
    // The target's: the lists open a station's tide or current flow by its chart object.
    void GetMarineObject(IMarineChartObject_Ptr& out) override;
    void GetAddressData(IPOIAddressData_Ptr& out) override;
    void GetIconRef(ObjectIconRef& out) override;
    void GetCategoryCodes(QList<uint32_t>& out) override;

    // The next GetPositionInfo asks the target again.
    void DropPositionInfo() { m_positionInfo.reset(); }
    bool HasTarget() const { return !m_target.isNull(); }

private:
    ISearchableMapObject_Ptr m_target;
    QString m_name;
    QPixmap m_icon;
    uint16_t m_iconWidth = 0;
    uint16_t m_iconHeight = 0;
    double m_latitude = kNoCoordinate;
    double m_longitude = kNoCoordinate;
    double m_distance = kNoDistance;
    CPositionInfo_Ptr m_positionInfo;
    IPOIAddressData_Ptr m_addressData;
    QString m_description;
    QList<uint32_t> m_codes;
};

}  // namespace ns_PlaceSearch
