// A feature of the vector map that the user picked (a point of interest, a line or an area),
// as a search result: read once from the place search's map view when it is made (name,
// position snapped onto the feature, symbol, description and the text and picture files
// attached to it), then answered from what was kept.
#pragma once

#include "AddressDetails.h"
#include "CategoryNames.h"
#include "PlaceSearchAttachment.h"
#include "PlaceSearchObjects.h"
#include "SearchLocation.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ns_PlaceSearch {

// The map view's pick record: bytes 4-11 the feature identifier, 16-23 the latitude and 24-31
// the longitude (doubles, degrees); the rest is kept as it came.
constexpr int kPickRecordSize = 32;
using MapPickRecord = std::array<uint8_t, kPickRecordSize>;
constexpr int kPickFeatureIdOffset = 4;
constexpr int kPickFeatureIdSize = 8;
MapPickRecord MakePickRecord(const uint8_t (&featureId)[kPickFeatureIdSize], double latitude, double longitude);
double PickLatitude(const MapPickRecord& pick);
double PickLongitude(const MapPickRecord& pick);

// One file of a map feature's media collection: its type text ("JPG") and its bytes, read
// between an open and a close.
class IMapMediaItem {
public:
    virtual ~IMapMediaItem() = default;
    virtual QString GetTypeText() = 0;
    virtual int GetSize() = 0;
    virtual bool Open() = 0;
    // The bytes read, at most count.
    virtual int Read(void* buffer, int count) = 0;
    virtual void Close() = 0;
};

// An attachment over a map media item, which it owns. The data is read on first need and kept.
class CMapMediaAttachment : public IAttachment {
public:
    // Larger files are not read: their size counts as 0.
    static constexpr int kMaxDataBytes = 16 * 1024 * 1024;

    explicit CMapMediaAttachment(std::unique_ptr<IMapMediaItem> item);

    int GetKind() override { return m_kind; }
    void GetTypeText(QString& out) override { out = m_type; }
    int GetSize() override;
    // Null for a size of 0 or when the item does not open; the bytes end in an extra 0.
    const void* GetData() override;

private:
    std::unique_ptr<IMapMediaItem> m_item;
    int m_kind = kOtherAttachment;
    QString m_type;
    QByteArray m_data;
};

// What a pick reads of its feature.
struct MapFeatureFacts {
    // The feature category byte (11 point, 12 area, 13 line, 15, 16 point of interest, ...).
    int category = -1;
    // The feature's category and subcategory codes.
    uint8_t nameKind = 0;
    uint8_t nameFlags = 0;
    uint16_t typeCode = 0;
    uint16_t specificCode = 0;
    QString name;
    // On entry the picked position; the position on the feature's geometry after a snap.
    double longitude = 0.0;
    double latitude = 0.0;
    // Read only when details are asked for: the media collection in its order and the
    // formatted description of the record filled from the feature.
    std::vector<std::unique_ptr<IMapMediaItem>> media;
    QString description;
};

// Reads the picked feature through the place search's map view; false when there is no view or
// the feature does not open. withDetails: read the media and fill details as well.
using MapFeatureReader =
    std::function<bool(const MapPickRecord& pick, bool withDetails, AddressDetails& details, MapFeatureFacts& out)>;
// An empty reader puts the map engine's back.
void SetMapFeatureReader(MapFeatureReader reader);
// The map engine's reader.
bool ReadMapFeatureFromEngine(const MapPickRecord& pick, bool withDetails, AddressDetails& details,
                              MapFeatureFacts& out);

class CMapFeatureObject : public CMapObjectBase {
public:
    // Result type numbers by feature category.
    static constexpr int kAreaFeatureType = 12;
    static constexpr int kPointLineFeatureType = 7;
    static constexpr int kPoiFeatureType = 4;
    static int TypeOfCategory(int category);

    // withoutDescription: neither attachments nor description are read (no caller asks it).
    explicit CMapFeatureObject(const MapPickRecord& pick, bool withoutDescription = false);

    int GetType() override { return m_type; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetDescription(QString& out) override { out = m_description; }
    int GetAttachmentCount(int kind) override;
    void GetAttachment(IAttachment_Ptr& out, int kind, int index) override;
    void Clone(ISearchableMapObject_Ptr& out) override;
    double GetDistance() override { return kDistanceUnknown; }
    double GetLatitude() override { return m_position.latitude; }
    double GetLongitude() override { return m_position.longitude; }
    double GetAltitude() override { return m_position.altitude; }
    void GetAddressData(IPOIAddressData_Ptr& out) override { out = m_addressData; }

    void GetIconRef(ObjectIconRef& out) override;
    void GetCategoryCodes(QList<uint32_t>& out) override;

    // Whether the feature was read (a map view existed and the feature opened).
    bool IsRead() const { return m_read; }

private:
    MapPickRecord m_pick;
    bool m_withoutDescription;
    IPOIAddressData_Ptr m_addressData;
    QString m_description;
    int m_type = kAreaFeatureType;
    GeoPosition3D m_position;
    CSharedPositionProvider_Ptr m_provider;
    QList<IAttachment_Ptr> m_attachments[kAttachmentListCount];
    AddressDetails m_details;
    QList<PlaceCategoryCodes> m_categoryCodes;
    // What the address data holds, kept for the answers also when no address data is made.
    bool m_read = false;
    QString m_name;
    int m_symbolKind = kNoSymbolKind;
    int m_typeCode = 0;
    int m_specificCode = 0;
};

ISearchableMapObject_Ptr CreateMapFeatureObject(const MapPickRecord& pick);

}  // namespace ns_PlaceSearch
