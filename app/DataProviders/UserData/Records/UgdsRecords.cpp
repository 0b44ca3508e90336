#include "UgdsRecords.h"

namespace {

QString VersionText(int gpxForm)
{
    return gpxForm == 1 ? QStringLiteral("1.0") : QStringLiteral("1.1");
}

template <class Record, class... Args>
std::unique_ptr<Record> MakeValid(Args&&... args)
{
    auto record = std::make_unique<Record>(std::forward<Args>(args)...);
    if (!record->IsValid())
        return nullptr;
    return record;
}

}  // namespace

std::unique_ptr<AbAddressRecord> CreateAbAddressRecord() { return MakeValid<AbAddressRecord>(); }
std::unique_ptr<GeocacheLogRecord> CreateGeocacheLogRecord() { return MakeValid<GeocacheLogRecord>(); }
std::unique_ptr<MediaRecord> CreateMediaRecord() { return MakeValid<MediaRecord>(); }

UgdsGpxRecord::UgdsGpxRecord(int recordType, int gpxForm, UserDataObjects::IRecordTextSource* source)
    : UgdsXmlRecord(recordType, gpxForm), m_textSource(source)
{
}

UgdsGpxRecord::~UgdsGpxRecord() = default;

MediaList* UgdsGpxRecord::GetMediaList()
{
    if (!m_mediaList)
        LoadMediaList(this, FetchStoredText(MediaListSelector()), 0xFFFFFFFFu);
    return m_mediaList.get();
}

QByteArray UgdsGpxRecord::FetchStoredText(int selector) const
{
    return m_textSource ? m_textSource->GetStoredText(selector) : QByteArray();
}

QByteArray UgdsGpxRecord::EncodeMediaList(int gpxForm, int encoding) const
{
    return m_mediaList ? EncodeMediaListGpx(gpxForm, encoding, m_mediaList.get()) : QByteArray();
}

uint32_t WaypointRecord::Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool)
{
    return WriteWithMediaList(this, bytes, mask, withDeclaration, forceUtf8);
}

// Logs and attributes go before the media list, then the base.
GeocacheRecord::~GeocacheRecord()
{
    m_logs.reset();
    m_attributes.reset();
}

uint32_t GeocacheRecord::Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool skipLogs)
{
    return WriteGeocacheWithLogs(this, bytes, mask, withDeclaration, forceUtf8, skipLogs);
}

uint32_t TrackRecord::Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool)
{
    return WriteWithMediaList(this, bytes, mask, withDeclaration, forceUtf8);
}

uint32_t TrackRecord::WriteWithoutMedia(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8)
{
    return BaseWrite(bytes, mask, withDeclaration, forceUtf8);
}

uint32_t RouteRecord::Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool)
{
    return WriteWithMediaList(this, bytes, mask, withDeclaration, forceUtf8);
}

std::unique_ptr<WaypointRecord> CreateWaypointRecord(int gpxForm, UserDataObjects::IRecordTextSource* source)
{
    if (gpxForm == 0)
        return nullptr;
    auto record = MakeValid<WaypointRecord>(gpxForm, source);
    if (record) {
        record->SetValue(0x1, VersionText(gpxForm));
        record->SetValue(0x400, CvnExtNamespace());
    }
    return record;
}

std::unique_ptr<GeocacheRecord> CreateGeocacheRecord(int gpxForm, UserDataObjects::IRecordTextSource* source)
{
    if (gpxForm == 0)
        return nullptr;
    auto record = MakeValid<GeocacheRecord>(gpxForm, source);
    if (record) {
        record->SetValue(0x1, VersionText(gpxForm));
        record->SetValue(0x200, CvnExtNamespace());
        record->SetValue(0x1000, GroundspeakCacheNamespace());
    }
    return record;
}

std::unique_ptr<TrackRecord> CreateTrackRecord(int gpxForm, UserDataObjects::IRecordTextSource* source)
{
    if (gpxForm == 0)
        return nullptr;
    auto record = MakeValid<TrackRecord>(gpxForm, source);
    if (record) {
        record->SetValue(0x1, VersionText(gpxForm));
        record->SetValue(0x8, CvnExtNamespace());
    }
    return record;
}

std::unique_ptr<RouteRecord> CreateRouteRecord(int gpxForm, UserDataObjects::IRecordTextSource* source)
{
    if (gpxForm == 0)
        return nullptr;
    auto record = MakeValid<RouteRecord>(gpxForm, source);
    if (record) {
        record->SetValue(0x1, VersionText(gpxForm));
        record->SetValue(0x2, XmlSchemaNamespace());
        record->SetValue(0x4, XmlSchemaInstanceNamespace());
        record->SetValue(0x10, GpxSchemaLocation());
        record->SetValue(0x20, Gpx11Namespace());
        record->SetValue(0x100, CvnExtNamespace());
        record->SetValue(0x8, GpxCreatorText());
    }
    return record;
}

std::unique_ptr<RoutePointGpxRecord> CreateRoutePointGpxRecord(int gpxForm)
{
    if (gpxForm == 0)
        return nullptr;
    auto record = MakeValid<RoutePointGpxRecord>(gpxForm);
    if (record)
        record->SetValue(0x1, VersionText(gpxForm));
    return record;
}

std::unique_ptr<TrackHeaderRecord> CreateTrackHeaderRecord() { return MakeValid<TrackHeaderRecord>(); }
std::unique_ptr<RouteHeaderRecord> CreateRouteHeaderRecord() { return MakeValid<RouteHeaderRecord>(); }
std::unique_ptr<AddressBookItemRecord> CreateAddressBookItemRecord() { return MakeValid<AddressBookItemRecord>(); }
std::unique_ptr<GeocacheSummaryRecord> CreateGeocacheSummaryRecord() { return MakeValid<GeocacheSummaryRecord>(); }
std::unique_ptr<ShortPointRecord> CreateShortPointRecord() { return MakeValid<ShortPointRecord>(); }
std::unique_ptr<KmlMapObjectRecord> CreateKmlMapObjectRecord() { return MakeValid<KmlMapObjectRecord>(); }
std::unique_ptr<CategoryRecord> CreateCategoryRecord() { return MakeValid<CategoryRecord>(); }

std::unique_ptr<UgdsXmlRecord> CreateRecordFromText(int requestType, const QByteArray& text, uint32_t mask,
                                                    UserDataObjects::IRecordTextSource* source)
{
    std::unique_ptr<UgdsXmlRecord> record;
    switch (requestType) {
    case UGDS_REC_WAYPOINT: record = CreateWaypointRecord(GpxFormOfText(UGDS_REC_WAYPOINT, text), source); break;
    case UGDS_REC_GEOCACHE:
    case UGDS_REC_NEW_GEOCACHE:
        record = CreateGeocacheRecord(GpxFormOfText(UGDS_REC_GEOCACHE, text), source);
        break;
    case UGDS_REC_TRACK: record = CreateTrackRecord(GpxFormOfText(UGDS_REC_TRACK, text), source); break;
    case UGDS_REC_ROUTE: record = CreateRouteRecord(GpxFormOfText(UGDS_REC_ROUTE, text), source); break;
    case UGDS_REC_ROUTE_POINT: record = CreateRoutePointGpxRecord(GpxFormOfText(UGDS_REC_ROUTE_POINT, text)); break;
    case UGDS_REC_TRACK_HEADER: record = CreateTrackHeaderRecord(); break;
    case UGDS_REC_ROUTE_HEADER: record = CreateRouteHeaderRecord(); break;
    case UGDS_REC_ADDRESS_BOOK_ITEM: record = CreateAddressBookItemRecord(); break;
    case UGDS_REC_GEOCACHE_SUMMARY: record = CreateGeocacheSummaryRecord(); break;
    case UGDS_REC_SHORT_POINT: record = CreateShortPointRecord(); break;
    case UGDS_REC_KML_MAP_OBJECT: record = CreateKmlMapObjectRecord(); break;
    case UGDS_REC_CATEGORY: record = CreateCategoryRecord(); break;
    default: return nullptr;
    }
    if (record && mask != 0)
        record->Parse(text, mask);
    return record;
}

int SetNewGeocacheForm(GeocacheRecord* record)
{
    if (record == nullptr || record->FieldSet() == nullptr)
        return 0;
    constexpr int kNewGeocacheSchema = 5;
    if (record->FieldSet()->Schema() == kNewGeocacheSchema)
        return 1;
    if (SwitchRecordSchema(record->FieldSet(), kNewGeocacheSchema) != 1)
        return 0;
    record->SetValue(0x1, QStringLiteral("1.1"));
    return 1;
}
