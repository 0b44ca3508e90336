// One stored waypoint, or a new one not yet stored: its record, the store's flags and symbol,
// texts, icon, position and position information; edits field by field, projection from the
// current position, saving and deleting through the user-data manager.
#pragma once

#include "CMediaAttachments.h"
#include "UdoBases.h"
#include "UgdsRecords.h"
#include "WaypointInterfaces.h"

#include <QPixmap>
#include <QSharedPointer>

#include <memory>

namespace Waypoints {

// moc wants the QObject base first.
class CWaypoint : public UserDataObjects::UdoImplBase,
                  public IWaypoint,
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
    static constexpr uint32_t kName = 0x20;
    static constexpr uint32_t kCmt = 0x40;
    static constexpr uint32_t kDesc = 0x80;
    static constexpr uint32_t kSym = 0x100;
    static constexpr uint32_t kType = 0x200;
    static constexpr uint32_t kNamespace = 0x400;
    static constexpr uint32_t kFavorite = 0x800;

    // Id 0: a new waypoint at the current position with the default name and symbol.
    CWaypoint(UserDataObjects::UdoManagerBase* manager, UdoID_t id);
    CWaypoint(UserDataObjects::UdoManagerBase* manager, double latitude, double longitude, double altitude,
              const QString& name);
    ~CWaypoint() override;

    int GetKind() override { return 1; }
    UdoID_t GetId() override { return m_id; }
    QString GetName() override;
    QString GetTimeText() override;
    QString GetComment() override;
    bool IsFavorite() override { return (m_flags & 0x2) != 0; }
    bool HasMedia() override { return (m_flags & 0x1) != 0; }
    QString GetFilePath() override;
    uint16_t GetSymbolId() override { return m_symbolId; }
    QPixmap GetIcon(int width, int height) override;
    UserDataObjects::RoutePtr CreateGotoRoute() override;
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override;
    UserDataObjects::UdoPosition GetPosition() override;

    bool IsChildWaypoint() override { return m_isChild != 0; }
    QString GetChildCode() override;
    bool SetName(const QString& name) override;
    bool SetSymbol(int symbolId) override;
    bool SetComment(const QString& comment) override;
    void SetAltitude(const double* metres) override;
    void SetAltitudeText(const QString& text) override;
    void SetPositionFromTexts(const QString& first, const QString& second, const QString& third, int zoneIndex,
                              uint8_t primary) override;
    void SetPosition(double latitude, double longitude) override;
    void SetFavorite(bool on) override;
    void Project(const QString& bearingText, const QString& distanceText, int unitIndex) override;
    int Save() override;
    int Delete() override;
    UserDataObjects::CMediaAttachments* Media() override { return this; }
    UgdsGpxRecord* GetRecord() override { return m_record.get(); }

    QByteArray GetStoredText(int selector) override;

    UgdsXmlRecord* Record() const { return m_record.get(); }
    uint32_t Flags() const { return m_flags; }

public slots:
    void OnPositionChange() override { m_positionInfoStale = 1; }

private:
    UserDataObjects::UgdsManager* Ugds() const;
    void MakeBlankRecord();
    QString DefaultName() const;
    void WritePosition(double latitude, double longitude);
    void PositionChanged();
    void SetHasMedia(bool on) override { m_flags = on ? (m_flags | 0x1u) : (m_flags & ~0x1u); }

    uint32_t m_flags = 0;
    uint16_t m_symbolId = 0;
    std::unique_ptr<WaypointRecord> m_record;
    uint8_t m_isChild = 0;
    uint8_t m_positionInfoStale = 1;
    QSharedPointer<UserDataObjects::CPositionInfo> m_positionInfo;
    QPixmap m_icon;
};

}  // namespace Waypoints
