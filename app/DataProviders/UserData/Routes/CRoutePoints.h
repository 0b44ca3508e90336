// The points of one route as store records, and the point objects the screens see: views onto
// a record of the list and copies that own theirs. Records are held in shared ownership, so a
// view stays valid after its record (or the one before it) left the list.
#pragma once

#include "RouteInterfaces.h"
#include "UdoBases.h"
#include "UgdsRouteFormat.h"

#include <QCache>
#include <QPixmap>
#include <QSharedPointer>

#include <memory>

namespace Routes {

using RecordPtr = std::shared_ptr<RoutePoint>;

// The record fields.
namespace RoutePointFields {
inline constexpr int kNameUnits = 120;
// Elevation in metres of the word at 16, and that word with the elevation replaced (the flags
// byte kept). The elevation is held within the word's 24 bits.
double Elevation(const RoutePoint& record);
void SetElevation(RoutePoint& record, double metres);
int Origin(const RoutePoint& record);
void SetOrigin(RoutePoint& record, int code);
QString Name(const RoutePoint& record);
void SetName(RoutePoint& record, const QString& name);
// Longitude, latitude in degrees of the store units.
double Longitude(const RoutePoint& record);
double Latitude(const RoutePoint& record);
void SetPosition(RoutePoint& record, double latitude, double longitude);
// The origin code of a place-search result's type.
int OriginOfPlaceType(int type);
// The default symbol of route points, and a record's bounds made safe for reading.
uint16_t DefaultSymbol();
void Fix(RoutePoint& record);
}  // namespace RoutePointFields

class CRoutePoint : public UserDataObjects::UdoImplBase, public IRoutePoint {
    Q_OBJECT

public:
    CRoutePoint(UserDataObjects::UdoManagerBase* manager, UdoID_t routeId, RecordPtr record,
                std::shared_ptr<const RoutePoint> previous);
    ~CRoutePoint() override;

    int GetKind() override { return 0; }
    UdoID_t GetId() override { return m_id; }
    QString GetName() override;
    QString GetTimeText() override { return QString(); }
    QString GetComment() override { return QString(); }
    bool IsFavorite() override { return false; }
    bool HasMedia() override;
    QString GetFilePath() override;
    uint16_t GetSymbolId() override;
    QPixmap GetIcon(int width, int height) override;
    UserDataObjects::RoutePtr CreateGotoRoute() override;
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override;
    QString GetText() override;
    UserDataObjects::UdoPosition GetPosition() override;
    bool SetName(const QString& name) override;
    QSharedPointer<UserDataObjects::IUdoObject> GetLinkedObject() override { return {}; }

    const RoutePoint& Record() const { return *m_record; }
    RoutePoint& Record() { return *m_record; }

public slots:
    void OnPositionChange() override { m_positionStale = 1; }

protected:
    UserDataObjects::UgdsManager* Ugds() const;

    RecordPtr m_record;
    std::shared_ptr<const RoutePoint> m_previous;
    QSharedPointer<UserDataObjects::CPositionInfo> m_positionInfo;
    uint8_t m_positionStale = 1;
    QPixmap m_icon;
};

// Owns its own copy of a record.
class CRoutePointCopy final : public CRoutePoint {
    Q_OBJECT

public:
    CRoutePointCopy(UserDataObjects::UdoManagerBase* manager, UdoID_t routeId, const RoutePoint& record,
                    std::shared_ptr<const RoutePoint> previous);
};

class CRoutePoints final : public IRoutePoints, public IRoutePointRecords {
public:
    CRoutePoints(UserDataObjects::UdoManagerBase* manager, int cacheSize);
    ~CRoutePoints() override;

    int Count() override { return static_cast<int>(m_records.size()); }
    IRoutePointPtr GetPoint(int index) override;
    QVector<RoutePoint> GetRecords() override;

    IRoutePointPtr GetPointForEdit(int index);
    IRoutePointPtr InsertPoint(int index, const RoutePoint& record);
    bool MovePoint(int from, int to);
    bool DeletePoint(int index);
    bool Load(UdoID_t routeId);
    bool Save(UdoID_t routeId);

    bool IsModified() const { return m_modified != 0; }
    UdoID_t RouteId() const { return m_routeId; }

private:
    UserDataObjects::UgdsManager* Ugds() const;
    std::shared_ptr<const RoutePoint> PreviousOf(int index) const;

    UserDataObjects::UdoManagerBase* m_manager = nullptr;
    uint8_t m_modified = 0;
    UdoID_t m_routeId = 0;
    QVector<RecordPtr> m_records;
    QCache<int, IRoutePointPtr> m_cache;
};

}  // namespace Routes
