// The result objects of the place database's points of interest and group members, and the
// attachment over a place's media item. A point of interest fills its description, its
// attribute record and its attachment positions once, on first need; a group member fills its
// record at construction and formats it on every description.
#pragma once

#include "AddressDetails.h"
#include "PlaceSearchAttachment.h"
#include "PlaceSearchObjects.h"
#include "SearchFrontLinks.h"
#include "SearchLocation.h"

#include <QList>
#include <QPointer>
#include <QString>

class CMapHandle;
class cvnPlaceDetail;
class cvnPlaceMediaDetail;

namespace ns_PlaceSearch {

class CQuery_EventsMngrImpl;

// Where a result was found: the map database and its map.
struct PlaceResultContext {
    CMapHandle* dbHandle = nullptr;
    MapReference map;
};

// An attachment's place in a point of interest: its attribute entry and the media item in it.
struct AttachmentPosition {
    int entry = 0;
    int item = 0;
    bool operator==(const AttachmentPosition&) const = default;
};
using AttachmentPositions = QList<AttachmentPosition>;

// Takes a counted reference to a place media item: the item itself when it may be shared,
// else a new counted copy. Null for null or when memory runs out. Release it with
// cvnPlaceDetail::ReleasePlaceDetail.
cvnPlaceDetail* AcquirePlaceMediaItem(cvnPlaceDetail* item);

// Keeps the media item alive while it lives.
class CPlaceMediaAttachment : public IAttachment {
public:
    explicit CPlaceMediaAttachment(cvnPlaceDetail* item);
    ~CPlaceMediaAttachment() override;
    CPlaceMediaAttachment(const CPlaceMediaAttachment&) = delete;
    CPlaceMediaAttachment& operator=(const CPlaceMediaAttachment&) = delete;

    int GetKind() override { return m_kind; }
    void GetTypeText(QString& out) override { out = m_type; }
    int GetSize() override;
    const void* GetData() override;

private:
    int m_kind = kOtherAttachment;
    QString m_type;
    cvnPlaceDetail* m_reference = nullptr;
    const cvnPlaceMediaDetail* m_media = nullptr;
};

class CPoiResult : public CMapObjectBase {
public:
    static constexpr int kType = 4;
    static constexpr int kSymbolKind = 5;

    // category and subcategory may be null.
    CPoiResult(Place_Ptr place, const PlaceResultContext& context, Place_Ptr category, Place_Ptr subcategory);

    int GetType() override { return kType; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetCategoryCodes(QList<uint32_t>& out) override;
    void GetDescription(QString& out) override;
    void GetAttributeValue(QString& out, const QString& key) override;
    int GetAttachmentCount(int kind) override;
    // Null for a kind above 3 or an index outside that kind's positions.
    void GetAttachment(IAttachment_Ptr& out, int kind, int index) override;
    double GetLatitude() override;
    double GetLongitude() override;
    void GetAddressData(IPOIAddressData_Ptr& out) override;

    const Place_Ptr& Place() const { return m_place; }
    const PlaceResultContext& Context() const { return m_context; }
    const Place_Ptr& CategoryPlace() const { return m_category; }
    const Place_Ptr& SubcategoryPlace() const { return m_subcategory; }
    // Filled on first need.
    const AddressDetails& Details();
    const AttachmentPositions& Positions(int kind);

private:
    friend void FillAddressDetailsWithMedia(CPoiResult& result);

    Place_Ptr m_place;
    PlaceResultContext m_context;
    Place_Ptr m_category;
    Place_Ptr m_subcategory;
    QString m_description;
    AddressDetails m_details;
    bool m_filled = false;
    AttachmentPositions m_positions[kAttachmentListCount];
};

class CGroupMemberResult : public CMapObjectBase {
public:
    static constexpr int kType = 7;

    // group and events may be null; the events object is the query's and may go first.
    CGroupMemberResult(Place_Ptr place, const PlaceResultContext& context, Place_Ptr group,
                       CQuery_EventsMngrImpl* events);

    int GetType() override { return kType; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetCategoryCodes(QList<uint32_t>& out) override;
    void GetDescription(QString& out) override;
    void GetAttributeValue(QString& out, const QString& key) override;
    // Also follows the query's ItemInfoCompleted; 1 only when every connection was made.
    int ConnectPositionChanged(QObject* receiver, const char* member, int type) override;
    double GetLatitude() override;
    double GetLongitude() override;
    void GetAddressData(IPOIAddressData_Ptr& out) override;

    const Place_Ptr& Place() const { return m_place; }
    const PlaceResultContext& Context() const { return m_context; }
    const Place_Ptr& GroupPlace() const { return m_group; }
    const AddressDetails& Details() const { return m_details; }

private:
    friend void FillAddressDetailsFromPlace(CGroupMemberResult& result);

    Place_Ptr m_place;
    PlaceResultContext m_context;
    Place_Ptr m_group;
    QPointer<CQuery_EventsMngrImpl> m_events;
    AddressDetails m_details;
    bool m_filled = false;
};

}  // namespace ns_PlaceSearch
