// The record classes of the stored objects and the lists that live inside their texts:
// geocache logs and attributes, media lists and the addresses of an address-book entry.
//
// Item lists are split by plain substring searches over the raw bytes; only each item's slice
// goes through the XML parser. Records are used by one thread at a time.
#pragma once

#include "IRecordTextSource.h"
#include "UgdsXmlRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct cvnXmlDocument;
struct cvnXmlElement;

// ---- item records -------------------------------------------------------------------------

class AbAddressRecord final : public UgdsXmlRecord {
public:
    AbAddressRecord() : UgdsXmlRecord(UGDS_REC_ADDRESS, 0) {}
};

class GeocacheLogRecord final : public UgdsXmlRecord {
public:
    GeocacheLogRecord() : UgdsXmlRecord(UGDS_REC_GEOCACHE_LOG, 0) {}
};

// Fields: 0x1 the file path, 0x2 the media type text, 0x4 the media point's id (decimal).
class MediaRecord final : public UgdsXmlRecord {
public:
    MediaRecord() : UgdsXmlRecord(UGDS_REC_MEDIA, 0) {}
};

std::unique_ptr<AbAddressRecord> CreateAbAddressRecord();
std::unique_ptr<GeocacheLogRecord> CreateGeocacheLogRecord();
std::unique_ptr<MediaRecord> CreateMediaRecord();

// A negative id marks the attribute as not present.
struct GcAttribute {
    int32_t id = 0;
    QString text;
};

using AbAddressList = std::vector<std::unique_ptr<AbAddressRecord>>;
using GeocacheLogList = std::vector<std::unique_ptr<GeocacheLogRecord>>;
using GcAttributeList = std::vector<GcAttribute>;
using MediaList = std::vector<std::unique_ptr<MediaRecord>>;

inline constexpr int kMaxGeocacheLogs = 20;

// ---- record classes -------------------------------------------------------------------------

// A GPX record with a media list; the list is read from the object's stored text on first use.
class UgdsGpxRecord : public UgdsXmlRecord {
public:
    UgdsGpxRecord(int recordType, int gpxForm, UserDataObjects::IRecordTextSource* source);
    ~UgdsGpxRecord() override;

    virtual QString GetMainElementName() const = 0;
    virtual MediaList* GetMediaList();

    QByteArray FetchStoredText(int selector) const;
    // The media list alone as GPX text in the form and text encoding; empty without a list.
    QByteArray EncodeMediaList(int gpxForm, int encoding) const;

    UserDataObjects::IRecordTextSource* TextSource() const { return m_textSource; }
    // The loaded list or null; the list functions below fill and replace it.
    MediaList* LoadedMediaList() const { return m_mediaList.get(); }
    void SetMediaList(std::unique_ptr<MediaList> list) { m_mediaList = std::move(list); }

protected:
    // The selector of the stored text that holds the media list.
    virtual int MediaListSelector() const { return 0; }

private:
    UserDataObjects::IRecordTextSource* m_textSource = nullptr;
    std::unique_ptr<MediaList> m_mediaList;
};

class WaypointRecord final : public UgdsGpxRecord {
public:
    WaypointRecord(int gpxForm, UserDataObjects::IRecordTextSource* source)
        : UgdsGpxRecord(UGDS_REC_WAYPOINT, gpxForm, source)
    {
    }
    QString GetMainElementName() const override { return QStringLiteral("wpt"); }
    uint32_t Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool skipLogs) override;
};

class GeocacheRecord final : public UgdsGpxRecord {
public:
    GeocacheRecord(int gpxForm, UserDataObjects::IRecordTextSource* source)
        : UgdsGpxRecord(UGDS_REC_GEOCACHE, gpxForm, source)
    {
    }
    ~GeocacheRecord() override;
    QString GetMainElementName() const override { return QStringLiteral("wpt"); }
    uint32_t Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool skipLogs) override;

    GeocacheLogList* LoadedLogs() const { return m_logs.get(); }
    void SetLogs(std::unique_ptr<GeocacheLogList> logs) { m_logs = std::move(logs); }
    GcAttributeList* LoadedAttributes() const { return m_attributes.get(); }
    void SetAttributes(std::unique_ptr<GcAttributeList> attributes) { m_attributes = std::move(attributes); }

private:
    std::unique_ptr<GeocacheLogList> m_logs;
    std::unique_ptr<GcAttributeList> m_attributes;
};

class TrackRecord final : public UgdsGpxRecord {
public:
    TrackRecord(int gpxForm, UserDataObjects::IRecordTextSource* source)
        : UgdsGpxRecord(UGDS_REC_TRACK, gpxForm, source)
    {
    }
    QString GetMainElementName() const override { return QStringLiteral("trk"); }
    uint32_t Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool skipLogs) override;
    // The track's own text; its media list is stored apart.
    virtual uint32_t WriteWithoutMedia(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8);

protected:
    int MediaListSelector() const override { return UGDS_REC_MEDIA; }
};

class RouteRecord final : public UgdsGpxRecord {
public:
    RouteRecord(int gpxForm, UserDataObjects::IRecordTextSource* source)
        : UgdsGpxRecord(UGDS_REC_ROUTE, gpxForm, source)
    {
    }
    QString GetMainElementName() const override { return QStringLiteral("rte"); }
    uint32_t Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool skipLogs) override;
};

class RoutePointGpxRecord final : public UgdsXmlRecord {
public:
    explicit RoutePointGpxRecord(int gpxForm) : UgdsXmlRecord(UGDS_REC_ROUTE_POINT, gpxForm) {}
};

// The plain XML records.
template <int Type>
class UgdsPlainRecord final : public UgdsXmlRecord {
public:
    UgdsPlainRecord() : UgdsXmlRecord(Type, 0) {}
};
using TrackHeaderRecord = UgdsPlainRecord<UGDS_REC_TRACK_HEADER>;
using RouteHeaderRecord = UgdsPlainRecord<UGDS_REC_ROUTE_HEADER>;
using AddressBookItemRecord = UgdsPlainRecord<UGDS_REC_ADDRESS_BOOK_ITEM>;
using GeocacheSummaryRecord = UgdsPlainRecord<UGDS_REC_GEOCACHE_SUMMARY>;
using ShortPointRecord = UgdsPlainRecord<UGDS_REC_SHORT_POINT>;
using KmlMapObjectRecord = UgdsPlainRecord<UGDS_REC_KML_MAP_OBJECT>;
using CategoryRecord = UgdsPlainRecord<UGDS_REC_CATEGORY>;

// ---- creators (null when the field set cannot be made; GPX records null for form 0) ----------

std::unique_ptr<WaypointRecord> CreateWaypointRecord(int gpxForm, UserDataObjects::IRecordTextSource* source);
std::unique_ptr<GeocacheRecord> CreateGeocacheRecord(int gpxForm, UserDataObjects::IRecordTextSource* source);
std::unique_ptr<TrackRecord> CreateTrackRecord(int gpxForm, UserDataObjects::IRecordTextSource* source);
std::unique_ptr<RouteRecord> CreateRouteRecord(int gpxForm, UserDataObjects::IRecordTextSource* source);
std::unique_ptr<RoutePointGpxRecord> CreateRoutePointGpxRecord(int gpxForm);
std::unique_ptr<TrackHeaderRecord> CreateTrackHeaderRecord();
std::unique_ptr<RouteHeaderRecord> CreateRouteHeaderRecord();
std::unique_ptr<AddressBookItemRecord> CreateAddressBookItemRecord();
std::unique_ptr<GeocacheSummaryRecord> CreateGeocacheSummaryRecord();
std::unique_ptr<ShortPointRecord> CreateShortPointRecord();
std::unique_ptr<KmlMapObjectRecord> CreateKmlMapObjectRecord();
std::unique_ptr<CategoryRecord> CreateCategoryRecord();

// The record of a request type made from a stored text and parsed with the mask (not parsed
// for mask 0); request types 2 and 3 both give a geocache record. Null for a type without a
// record, a GPX text of an unknown version, or an invalid field set.
std::unique_ptr<UgdsXmlRecord> CreateRecordFromText(int requestType, const QByteArray& text, uint32_t mask,
                                                    UserDataObjects::IRecordTextSource* source = nullptr);

// 1 when the record now uses the new-geocache schema with version "1.1".
int SetNewGeocacheForm(GeocacheRecord* record);

// ---- lists ---------------------------------------------------------------------------------

std::unique_ptr<AbAddressList> ParseAbAddressList(const QByteArray& bytes, uint32_t mask);
// maxCount below 1: no limit.
std::unique_ptr<GeocacheLogList> ParseGeocacheLogs(const QByteArray& bytes, int maxCount, uint32_t mask);
std::unique_ptr<MediaList> ParseMediaList(const QByteArray& bytes, uint32_t mask);

int LoadGeocacheLogs(GeocacheRecord* record, const QByteArray& bytes, int maxCount);
GeocacheLogList* GetGeocacheLogs(GeocacheRecord* record);
int RemoveGeocacheLog(GeocacheRecord* record, int index);
int AddGeocacheLog(GeocacheRecord* record, const QString& type, const QString& date, const QString& text);
int WriteGeocacheLogs(cvnXmlElement* logsElement, const GeocacheLogList* logs);
void DeleteGeocacheLogs(GeocacheRecord* record);

bool ParseGcAttribute(const QString& elementText, GcAttribute& item, bool withText);
int ScanGcAttributes(const QByteArray& bytes, GcAttributeList* list, bool withText);
int GetGcAttributeCount(GeocacheRecord* record);
bool LoadGcAttributes(GeocacheRecord* record, const QByteArray& bytes, bool withText);
GcAttributeList* GetGcAttributes(GeocacheRecord* record);

int LoadMediaList(UgdsGpxRecord* record, const QByteArray& bytes, uint32_t mask);
int FindMediaByPath(UgdsGpxRecord* record, const QString& path);
int AddOrUpdateMedia(UgdsGpxRecord* record, const QString& path, const QString& type, bool lookUp);
int RemoveMedia(UgdsGpxRecord* record, int index);
int RemoveMediaByPath(UgdsGpxRecord* record, const QString& path);
int RemoveMediaByType(UgdsGpxRecord* record, const QString& type);
void DeleteMediaList(std::unique_ptr<MediaList>& list);
void DeleteRecordMediaList(UgdsGpxRecord* record);

// The media list alone as GPX text, the encoding left as "%1" in the declaration.
QString BuildMediaListGpx(int gpxForm, const MediaList* list);
// encoding 1 UTF-8, 2 UTF-16 with FF FE; anything else or an empty text gives empty bytes.
QByteArray EncodeMediaListGpx(int gpxForm, int encoding, const MediaList* list);
int WriteMediaListElements(cvnXmlElement* element, const MediaList* list);
// The record's fields merged into the text as a tree, with its media list; the caller frees it.
cvnXmlDocument* BuildGpxWithMediaList(UgdsGpxRecord* record, const QByteArray& bytes, uint32_t& mask);
uint32_t WriteWithMediaList(UgdsGpxRecord* record, QByteArray& bytes, uint32_t mask, bool withDeclaration,
                            bool forceUtf8);
uint32_t WriteGeocacheWithLogs(GeocacheRecord* record, QByteArray& bytes, uint32_t mask, bool withDeclaration,
                               bool forceUtf8, bool skipLogs);
