// The process-wide table of the fourteen routing profiles and the avoid table, filled from a
// map set's "r_modes.cfg" and "avoid.cfg" or, failing those, its "routing.cfg". The map
// engine calls Load (as a routing-parameter reader) after each map set's own routing
// configuration; every copy into or out of the table happens under the table's lock, so a
// reader on another thread always sees a whole profile.
#pragma once

#include "CRoutingConnection.h"
#include "cvnRCProfile.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

class CIniFile;
class IEngLock;

class CRouteProfileTable : public CRoutingConnection {
public:
    CRouteProfileTable();
    ~CRouteProfileTable() override;
    CRouteProfileTable(const CRouteProfileTable&) = delete;
    CRouteProfileTable& operator=(const CRouteProfileTable&) = delete;

    // The table the map engine's reader list holds.
    static CRouteProfileTable& Instance();

    // directory names the map set and ends in a separator; secondPath is not used; levels is
    // the map's number of search levels (at most 10). 1 when all fourteen profiles were stored.
    int Load(const char* directory, const char* secondPath, uint32_t levels);
    int Connect(const char* routingMapPath, const char* firstMapPath, uint32_t routingSets) override
    {
        return Load(routingMapPath, firstMapPath, routingSets);
    }

    // Copies of a profile and of an avoid entry (attribute × 4 + action); false for an index
    // outside the table.
    bool GetProfile(uint32_t index, cvnRCProfile& out) const;
    bool GetAvoidEntry(uint32_t index, cvnRCAvoidEntry& out) const;
    // Stores a copy when the profile is valid for the levels of the last Load and index < 14.
    int StoreProfile(uint32_t index, const cvnRCProfile& profile);
    uint32_t GetLevelCount() const;

private:
    class Guard;
    friend class Guard;

    void Enter() const;
    void Leave() const;
    void ResetAvoidTable();
    int LoadProfileFile(const char* directory);
    int LoadFallback(const char* directory);
    void LoadAvoidFile(const char* directory);

    mutable std::once_flag m_lockOnce;
    mutable IEngLock* m_lock = nullptr;
    mutable std::recursive_mutex m_fallbackLock;   // only while the engine gives no lock
    uint32_t m_levels = 0;
    cvnRCProfile m_profiles[kRCProfileCount];
    cvnRCAvoidEntry m_avoid[kRCAttributeCount * kRCActionCount];
};

// The flat profile description: a caller-owned image of a profile with fixed-size arrays.
struct cvnRCDescriptionIteration {
    int16_t initialContainerSize;
    int16_t extraQuantityAfterFirst;
    uint32_t weightCount;
    uint32_t weights[kRCMaxWeights][2];   // numerator, denominator
    uint32_t extrasBeforeFirst[kRCMaxWeights];
    uint32_t solveType;
};

struct cvnRCDescriptionClass {
    uint32_t iterationCount;
    cvnRCDescriptionIteration iterations[kRCMaxLevels];
    double upperLimit;
};

struct cvnRCDescriptionLevelUse {
    double minimumDistance;
    uint32_t used;
};

constexpr uint32_t kRCDescriptionPenalties = kRCManeuverKinds + kRCEntryPenalties;
constexpr size_t kRCDescriptionFactorBytes = 392;

struct cvnRCProfileDescription {
    uint8_t flag;
    uint32_t rampPenaltyMode;
    uint32_t roundaboutPenaltyMode;
    float* penalties;   // the caller's buffer of kRCDescriptionPenalties floats
    uint32_t classCount;
    cvnRCDescriptionClass classes[kRCMaxClasses];
    uint32_t levelCount;
    cvnRCDescriptionLevelUse levelUse[kRCMaxLevels];
    uint8_t smallPathLengthGiven;
    double smallPathLength;
    uint32_t changeDirectionOften;
    uint8_t attributeFactors[kRCDescriptionFactorBytes];
    uint16_t oneDirectionExtraAfterConnection;
    uint16_t bidirectionalExtraAfterConnection;
    uint16_t minimumExtraAfterConnection;
    float extraAfterConnectionPercentage;
    uint8_t forbidCountryBorder;
    uint8_t nodeReplaceMode;
    uint16_t exceptionalSituationLevels;
};

// The table's operations for the routing engine (indexes 0 to 13).
bool cvnRC_IsProfileAvailable(uint32_t index);
int32_t cvnRC_GetProfileFlag(uint32_t index);
bool cvnRC_GetProfile(uint32_t index, cvnRCProfile& out);
int cvnRC_StoreProfile(uint32_t index, const cvnRCProfile& profile);
// Starts from the stored profile, replaces what the description carries and stores it.
int cvnRC_SetProfileDescription(uint32_t index, const cvnRCProfileDescription& description);
// 0 at the first iteration with more than ten weights; classes and levels past ten are not
// exported. The penalties go to description.penalties when it is set.
int cvnRC_GetProfileDescription(uint32_t index, cvnRCProfileDescription& description);

// What selects a map-specific tuning: three values of the first routable layer's record, the
// length multiplier and the level count.
struct cvnRCTuningKey {
    uint32_t values[3];
    float multiplier;
    uint32_t levels;
};
// Tunes the stored profiles for the current routing configuration; 0 without a routable layer.
int cvnRC_TuneProfilesForMap();
// The tuning of one key: 1 when no row matches or the tuner stored every profile it changes.
int cvnRC_TuneProfiles(const cvnRCTuningKey& key);
