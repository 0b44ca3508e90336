// The trip computer of the guidance subsystem, as the navigation-information component uses
// it: a current and a cumulative trip record kept up to date from the detailed position feed
// and saved in the active trip file and its ".cum" companion.
//
// The guidance subsystem provides the implementation and installs its factory at start-up;
// until then cvnTrip_Create has nothing to create.
#pragma once

#include <atomic>
#include <cstdint>

#include "NavInfoTripData.h"
#include "NavInfoTripReset.h"
#include "cvnDetailedPVTData.h"

// The trip computer's own record: the fields of NavInfoTripData plus the two elevation totals
// that are kept for the computer alone (never published).
struct cvnTripRecord {
    double startTime = 0.0;
    double lastUpdateTime = 0.0;
    double totalTime = 0.0;
    double distance = 0.0;
    double maxSpeed = 0.0;
    double averageMovingSpeed = 0.0;
    double movingDistance = 0.0;
    int16_t stateFlags = 0;
    int16_t formatMarker = NavInfoTripData::kFormatMarker;
    double movingTime = 0.0;
    double stoppedTime = 0.0;
    double averageSpeed = 0.0;
    int32_t elevationChange = 0;
    int32_t descentTotal = 0;
    int32_t ascentTotal = 0;
    double totalElevationChange = 0.0;
    double ascentTime = 0.0;
    double ascentDistance = 0.0;
    double descentTime = 0.0;
    double descentDistance = 0.0;
    double averageAscentSpeed = 0.0;
    double averageDescentSpeed = 0.0;
    double maxAscentSpeed = 0.0;
    double maxDescentSpeed = 0.0;
    uint8_t reserved = 0;
};

class cvnTripComputer {
public:
    virtual ~cvnTripComputer() = default;

    // 0; -1 when the current record cannot be reset; another value when the active trip file
    // cannot be opened. Restores the cumulative record (or resets it), resets the current
    // record and restores it from the active trip file when that holds one.
    virtual int Start() = 0;
    // Writes both records to their files and releases what the computer holds; the owner
    // deletes the object afterwards.
    virtual void Stop() = 0;
    // 0 when both records were updated; -1 when the position was not used.
    virtual int UpdateFromPvt(const cvnDetailedPVTData_t& position) = 0;
    // true: the lower of the two elevation-change thresholds. 0.
    virtual int SelectThreshold(bool lower) = 0;
    // Clear the groups of the mask in the current / cumulative record. 0.
    virtual int ResetCurrent(const NavInfoTripReset& groups) = 0;
    virtual int ResetCumulative(const NavInfoTripReset& groups) = 0;
    // 1 sets the paused bit of the current record, anything else clears it. 0.
    virtual int SetCurrentFlag(uint8_t value) = 0;
    virtual void GetCurrent(cvnTripRecord& record) const = 0;
    virtual void GetCumulative(cvnTripRecord& record) const = 0;
};

// Creates a trip computer; null when it cannot be created.
using cvnTripComputerFactory = cvnTripComputer* (*)();

inline std::atomic<cvnTripComputerFactory>& cvnTrip_FactorySlot()
{
    static std::atomic<cvnTripComputerFactory> factory{nullptr};
    return factory;
}
// Installed by the guidance subsystem (and by tests); null removes it.
inline void cvnTrip_SetFactory(cvnTripComputerFactory factory) { cvnTrip_FactorySlot().store(factory); }
// A new trip computer from the installed factory; null without one or when it fails.
inline cvnTripComputer* cvnTrip_Create()
{
    const cvnTripComputerFactory factory = cvnTrip_FactorySlot().load();
    return factory != nullptr ? factory() : nullptr;
}

// The trip computer's operations under their usual names; a null computer fails with -1.
inline int cvnTrip_Start(cvnTripComputer* trip) { return trip != nullptr ? trip->Start() : -1; }
inline void cvnTrip_Stop(cvnTripComputer* trip)
{
    if (trip != nullptr) {
        trip->Stop();
    }
}
inline int cvnTrip_UpdateFromPvt(cvnTripComputer* trip, const cvnDetailedPVTData_t& position)
{
    return trip != nullptr ? trip->UpdateFromPvt(position) : -1;
}
inline int cvnTrip_SelectThreshold(cvnTripComputer* trip, bool lower)
{
    return trip != nullptr ? trip->SelectThreshold(lower) : -1;
}
inline int cvnTrip_ResetCurrent(cvnTripComputer* trip, const NavInfoTripReset& groups)
{
    return trip != nullptr ? trip->ResetCurrent(groups) : -1;
}
inline int cvnTrip_ResetCumulative(cvnTripComputer* trip, const NavInfoTripReset& groups)
{
    return trip != nullptr ? trip->ResetCumulative(groups) : -1;
}
inline int cvnTrip_SetCurrentFlag(cvnTripComputer* trip, uint8_t value)
{
    return trip != nullptr ? trip->SetCurrentFlag(value) : -1;
}
inline int cvnTrip_GetCurrent(const cvnTripComputer* trip, cvnTripRecord* record)
{
    if (trip == nullptr || record == nullptr) {
        return -1;
    }
    trip->GetCurrent(*record);
    return 0;
}
inline int cvnTrip_GetCumulative(const cvnTripComputer* trip, cvnTripRecord* record)
{
    if (trip == nullptr || record == nullptr) {
        return -1;
    }
    trip->GetCumulative(*record);
    return 0;
}
