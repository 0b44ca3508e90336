// The dashboard root screen's distance to the current target and the target's geocache. The
// destination is taken once, at construction, from the active route; it is not followed when
// the route changes later. The distance comes from the off-road guidance record (item
// CVN_ID_P2P_GUIDANCE), followed from the first ConnectDistance on while there is something to
// guide to; otherwise that call announces the absence of a distance once.
//
// Interface thread only.
#pragma once

#include "CvnDataConsumer.h"
#include "cvnDataIDs.h"
#include "DashboardGeocacheServices.h"
#include "IDashboardRootScreenProvider.h"
#include "cvnOffRoadGuidanceData.h"

#include <QString>

#include <cstdint>
#include <memory>

class DashboardRootScreenProvider : public CvnDataConsumer, public IDashboardRootScreenProvider {
    Q_OBJECT
    Q_INTERFACES(IDashboardRootScreenProvider)

public:
    static constexpr uint32_t kGuidanceId = CVN_ID_P2P_GUIDANCE;
    // The distance text when there is none.
    static const QString kNoDistance;

    DashboardRootScreenProvider();
    ~DashboardRootScreenProvider() override;

    std::shared_ptr<Geocaches::IGeocacheHeaderInfo> GetDestinationGeocache() override;
    QString GetActiveRouteType() override;
    void ConnectDistance(const QObject* receiver, const char* member) override;

signals:
    void distance(QString value, QString unit);

public slots:
    void OnDataArrived(int dataId, int index);

private:
    // Model kinds 1 and 2 show the distance along any active route; the others only to a
    // geocache.
    static bool FollowsAnyRoute();

    std::shared_ptr<DashboardServices::IGeocacheSource> m_geocaches;
    bool m_destinationIsGeocache = false;
    uint32_t m_destinationId = 0;
    bool m_connected = false;
    cvnOffRoadGuidanceData_t m_guidance;
};
