// The trip computer of the guidance subsystem, as the navigation-information component uses
// it: a current and a cumulative trip record kept up to date from the detailed position feed
// and saved in the active trip file and its ".cum" companion.
//
// The guidance subsystem provides the implementation and installs its factory at start-up;
// until then cvnTrip_Create has nothing to create.
#pragma once

#include <atomic>
#include <cstdint>

#include "NavInfoTripReset.h"
#include "cvnDetailedPVTData.h"
#include "cvnTripRecord.h"

class cvnTripComputer {
public:
    virtual ~cvnTripComputer() = default;

    // Restores the records at start-up: the cumulative record from its file (or reset), the
    // current one reset and then taken from the active trip file when that lists one. The
    // result of reading that file: 0 also without one; -1 when the current record cannot be
    // reset.
    virtual int Load() = 0;
    // Writes both records to their files and releases what the computer holds; the owner
    // deletes the object afterwards.
    virtual void Destroy() = 0;
    // 0 when both records were updated; -1 when the position was not used.
    virtual int UpdateFromPvt(const cvnDetailedPVTData_t& position) = 0;
    // 1: the finer of the two elevation steps. 0.
    virtual int SetFineAltitude(uint8_t fine) = 0;
    // Clear the groups of the mask in the current / cumulative record. 0.
    virtual int ResetCurrentFields(const NavInfoTripReset& groups) = 0;
    virtual int ResetCumulativeFields(const NavInfoTripReset& groups) = 0;
    // 1 sets the paused bit of the current record, anything else clears it. 0.
    virtual int SetPaused(int value) = 0;
    // Every field, the two elevation totals included.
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
inline int cvnTrip_Load(cvnTripComputer* trip) { return trip != nullptr ? trip->Load() : -1; }
inline void cvnTrip_Destroy(cvnTripComputer* trip)
{
    if (trip != nullptr) {
        trip->Destroy();
    }
}
inline int cvnTrip_UpdateFromPvt(cvnTripComputer* trip, const cvnDetailedPVTData_t& position)
{
    return trip != nullptr ? trip->UpdateFromPvt(position) : -1;
}
inline int cvnTrip_SetFineAltitude(cvnTripComputer* trip, uint8_t fine)
{
    return trip != nullptr ? trip->SetFineAltitude(fine) : -1;
}
inline int cvnTrip_ResetCurrentFields(cvnTripComputer* trip, const NavInfoTripReset& groups)
{
    return trip != nullptr ? trip->ResetCurrentFields(groups) : -1;
}
inline int cvnTrip_ResetCumulativeFields(cvnTripComputer* trip, const NavInfoTripReset& groups)
{
    return trip != nullptr ? trip->ResetCumulativeFields(groups) : -1;
}
inline int cvnTrip_SetPaused(cvnTripComputer* trip, int value)
{
    return trip != nullptr ? trip->SetPaused(value) : -1;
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
