// Read-only accessors of the current routing configuration, per routing layer (the record
// that a segment's layer id selects) and configuration-wide. Every accessor answers the "not
// available" value (0, 0xFFFF, 255) when no configuration exists or the layer number is past
// the table, so callers never check the configuration first.
//
// How the layer record's fields are named here: the level count and level values are the
// routing sets ("ROUTING_SETS"), their arc layers the RDB layers, the level directions the
// letters of "LAY_DIRS", the category list the RDB layers and the threshold table the routing
// sets; the dropped layers are the maps the loader excluded for a coordinate scale of their
// own; the length multiplier is "MULTIPLIER".
#pragma once

#include "CRoadSegment.h"

#include <cstdint>

class CRoutingConfig;
struct CCoordScale;
struct CMapRoutingRecord;

// Routing attributes by number (names in RouteAttributes).
enum : uint32_t {
    kAttrSpeedCat = 1, kAttrContracc = 3, kAttrStBifurcation = 12, kAttrEnBifurcation = 13, kAttrArTrucks = 32,
    kAttrArPedest = 33
};

class CRoutingLayers {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint8_t kNoLevel = 255;
    // Auxiliary layer kinds, in key order.
    enum AuxKind : uint32_t { kTimeOfDay, kSpeedLimits, kSigns, kLanes, kJunctionViews, kTrafficLights, kAuxKindCount };
    // Travel modes of SupportsTravelMode.
    static constexpr uint32_t kModeCar = 0;
    static constexpr uint32_t kModePedestrian = 1;
    static constexpr uint32_t kModeTruck = 6;

    // Layer table.
    static uint32_t GetLayerCount();
    static uint16_t GetGroupCount(uint32_t layer);
    // 0 no routing, 1 detailed, 2 approximated.
    static uint32_t GetLayerKind(uint32_t layer);
    static uint16_t GetLevelLayer(uint32_t layer, uint32_t level);
    static uint16_t FindLevelLayer(uint32_t layer, uint16_t mapLayer);
    static uint16_t GetSpeedCategory(uint32_t layer, uint16_t value);
    static uint8_t GetLevelOfValue(uint32_t layer, uint16_t value);
    static bool IsLevelType3(uint32_t layer, uint32_t level);
    static uint8_t GetLevelCount(uint32_t layer);
    static uint16_t GetLevelValue(uint32_t layer, uint32_t level);
    static bool HasAuxLayer(uint32_t layer, uint32_t kind);
    static uint16_t GetAuxLayer(uint32_t layer, uint32_t kind);
    // Null past the table; kRoutingMaxSets entries.
    static const uint16_t* GetArcLayers(uint32_t layer);
    static uint16_t GetAltLayerCount(uint32_t layer);
    static const uint16_t* GetAltLayers(uint32_t layer);

    static bool IsNonRoutable(const CRoadSegment& segment);
    static bool HasPedestrianData(uint32_t layer);
    static bool HasAttribute(uint32_t layer, uint32_t attribute);
    static bool SupportsTravelMode(uint32_t layer, uint32_t mode);
    static bool HasAttributeOrTruckLayer(uint32_t layer, uint32_t attribute);

    // Configuration-wide. The speed table holds GetSpeedTableCount km/h values (null without a
    // configuration).
    static const int16_t* GetSpeedTable();
    static uint32_t GetSpeedTableCount();
    // The speed of the segment's category; 0 without a table or for a category past it.
    static uint32_t GetSpeed(const CRoadSegment& segment);
    // The coordinate scale record; null without a configuration.
    static const CCoordScale* GetCoordScale();
    static float GetUnitScale();
    static bool IsUnitScaleAboveOne();
    static bool HasApproximatedNetwork();
    static uint16_t GetApproximatedLayer();
    static uint16_t GetSuperArcLayer();
    static bool HasDroppedLayers();
    static uint32_t GetDroppedLayerCount();
    static uint16_t GetDroppedLayer(uint32_t index);

private:
    // Null without a configuration or past the table.
    static const CMapRoutingRecord* Record(uint32_t layer);
};

// What the engine learnt of the routing configuration once it was complete.
struct CRoutingSummary {
    uint32_t networkKind = 0;      // 0 none, 1 complete, 2 with dropped layers
    uint32_t routableLayers = 0;   // layers of kind 1 or 2
    uint8_t levelCount = 0;        // the largest level count of those layers
    uint32_t hasDetailedLayers = 0;
    uint32_t hasTimeOfDayData = 0;
    uint32_t hasAuxLayer[CRoutingLayers::kAuxKindCount] = {};
    uint32_t hasPedestrianData = 0;

    // The process-wide summary.
    static const CRoutingSummary& Get();
    // Rebuilds it from the current configuration; cleared without one.
    static void Refresh();
    static bool IsPedestrianDataPresent() { return Get().hasPedestrianData != 0; }
};

// The unpacked form of a filled segment, for routing.
struct CSegmentFields {
    int32_t endAx, endAy, endBx, endBy;   // map units, end flags removed
    uint32_t recordNumber;
    uint16_t elementIndex;
    uint16_t layerId;
    uint16_t level;
    uint16_t pointIndexA;
    uint16_t pointIndexB;
    uint32_t directionCode;
    uint16_t levelSlot;
    uint32_t layerBit13, layerBit14, layerBit15;
    uint32_t endABit13, endABit14;
    uint32_t endBBit13, endBBit14, endBBit15;
    uint32_t levelFlag;
    uint32_t endABit15;
    uint32_t timeDay, ferry, pedestrian, ghost;   // attribute bits 19, 20, 21, 24
    uint16_t speedCategory;
    uint32_t hasRestrictionRecord;
    uint32_t notRoutable;
    uint32_t noHeadings;                          // attribute bit 18
    uint32_t headingCodeA, headingCodeB;
};

// 0 for a segment that is not filled; else every field and 1.
int GetSegmentEnds(const CRoadSegment& segment, CSegmentFields& out);
