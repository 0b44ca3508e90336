// One stored geocache, or a new one not yet stored: its record, the store's flags (status,
// favourite, media, child waypoints) and symbol, the value-set fields, the logs with the time
// to find and the status they give, the summary text, saving and deleting. The log objects and
// the log list borrow the cache's record: they must not outlive the cache object.
#pragma once

#include "CMediaAttachments.h"
#include "CvnDataConsumer.h"
#include "cvnDataIDs.h"
#include "GeocacheInterfaces.h"
#include "UdoBases.h"
#include "UgdsRecords.h"

#include <QPixmap>
#include <QSharedPointer>

#include <memory>

namespace Geocaches {

// The index of the lowest set bit, -1 when none or not below count.
int LowestIndex(uint32_t bits, int count);
// Forgets the resolved type symbols (the next conversion reads the symbol table again).
void ResetTypeSymbols();
// The status of a cache's store flags (bits 13 to 15).
GeocacheStatus StatusFromFlags(uint32_t flags);

class CGeocacheLog {
public:
    // Record fields.
    static constexpr uint32_t kId = 0x1;
    static constexpr uint32_t kDate = 0x2;
    static constexpr uint32_t kType = 0x4;
    static constexpr uint32_t kFinder = 0x8;
    static constexpr uint32_t kFinderId = 0x10;
    static constexpr uint32_t kText = 0x20;
    static constexpr uint32_t kEncoded = 0x40;

    CGeocacheLog(bool editable, GeocacheLogRecord* record) : m_editable(editable ? 1 : 0), m_record(record) {}
    virtual ~CGeocacheLog() = default;

    virtual bool IsEditable() { return m_editable != 0; }
    virtual QString GetId() { return Value(kId); }
    virtual QString GetDate() { return Value(kDate); }
    virtual int GetType() { return ParseLogType(Value(kType)); }
    virtual QString GetFinder() { return Value(kFinder); }
    virtual QString GetFinderId() { return Value(kFinderId); }
    virtual QString GetText() { return Value(kText); }
    virtual bool IsTextEncoded();
    virtual bool SetText(const QString& text);
    // "%1 min" from the last time-to-find note of the text; null without one.
    virtual QString GetTimeToFind();
    virtual bool AppendMediaNote(const QString& mediaName);

private:
    QString Value(uint32_t field) const { return m_record != nullptr ? m_record->GetValue(field) : QString(); }

    uint8_t m_editable;
    GeocacheLogRecord* m_record;
};

class CGeocacheLogList {
public:
    // recordLogs borrowed (may be null); readOnly owned (may be null).
    CGeocacheLogList(GeocacheLogList* recordLogs, std::unique_ptr<GeocacheLogList> readOnly)
        : m_logs(recordLogs), m_readOnly(std::move(readOnly))
    {
    }
    virtual int GetCount();
    // The record's logs first (editable), then the read-only ones; null out of range.
    virtual CGeocacheLogPtr GetLog(int index);
    virtual ~CGeocacheLogList() = default;
    virtual CGeocacheLogPtr FindFirst(int logTypeMask);

private:
    int RecordCount() const { return m_logs != nullptr ? static_cast<int>(m_logs->size()) : 0; }

    GeocacheLogList* m_logs;
    std::unique_ptr<GeocacheLogList> m_readOnly;
};

// Reads the guidance record the producer holds: subscribing delivers it at once.
class CGuidanceReader : public CvnDataConsumer {
    Q_OBJECT

public:
    CGuidanceReader();
    ~CGuidanceReader() override;
    // The elapsed seconds of the guidance; 0 when nothing was delivered.
    int32_t ReadElapsedSeconds();

public slots:
    void OnDataArrived(int dataId, int index);

private:
    int32_t m_elapsed = 0;
};

// moc wants the QObject base first.
class CGeocacheImpl : public UserDataObjects::UdoImplBase,
                      public IGeocache,
                      public UserDataObjects::CFlaggedMediaAttachments,
                      public UserDataObjects::IRecordTextSource {
    Q_OBJECT

public:
    // Record fields.
    static constexpr uint32_t kVersion = 0x1;
    static constexpr uint32_t kLat = 0x2;
    static constexpr uint32_t kLon = 0x4;
    static constexpr uint32_t kEle = 0x8;
    static constexpr uint32_t kTime = 0x10;
    static constexpr uint32_t kCode = 0x20;
    static constexpr uint32_t kCmt = 0x40;
    static constexpr uint32_t kSym = 0x80;
    static constexpr uint32_t kWptType = 0x100;
    static constexpr uint32_t kCvnNamespace = 0x200;
    static constexpr uint32_t kFavorite = 0x400;
    static constexpr uint32_t kCacheId = 0x800;
    static constexpr uint32_t kCacheNamespace = 0x1000;
    static constexpr uint32_t kName = 0x2000;
    static constexpr uint32_t kOwner = 0x4000;
    static constexpr uint32_t kCacheType = 0x8000;
    static constexpr uint32_t kContainer = 0x10000;
    static constexpr uint32_t kDifficulty = 0x20000;
    static constexpr uint32_t kTerrain = 0x40000;
    static constexpr uint32_t kShortDescription = 0x80000;
    static constexpr uint32_t kLongDescription = 0x100000;
    static constexpr uint32_t kHint = 0x200000;
    static constexpr uint32_t kTravelBug = 0x400000;
    static constexpr uint32_t kFavoritePoints = 0x800000;
    // The fields of an imported cache's partial save.
    static constexpr uint32_t kPartialSaveMask = 0x7B337;

    // Store flags.
    static constexpr uint32_t kFlagMedia = 0x1;
    static constexpr uint32_t kFlagFavorite = 0x2;
    static constexpr uint32_t kFlagChildWaypoints = 0x800;
    static constexpr uint32_t kStatusMask = 0xE000;
    static constexpr uint32_t kStatusNotFound = 0x2000;
    static constexpr uint32_t kStatusNotAttempted = 0x4000;
    static constexpr uint32_t kStatusNeedsMaintenance = 0x8000;

    // The guidance record whose elapsed time is the time to find.
    static constexpr uint32_t kGuidanceId = CVN_ID_P2P_GUIDANCE;

    // Id 0: a new cache at the current position.
    CGeocacheImpl(UserDataObjects::UdoManagerBase* manager, UdoID_t id);
    ~CGeocacheImpl() override;

    int GetKind() override { return 2; }
    UdoID_t GetId() override { return m_id; }
    QString GetName() override { return Value(kName); }
    QString GetTimeText() override;
    QString GetComment() override { return Value(kCmt); }
    bool IsFavorite() override { return false; }
    bool HasMedia() override { return (m_flags & kFlagMedia) != 0; }
    QString GetFilePath() override;
    uint16_t GetSymbolId() override { return m_symbolId; }
    QPixmap GetIcon(int width, int height) override;
    UserDataObjects::RoutePtr CreateGotoRoute() override;
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override;
    UserDataObjects::UdoPosition GetPosition() override;

    bool IsUserCreated() override;
    QString GetGcId() override { return Value(kCode); }
    uint32_t GetContainer() override;
    GeocacheStatus GetStatus() override;
    uint32_t GetTerrain() override;
    uint32_t GetDifficulty() override;
    QString GetOwner() override { return Value(kOwner); }
    QString GetHint() override { return Value(kHint); }
    QString GetShortDescription() override { return Value(kShortDescription); }
    QString GetLongDescription() override { return Value(kLongDescription); }
    bool HasTrackables() override { return !Value(kTravelBug).isEmpty(); }
    QString GetSummaryHtml() override;
    int GetFavoritePoints() override;
    bool IsRouteDestination() override;
    CGeocacheLogListPtr GetLogs(int maximum) override;
    int GetAttributeCount() override;
    CGeocacheAttributesPtr GetAttributes() override;
    bool HasChildWaypoints() override { return m_hasChildWaypoints != 0; }

    bool SetName(const QString& name) override;
    bool SetType(uint32_t typeBit) override;
    bool SetSymbol(int symbolId) override;
    void SetPosition(double latitude, double longitude, double altitude) override;
    bool SetDifficulty(uint32_t ratingBit) override { return SetField(kDifficulty, GetRatingText(ratingBit, false)); }
    bool SetTerrain(uint32_t ratingBit) override { return SetField(kTerrain, GetRatingText(ratingBit, false)); }
    bool SetContainer(uint32_t sizeBit) override { return SetField(kContainer, GetSizeText(sizeBit, false)); }
    bool SetShortDescription(const QString& text) override { return SetField(kShortDescription, text); }
    bool SetLongDescription(const QString& text) override { return SetField(kLongDescription, text); }
    bool SetHint(const QString& text) override { return SetField(kHint, text); }
    bool SetStatus(GeocacheStatus status, const QString& comment) override;
    void ClearFavorite() override;
    bool AddLog(int logTypeBit, const QString& text) override;
    bool DeleteLog(int index) override;
    int DeleteLogs(int logTypeMask) override;
    int Save(bool full) override;
    int Delete() override;
    UserDataObjects::CMediaAttachments* Media() override { return this; }
    UgdsGpxRecord* GetRecord() override { return m_record.get(); }

    QByteArray GetStoredText(int selector) override;

    GeocacheRecord* Record() const { return m_record.get(); }
    uint32_t Flags() const { return m_flags; }
    // The guidance's elapsed seconds while this cache is the active route's destination; -1
    // otherwise.
    int TimeToFindSeconds();

public slots:
    void OnPositionChange() override { m_positionInfoStale = 1; }

private:
    UserDataObjects::UgdsManager* Ugds() const;
    UnitFormatter* Formatter() const;
    QString Value(uint32_t field) const { return m_record ? m_record->GetValue(field) : QString(); }
    bool SetField(uint32_t field, const QString& text) { return m_record && m_record->SetValue(field, text) != 0; }
    void MakeEmptyRecord();
    void InitNew();
    uint32_t ReadRating(uint32_t field, const char* message);
    void SetStatusBits(uint32_t bits) { m_flags = (m_flags & ~kStatusMask) | bits; }
    void StatusFromLogs();
    void PositionChanged();
    void SetHasMedia(bool on) override { m_flags = on ? (m_flags | kFlagMedia) : (m_flags & ~kFlagMedia); }

    uint32_t m_flags = 0;
    uint16_t m_symbolId = 0;
    std::unique_ptr<GeocacheRecord> m_record;
    uint8_t m_hasChildWaypoints = 0;
    uint8_t m_positionInfoStale = 1;
    QSharedPointer<UserDataObjects::CPositionInfo> m_positionInfo;
    QPixmap m_icon;
};

}  // namespace Geocaches
