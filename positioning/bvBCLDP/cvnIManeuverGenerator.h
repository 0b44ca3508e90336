// The maneuver generator as the location data processing codes against it: the routing
// library installs its services at start-up (positioning never links routing), and the
// location data processing creates one generator on first need through them.
#pragma once

#include "IMapDbSession.h"
#include "cvnLDPRecords.h"
#include "cvnMGUpcomingList.h"
#include "cvnMMResult.h"
#include "cvnManeuver.h"

#include <cstdint>

class cvnIManeuverGenerator {
public:
    virtual ~cvnIManeuverGenerator() = default;
    virtual int SetDbSession(IMapDbSession* mapSet) = 0;
    // 0 when the result was taken; the getters then do the result's work once.
    virtual int ProcessMatch(const cvnMMResult_t* result) = 0;
    virtual int GetManeuverList(cvnManeuverList& out) = 0;
    virtual int GetCurrentManeuver(cvnManeuver& out) = 0;
    virtual int GetNextManeuver(cvnManeuver& out) = 0;
    // out holds at least the configured text capacity.
    virtual int GetManeuverText(char16_t* out) = 0;
    virtual int IsOnFreeway() = 0;
    // The generator's list (valid until the next call) or null; the distance to the fork.
    virtual const cvnMGUpcomingList* GetUpcomingSegments(uint32_t& distance) = 0;
};

class cvnIManeuverServices {
public:
    virtual ~cvnIManeuverServices() = default;
    // Null when the generator cannot be made; destroyed with delete.
    virtual cvnIManeuverGenerator* CreateGenerator(IMapDbSession* mapSet, const cvnMGConfig_t* config) = 0;
};

// The process's services slot: null until the routing library installs its own.
inline cvnIManeuverServices*& cvnMG_ServicesSlot()
{
    static cvnIManeuverServices* services = nullptr;
    return services;
}
inline void cvnMG_InstallServices(cvnIManeuverServices* services) { cvnMG_ServicesSlot() = services; }
inline cvnIManeuverServices* cvnMG_GetServices() { return cvnMG_ServicesSlot(); }
