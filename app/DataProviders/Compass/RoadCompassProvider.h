// The road compass's data: the way to the active route's current point. Distance to the
// target and cross-track error come from the point-to-point guidance (item
// CVN_ID_P2P_GUIDANCE); the bearing is computed on request from the route's origin to that
// point, against magnetic north while NORTH_REFERENCE is 0 (Magnetic).
//
// Made and destroyed by the road compass screen. Interface thread only: the bus values arrive
// through the consumer's queued OnDataArrived and the getters read the copies kept here.
#pragma once

#include "CvnDataConsumer.h"
#include "cvnDataIDs.h"
#include "cvnOffRoadGuidanceData.h"

#include <cstdint>

class RoadCompassProvider : public CvnDataConsumer {
    Q_OBJECT

public:
    static constexpr uint32_t kGuidanceId = CVN_ID_P2P_GUIDANCE;
    static constexpr float kDeclinationYear = 2009.0f;

    // The magnetic declination in degrees at (latitude, longitude) in a decimal year.
    using DeclinationSource = float (*)(float latitude, float longitude, float year);

    // By default the declination model of the platform.
    explicit RoadCompassProvider(DeclinationSource declination = nullptr);
    ~RoadCompassProvider() override;
    RoadCompassProvider(const RoadCompassProvider&) = delete;
    RoadCompassProvider& operator=(const RoadCompassProvider&) = delete;

    // The route manager's answer: non-zero while a route is active.
    int HasActiveRoute();
    // Metres, from the last guidance; 0 before any.
    double GetDistanceToTarget();
    // Metres off the course line, negative when the target lies to the left.
    double GetCrossTrackError();
    // Metres from the active route's origin to its current point, with the forward azimuth in
    // bearing (degrees, less the declination when magnetic, not brought back into 0..360).
    // 0 with bearing untouched when there is no route, the route is in another state than 0
    // or 1, or it cannot give the point.
    double GetTargetBearing(double& bearing);

    bool IsMagnetic() const { return m_magnetic; }

public slots:
    void OnDataArrived(int dataId, int index);

private:
    DeclinationSource m_declination;
    cvnOffRoadGuidanceData_t m_guidance;
    bool m_magnetic = false;
};
