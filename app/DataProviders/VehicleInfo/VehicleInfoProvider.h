// The map screen's vehicle information: the navigation mode from the routing method and the
// active trip's status (computing it also tells the positioning component its road mode), the
// current street from the positioning component, the current maneuver, and the turn list of the
// active route read from the route calculation's maneuver table. Interface thread only.
#pragma once

#include "ActiveRouteServices.h"
#include "CvnDataConsumer.h"
#include "IVehicleInfo.h"
#include "cvnCurrentManeuver.h"
#include "cvnDataIDs.h"
#include "cvnManeuverText.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class VehicleInfoProvider : public CvnDataConsumer, public IVehicleInfo {
    Q_OBJECT

public:
    static constexpr uint32_t kCurrentManeuverId = CVN_ID_CURRENT_MANEUVER;
    static constexpr uint32_t kCurrentStreetId = 0x0200000D;
    // Active-trip status bits.
    static constexpr int kTripStarted = 0x1;
    static constexpr int kRouteCalculated = 0x2;
    static constexpr int kManeuversAvailable = 0x4;

    VehicleInfoProvider();
    ~VehicleInfoProvider() override;

    bool ConnectCurrentStreet(QObject* receiver, const char* slot) override;
    bool DisconnectCurrentStreet(QObject* receiver, const char* slot) override;
    bool ConnectCurrentManeuver(QObject* receiver, const char* slot) override;
    bool DisconnectCurrentManeuver(QObject* receiver, const char* slot) override;
    bool ConnectVNmode(QObject* receiver, const char* slot) override;
    bool DisconnectVNmode(QObject* receiver, const char* slot) override;
    const QList<Maneuver>& GetManeuverList() override;
    bool ConnectCurrentManeuverIDX(QObject* receiver, const char* slot) override;
    bool DisconnectCurrentManeuverIDX(QObject* receiver, const char* slot) override;

    // The maneuver picture for a maneuver's type, sub-type and flag; types 19 and 20 look at
    // the active route.
    int IconNumber(int type, int subType, bool flag) const;

    bool IsItemSubscribed(uint32_t dataId) const;

signals:
    void VNmode(IVehicleInfo::VNmode_e mode);
    void CurrentStreet(QString street);
    void CurrentManeuver(IVehicleInfo::Maneuver maneuver);
    void CurrentManeuverIDX(int index);
    void SigPrivateRouteModeChanged(int method);

public slots:
    void OnDataArrived(int dataId, int index);
    void OnActiveTripStatus(int status);
    void OnRouteModeChanged(int method);

private:
    // Also sends the road mode to the positioning component.
    VNmode_e ComputeMode();
    QString CurrentStreetText() const;
    Maneuver CurrentManeuverValue() const;
    Maneuver MakeManeuver(const QString& text, int32_t distance, int32_t time, int icon) const;
    bool ConnectCounted(const char* signal, QObject* receiver, const char* slot, uint32_t dataId, int& count);
    bool DisconnectCounted(const char* signal, QObject* receiver, const char* slot, uint32_t dataId, int& count);
    void EmitCounted(uint32_t dataId);
    void ClearTurnList();

    cvnCurrentManeuver_t m_maneuver;
    cvnStreetName_t m_street;
    int32_t m_routingMethod = -1;  // not yet known: counts as on road
    int32_t m_streetConnections = 0;
    int32_t m_maneuverConnections = 0;
    int32_t m_tripStatus = 0;
    std::shared_ptr<const IRouteManeuverTable> m_heldTable;
    QList<Maneuver> m_turnList;
    // Table entries read into the turn list so far (an entry that could not be read is skipped,
    // not read again at the next call).
    int m_tableEntriesRead = 0;
};
