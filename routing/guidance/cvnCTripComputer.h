// The trip computer: current and cumulative trip statistics from the detailed position
// records, kept in the active trip files. A plain object without a lock: the
// navigation-information component's worker is its only caller.
#pragma once

#include <cstdint>
#include <string>

#include "cvnLDPFilters.h"
#include "cvnTripComputer.h"
#include "cvnTripFiles.h"

// The altitude filter, with the jump threshold that each position sets.
class cvnTripAltitudeFilter : public cvnLDPAdaptiveExpFilter {
public:
    void SetJumpLimit(double limit) { m_jumpLimit = limit; }
    double JumpLimit() const { return m_jumpLimit; }
};

class cvnCTripComputer : public cvnTripComputer {
public:
    static constexpr int kCurrent = 0;
    static constexpr int kCumulative = 1;
    // Positions passing the validity and repeat checks between two saves of the files.
    static constexpr uint16_t kSaveEvery = 600;

    // configuredPath: the configuration's active trip file (UTF-8); null or empty for none.
    explicit cvnCTripComputer(const char* configuredPath);
    ~cvnCTripComputer() override = default;

    int Load() override;
    void Destroy() override;
    int UpdateFromPvt(const cvnDetailedPVTData_t& position) override;
    int SetFineAltitude(uint8_t fine) override;
    int ResetCurrentFields(const NavInfoTripReset& groups) override;
    int ResetCumulativeFields(const NavInfoTripReset& groups) override;
    int SetPaused(int value) override;
    void GetCurrent(cvnTripRecord& record) const override { record.CopyAll(m_records[kCurrent]); }
    void GetCumulative(cvnTripRecord& record) const override { record.CopyAll(m_records[kCumulative]); }

    // The files: 0 without an active trip file (active trip) / -1 (cumulative); else as the
    // writers and reader say.
    int SaveActiveTrip();
    int SaveCumulative();
    int LoadCumulative();

    const cvnActiveTripList& ActiveTrips() const { return m_list; }
    const std::u16string& ActivePath() const { return m_activePath; }
    const cvnTripAltitudeFilter& AltitudeFilter() const { return m_filter; }

    static void ResetRecord(cvnTripRecord& record);

private:
    bool IsRecordValid(int index) const;
    static void ResetFields(cvnTripRecord& record, uint32_t mask);

    cvnTripRecord m_records[2];
    double m_lastAcceptedTime = cvnTripRecord::kUnset;
    double m_lastLongitude = cvnTripRecord::kUnset;
    double m_lastLatitude = cvnTripRecord::kUnset;
    cvnActiveTripList m_list;
    uint16_t m_saveCounter = 0;
    double m_lastAltitude = 2147483647.0;
    uint8_t m_loaded = 0;
    uint8_t m_fineAltitude = 0;
    cvnTripAltitudeFilter m_filter;
    // The last accepted position: a repeat of it is not counted again.
    double m_acceptedSpeed = 0.0;
    double m_acceptedLongitude = 0.0;
    double m_acceptedLatitude = 0.0;
    std::u16string m_activePath;
};

// Installs the factory through which the navigation-information component creates its trip
// computer (on the configuration's active trip file).
void cvnTrip_InstallFactory();
