// The map matcher's tuning block. It is exchanged whole (the matcher copies the caller's
// block at creation), so the fields keep this order and these widths. Distances in metres,
// angles in degrees, speeds in m/s, figures of merit in hundredths of a percent unless
// marked as percent.
#pragma once

#include <cstdint>

// The matching modes, also the index of the per-mode table.
enum cvnMMMode : int {
    MM_Off = 0,
    MM_Vehicle = 1,
    MM_Pedestrian = 2,
    MM_Bicycle = 3,
    MM_Moped = 4,
    MM_PointToPoint = 5,
};

struct cvnMMModeParams_t {
    int16_t DistBetweenSegSearch;
    int16_t SegSearchDist;
    int16_t MinSegmentFom;
    uint8_t HeadingDeviation;
};

struct cvnMMParams_t {
    static constexpr int kModeRecords = 7;

    uint16_t NodePoolSize;
    int16_t TurnStartHeading;
    int16_t TurnStartDistance;
    int16_t TurnConfirmHeading;
    int16_t TurnConfirmDistance;
    int16_t TurnStraightDistance;
    int16_t TurnMaxDistance;
    uint16_t LookAheadDistance;
    uint8_t Reserved9;
    uint16_t ShapeCountHigh;
    uint16_t ShapeCountMid;
    uint16_t ShapeCountLow;
    uint8_t WeightsTurning[5];
    uint8_t WeightsAlternate[5];
    uint8_t WeightsStraight[5];
    uint8_t AcceptFomPercent;
    uint8_t HeadingDeviation;
    int16_t Reserved16;
    uint16_t HighQualityBoost;
    uint16_t MinSegmentFom;
    uint8_t Reserved19;
    uint16_t AlongMinLength;
    uint16_t AlongMinTravel;
    uint8_t AlongShare;
    uint8_t AlongMaxDistScore;
    uint8_t Reserved24;
    uint16_t AlongMinOffset;
    float GPSDelay;  // seconds
    uint32_t LeadFullSpeed;
    int32_t LeadMinSpeed;
    uint32_t LeadMaxHeadingChange;
    uint8_t SnapMinFomPercent;
    uint8_t SnapMinLeadPercent;
    uint8_t SnapMaxActive;
    uint8_t SnapMinUpdatesFast;
    uint8_t SnapMinUpdatesCurvy;
    uint8_t SnapMinUpdates;
    uint16_t SnapMinProgress;
    uint16_t SnapMinRemaining;
    uint8_t PruneFomPercent;
    uint8_t PruneStrikes;
    uint16_t DistBetweenSegSearch;
    uint16_t SegSearchDist;
    uint16_t RouteBase;
    uint16_t RouteHeadingLimit;
    uint16_t RouteFastSpeed;
    uint16_t RouteOvershootSpeed;
    float RouteBaseFactor;
    float RouteHeadingFactor;
    float RouteFlaggedFactor;
    float RouteLowQualityFactor;
    float RouteFastFactor;
    cvnMMModeParams_t Modes[kModeRecords];
};

// Writes every default, the per-mode table included.
void cvnMM_SetDefaults(cvnMMParams_t& params);
