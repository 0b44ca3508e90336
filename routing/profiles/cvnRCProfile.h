// One routing profile: the parameters of the route search for one routing method, and the
// avoid/prefer entries of "avoid.cfg". Arrays are value types: copies are deep.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

constexpr uint32_t kRCProfileCount = 14;
constexpr uint32_t kRCManeuverKinds = 12;
constexpr uint32_t kRCEntryPenalties = 7;
constexpr uint32_t kRCAttributeCount = 7;
constexpr uint32_t kRCAttributeValues = 8;
constexpr uint32_t kRCActionCount = 4;
constexpr uint32_t kRCNoAction = 4;
// The flat description's limits; the search indexes arrays of this size, so a profile with
// more classes, levels or weights is refused.
constexpr uint32_t kRCMaxClasses = 10;
constexpr uint32_t kRCMaxLevels = 10;
constexpr uint32_t kRCMaxWeights = 10;
// The search takes each weight term as a 16-bit value.
constexpr uint32_t kRCMaxWeightTerm = 0xFFFF;
constexpr double kRCLastClassLimit = DBL_MAX;

// Profile indexes: 1, 5, 8 and 9 are distance-based, the others time-based.
enum cvnRCProfileIndex : uint32_t {
    kRCQuickest = 0,
    kRCShortest = 1,
    kRCAvoidFreeway = 2,
    kRCPreferFreeway = 3,
    kRCAvoidTollWay = 4,
    kRCShortestDistAtr = 5,
    kRCLeastUseFreewayAtr = 6,
    kRCMostUseFreewayAtr = 7,
    kRCPedestrian = 8,
    kRCBike = 9,
    kRCEasy = 10,
    kRCHighway1 = 11,
    kRCHighway3 = 12,
    kRCExpressWay = 13,
};

enum cvnRCManeuverKind : uint32_t {
    kRCForward, kRCSlightLeft, kRCLeft, kRCHardLeft, kRCPseudoUTurn, kRCHardRight, kRCRight,
    kRCSlightRight, kRCRoundaboutEntry, kRCRoundaboutThrough, kRCRoundaboutExit, kRCRealUTurn,
};

// Entry penalties, after the maneuver penalties.
enum cvnRCEntryPenalty : uint32_t {
    kRCGate, kRCCountryBorder, kRCFerryEntryExit, kRCTollWayEntryExit, kRCControlledAccessEntryExit,
    kRCTrafficEntry, kRCHistTrafficEntry,
};

extern const char* const kRCProfileNames[kRCProfileCount];
extern const char* const kRCManeuverNames[kRCManeuverKinds];
extern const char* const kRCAttributeNames[kRCAttributeCount];
extern const char* const kRCActionNames[kRCActionCount];

struct cvnRCFraction {
    uint32_t numerator = 1;
    uint32_t denominator = 1;
    int32_t differs = 0;

    static cvnRCFraction Of(uint32_t n, uint32_t d) { return {n, d, n != d ? 1 : 0}; }
    bool operator==(const cvnRCFraction&) const = default;
};

struct cvnRCAttributeFactors {
    cvnRCFraction values[kRCAttributeValues];
    bool operator==(const cvnRCAttributeFactors&) const = default;
};

struct cvnRCIteration {
    int16_t initialContainerSize = 20;
    int16_t extraQuantityAfterFirst = 300;
    std::vector<cvnRCFraction> weights{cvnRCFraction{}};
    std::vector<uint16_t> extrasBeforeFirst{0};
    uint32_t solveType = 0;   // 1 bidirectional, 0 unidirectional

    bool operator==(const cvnRCIteration&) const = default;
};

struct cvnRCDistanceClass {
    std::vector<cvnRCIteration> iterations;
    double upperLimit = kRCLastClassLimit;

    // levels default iterations; level 0 is bidirectional.
    static cvnRCDistanceClass Default(uint32_t levels);
    bool operator==(const cvnRCDistanceClass&) const = default;
};

struct cvnRCSearchSetUse {
    double minimumDistance = 0.0;
    int32_t used = 1;
    bool operator==(const cvnRCSearchSetUse&) const = default;
};

struct cvnRCProfile {
    int32_t flags = 0;
    uint32_t rampPenaltyMode = 1;
    uint32_t roundaboutPenaltyMode = 0;
    int32_t roundaboutPenaltiesGiven = 0;
    int32_t alwaysPenaliseRoundabouts = 0;
    float maneuverPenalties[kRCManeuverKinds] = {};
    float entryPenalties[kRCEntryPenalties] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0333f, 0.00833f};
    std::vector<cvnRCDistanceClass> classes;
    std::vector<cvnRCSearchSetUse> levelUse;
    int32_t smallPathLengthGiven = 0;
    double smallPathLength = 0.0;
    int32_t changeDirectionOften = 1;
    cvnRCAttributeFactors attributeFactors[kRCAttributeCount];
    uint16_t oneDirectionExtraAfterConnection = 25;
    uint16_t bidirectionalExtraAfterConnection = 3800;
    uint16_t minimumExtraAfterConnection = 0xFFFF;
    float extraAfterConnectionPercentage = 0.1f;
    int16_t mixedModeLevels = 1;
    int32_t forbidCountryBorder = 1;
    int32_t forbidFerry = 0;
    int32_t nodeReplaceMode = 1;
    uint16_t exceptionalSituationLevels = 0;
    uint16_t maxFrontSearchRadius = 0;
    int32_t available = 0;

    // The parameter files' defaults for a map of levels search levels.
    static cvnRCProfile Defaults(uint32_t levels);
    // What the search relies on: classes and levels as the map has them, weights it can use.
    bool IsValid(uint32_t levels) const;
    bool operator==(const cvnRCProfile&) const = default;
};

struct cvnRCAvoidEntry {
    cvnRCFraction values[kRCAttributeValues];
    int32_t multiply = 0;
    bool operator==(const cvnRCAvoidEntry&) const = default;
};
