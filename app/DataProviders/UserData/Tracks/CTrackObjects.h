// The track objects: the read side over the store's precomputed track header (list rows,
// details) and the editable track with its GPX record (editing, saving, saving the active
// track as a new track).
#pragma once

#include "TrackInterfaces.h"
#include "UdoBases.h"
#include "UgdsRecords.h"

#include <QPixmap>

#include <memory>

namespace Tracks {

// Fields of the track header.
namespace Header {
constexpr uint32_t kName = 0x1;
constexpr uint32_t kMinTime = 0x2;
constexpr uint32_t kMaxTime = 0x4;
constexpr uint32_t kLength = 0x8;
constexpr uint32_t kNumOfPoints = 0x10;
constexpr uint32_t kMinEle = 0x20;
constexpr uint32_t kMaxEle = 0x40;
constexpr uint32_t kShowOnMap = 0x80;
constexpr uint32_t kFirstLat = 0x100;
constexpr uint32_t kFirstLon = 0x200;
constexpr uint32_t kFirstEle = 0x400;
constexpr uint32_t kLastLat = 0x800;
constexpr uint32_t kLastLon = 0x1000;
constexpr uint32_t kLastEle = 0x2000;
constexpr uint32_t kCreationTime = 0x4000;
constexpr uint32_t kFavorite = 0x8000;
constexpr uint32_t kReversed = 0x10000;
constexpr uint32_t kArea = 0x20000;
constexpr uint32_t kPerimeter = 0x40000;
constexpr uint32_t kMinLat = 0x80000;
constexpr uint32_t kMaxLat = 0x100000;
constexpr uint32_t kMinLon = 0x200000;
constexpr uint32_t kMaxLon = 0x400000;
constexpr uint32_t kSym1 = 0x800000;
constexpr uint32_t kHasAttach = 0x1000000;
}  // namespace Header

// Fields of the track's GPX record.
namespace Gpx {
constexpr uint32_t kVersion = 0x1;
constexpr uint32_t kName = 0x2;
constexpr uint32_t kDesc = 0x4;
constexpr uint32_t kNamespace = 0x8;
constexpr uint32_t kFavorite = 0x10;
constexpr uint32_t kTime = 0x20;
constexpr uint32_t kReverse = 0x40;
constexpr uint32_t kVisibility = 0x80;
constexpr uint32_t kTime2Find = 0x100;
constexpr uint32_t kSym1 = 0x200;
constexpr uint32_t kSym2 = 0x400;
constexpr uint32_t kSym3 = 0x800;
constexpr uint32_t kXsi = 0x1000;
constexpr uint32_t kXsd = 0x2000;
constexpr uint32_t kCreator = 0x4000;
constexpr uint32_t kSchemaLocation = 0x8000;
constexpr uint32_t kXmlns = 0x10000;
}  // namespace Gpx

class CTrackInfoImpl : public UserDataObjects::UdoImplBase, public virtual ITrackInfo {
    Q_OBJECT

public:
    CTrackInfoImpl(UserDataObjects::UdoManagerBase* manager, UdoID_t id);
    CTrackInfoImpl(UserDataObjects::UdoManagerBase* manager, UdoID_t id, bool activeEntry);
    ~CTrackInfoImpl() override;

    int GetKind() override { return static_cast<int>(UserDataObjects::UdoKind::Tracks); }
    UdoID_t GetId() override { return m_id; }
    void GetName(QString& out) override;
    void GetTimeText(QString& out) override { out.clear(); }
    void GetComment(QString& out) override { out = QStringLiteral("Not Impl"); }
    bool IsFavorite() override;
    bool HasMedia() override;
    void GetFilePath(QString& out) override;
    void GetPointCountText(QString& out) override;
    void GetLengthText(QString& out) override;
    void GetElevationChangeText(QString& out) override;
    void GetPerimeterText(QString& out) override;
    void GetAreaText(QString& out) override;
    void GetAreaCostTexts(QString& costText, QString& rateText) override;
    QSharedPointer<QObject> GetReservedPointer() override { return {}; }
    bool ConnectTrackUpdated(const QObject* receiver, const char* member) override;
    bool DisconnectTrackUpdated(const QObject* receiver, const char* member) override;
    QObject* GetQObject() override { return this; }
    void GetStartTimeText(QString& out) override { out = HeaderValue(Header::kMinTime); }
    void GetEndTimeText(QString& out) override { out = HeaderValue(Header::kMaxTime); }
    bool IsVisible() override;
    int GetMinElevation() override;
    int GetMaxElevation() override;
    bool IsActiveTrack() override { return GetId() == kActiveTrackId; }
    RouteManager::IRoutePtr CreateRoute(bool trackRoute) override;
    bool GetRouteBounds(RouteManager::IRoutePtr route, RouteManager::RouteCorner& out1,
                        RouteManager::RouteCorner& out2) override;
    void GetPoints(std::vector<TrackPoint>& out) override;
    void GetCreationTimeText(QString& out) override;
    void GetCreationDateText(QString& out) override;
    bool IsReversed() override;
    bool IsActiveTrackEntry() override { return m_activeEntry != 0; }
    bool IsNotAvailable() override { return !m_header; }
    void FollowActiveTrack(bool follow) override;
    uint16_t GetSymbolId() override { return m_symbolId; }
    void GetIcon(QPixmap& out) override;
    void GetDateText(QString& out) override { out = HeaderValue(Header::kMinTime); }

    virtual void CopyHeaderFrom(const CTrackInfoImpl* other);

    // The header as read (null when it could not be).
    const UgdsXmlRecord* HeaderRecord() const { return m_header.get(); }

signals:
    void sigTrackUpdated(const Tracks::ITrackInfo* track, unsigned int bits);
    void sigOnDataRecalculated();

public slots:
    void OnActiveTrackUpdated(const cvnDGeodeticPos3D_t& position);

protected:
    UgdsManager* Ugds() const;
    QString HeaderValue(uint32_t mask) const;
    void SetHeaderValue(uint32_t mask, const QString& text);
    // The header read from the store with the reference point; none: without one.
    void ReadHeader(const std::optional<UserDataObjects::UdoPosition>& reference);
    void PrepareTexts();
    void EmitUpdated(unsigned bits) { emit sigTrackUpdated(this, bits); }
    QString NotAvailable() const;

    std::unique_ptr<UgdsXmlRecord> m_header;
    UnitFormatter* m_formatter = nullptr;
    QString m_elevationChangeText;
    QString m_lengthText;
    QString m_creationDateText;
    uint16_t m_symbolId = 0;
    QPixmap m_icon;
    uint8_t m_activeEntry = 0;
};

// Gives ITrack's symbol id its own overrider beside ITrackInfo's.
class TrackEditSide : public ITrack {
public:
    uint16_t GetSymbolId() final { return GetEditSymbolId(); }
    virtual uint16_t GetEditSymbolId() = 0;
};

class CTrack : public CTrackInfoImpl, public TrackEditSide, public UserDataObjects::IRecordTextSource {
    Q_OBJECT

public:
    // Id 0: a new track from the active track, with the new-track defaults.
    CTrack(UserDataObjects::UdoManagerBase* manager, UdoID_t id);
    ~CTrack() override;

    // The read side answered from the GPX record.
    void GetName(QString& out) override;
    void GetComment(QString& out) override;
    bool IsFavorite() override;
    bool HasMedia() override;
    bool IsVisible() override;
    bool IsReversed() override;
    void GetIcon(QPixmap& out) override;

    // Media, each change announced.
    UserDataObjects::IMediaItemPtr AddMedia(const QString& path, int kind) override;
    int RemoveMedia(int index) override;
    int RemoveMedia(const QString& path) override;
    int RemoveMediaOfKind(int kind) override;
    int SyncMedia(QStringList paths, int kind) override;
    UgdsGpxRecord* GetRecord() override { return m_gpx.get(); }

    bool ConnectOnSetName(const QObject* sender, const char* signal) override;
    bool DisconnectOnSetName(const QObject* sender, const char* signal) override;
    bool ConnectOnSetSymbolID(const QObject* sender, const char* signal) override;
    bool DisconnectOnSetSymbolID(const QObject* sender, const char* signal) override;
    bool ConnectOnSetIsVisible(const QObject* sender, const char* signal) override;
    bool DisconnectOnSetIsVisible(const QObject* sender, const char* signal) override;
    bool ConnectOnTogleIsVisible(const QObject* sender, const char* signal) override;
    bool DisconnectOnTogleIsVisible(const QObject* sender, const char* signal) override;
    bool ConnectOnSave(const QObject* sender, const char* signal) override;
    bool DisconnectOnSave(const QObject* sender, const char* signal) override;
    bool ConnectOnSetDescription(const QObject* sender, const char* signal) override;
    bool DisconnectOnSetDescription(const QObject* sender, const char* signal) override;
    bool ConnectOnSetFavoriteStatus(const QObject* sender, const char* signal) override;
    bool DisconnectOnSetFavoriteStatus(const QObject* sender, const char* signal) override;
    bool ConnectOnSetIsReversed(const QObject* sender, const char* signal) override;
    bool DisconnectOnSetIsReversed(const QObject* sender, const char* signal) override;
    bool ConnectOnTogleIsFavorite(const QObject* sender, const char* signal) override;
    bool DisconnectOnTogleIsFavorite(const QObject* sender, const char* signal) override;

    int SetName(const QString& name) override;
    void SetVisible(bool visible) override;
    void ToggleVisible() override { SetVisible(!IsVisible()); }
    int Save() override;
    void SetDescription(const QString& text) override;
    void SetFavorite(bool favourite) override;
    void SetReversed(bool reversed) override;
    void ToggleFavorite() override { SetFavorite(!IsFavorite()); }
    void ToggleReversed() override { SetReversed(!IsReversed()); }
    bool IsModified() override { return m_modified != 0; }
    void GetDurationText(QString& out) override;
    void GetTimeToFindText(QString& out) override;
    void SetCreationTimeNow() override;
    void SetSymbolById(int symbolId) override;
    void GetSymbolName(QString& out) override;
    uint16_t GetEditSymbolId() override;
    QByteArray GetStoredText(int selector) override;

    virtual int SetSymbolName(const QString& name);

    TrackRecord* Gpx() const { return m_gpx.get(); }

public slots:
    void OnSetName(const QString& name) { SetName(name); }
    void OnSetSymbolID(unsigned short symbolId) { SetSymbolById(symbolId); }
    void OnSetIsVisible(bool visible) { SetVisible(visible); }
    void OnTogleIsVisible() { ToggleVisible(); }
    void OnSetDescription(const QString& text) { SetDescription(text); }
    void OnSetFavoriteStatus(bool favourite) { SetFavorite(favourite); }
    void OnSetIsReversed(bool reversed) { SetReversed(reversed); }
    void OnTogleIsFavorite() { ToggleFavorite(); }
    void OnTogleIsReversed() { ToggleReversed(); }
    void OnSave() { Save(); }

private:
    bool ConnectSlot(const QObject* sender, const char* signal, const char* slot);
    bool DisconnectSlot(const QObject* sender, const char* signal, const char* slot);
    void CompleteGpxHeader();
    void WriteSymbolNames(const QString& name);
    int MediaChanged(int result);

    std::unique_ptr<TrackRecord> m_gpx;
    uint8_t m_modified = 0;
};

}  // namespace Tracks
