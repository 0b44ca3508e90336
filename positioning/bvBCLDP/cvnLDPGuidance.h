// What the location data processing uses of its neighbours on the guidance side, reached
// through interfaces so that positioning runs before their owners exist: the active route
// list (item 0x03000015, shared by reference), the maneuver generator and the process-wide
// track and route player. The maneuver generator is routing's (cvnIManeuverGenerator.h). Tests
// and the owners install theirs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CRoadSegment.h"
#include "cvnCRefCountedData.h"
#include "cvnLDPRecords.h"
#include "cvnIManeuverGenerator.h"
#include "cvnMMResult.h"
#include "cvnPVTData.h"

class CMapHandle;
class IMapDbSession;
class cvnIRoutePath;

// The value of ACTIVE_ROUTELIST: a state word (1 and 2 carry a route), the route path (may
// be none) and the count handed to the simulator as its route number.
class cvnILDPRouteList : public cvnCRefCountedData {
public:
    virtual int32_t State() const = 0;
    virtual const cvnIRoutePath* Path() const = 0;
    virtual int32_t Count() const = 0;

protected:
    using cvnCRefCountedData::cvnCRefCountedData;
};

// The track and route player.
class cvnILDPTrackPlayer {
public:
    virtual ~cvnILDPTrackPlayer() = default;
    // kind 0 a stored track, 1 a stored route: 0 started, -1 failed.
    virtual int Start(int32_t object, int32_t startIndex, int32_t kind) = 0;
    virtual void SetSpeedFactor(float factor) = 0;
    virtual void SetOption1(int32_t value) = 0;
    virtual void SetOption2(int32_t value) = 0;
    virtual void SetInterval(int32_t seconds) = 0;
    virtual void Seek(int32_t value, int32_t kind) = 0;
    // Below 0 at the end or on error, 0 nothing new, 1 or more a new position.
    virtual int NextPosition(cvnPVTData_t& out, cvnExtSimState_t& state) = 0;
    virtual void Stop() = 0;
};
// The process-wide player, or none.
void cvnLDP_SetTrackPlayer(cvnILDPTrackPlayer* player);
cvnILDPTrackPlayer* cvnLDP_TrackPlayer();
