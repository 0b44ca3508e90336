// What a session's map-item list reads of its session and map data: the per-layer records of
// the collection walk (presence, kinds, label word, item types listed per phase, the area
// outline), the item-type table, the layer state's item-type and elevation switches, and the
// feature walk of one item type. The records belong to the map data and outlive the list; the
// interfaces are the session's.
//
// Geographic values held as integers (outlines, frames, query boxes) are micro-degrees.
#pragma once

#include "CClipShape.h"
#include "IShapeFeatureSource.h"
#include "IntRect.h"
#include "MapBox.h"

#include <cstdint>

class CProjection;

// A client's visitor of contour segments: two screen points and an argument.
struct MapItemVisitor {
    void* user;
    int32_t (*visit)(void* user, const ScreenPoint& a, const ScreenPoint& b, int32_t argument);
};

// A run of positions in the item-type list of the map data.
struct MapItemRange {
    uint16_t start;
    uint16_t count;
};

struct MapItemLayer {
    static constexpr uint16_t kKindArea = 2;           // bounded by a scale range and a box
    static constexpr uint8_t kTypeNoElevation = 3;
    static constexpr uint8_t kTypeLabels = 4;
    uint16_t layerKind;
    uint8_t layerType;
    uint32_t labelWord;           // non-zero: the layer carries labels
    double minScale;              // area layers: shown within, bounds included
    double maxScale;
    MapBox box;                   // area layers: the extent
    MapItemRange phases[4];       // the item types the layer lists for each phase
    const CClipShape* outline;    // area layers: the outline, micro-degrees; may be null
    int32_t frame[8];             // the frame's four corners (x, y), micro-degrees; all 0: none
};

struct MapItemType {
    static constexpr uint16_t kNoCode = 0xFFFF;
    static constexpr uint8_t kFlagLate = 0x01;
    uint8_t flags;
    uint8_t itemKind;             // 11 to 16
    uint16_t typeCode;            // kNoCode: unset
    uint16_t layer;               // the layer that lists it
    uint16_t ordering;            // its place when the map data orders the items
    uint16_t groupWord;
    MapBox extent;
};

// The layer state's elevation switches that decide whether a layer yields the elevation item.
struct MapItemElevationSwitches {
    int32_t always;
    int32_t flag;
    int32_t state;   // 0, 1 or 2
};

// One feature as the kind-4 walk hands it on. The layer state's label test and the class
// record's scale rule are read here as made; the walk knows both.
struct MapItemFeature {
    static constexpr uint8_t kRecordClassed = 13;
    static constexpr uint8_t kRecordLabel = 15;
    static constexpr uint8_t kRecordLayerLabel = 16;
    CFeatureId id;
    const CCellFrame* cell;       // its layer cell; the feature item's shape is built in it
    uint16_t itemType;
    uint8_t recordKind;
    uint8_t subKind;              // record kind 13
    uint16_t classWord;           // record kind 13: its type code
    uint8_t labelKind;            // record kind 15: the label record's kind, sub-kind and code
    uint8_t labelSubKind;
    uint16_t labelCode;
    uint16_t labelItemType;
    uint8_t labelLayer;           // record kind 16
    uint8_t labelPriority;
    int16_t layerValue;           // record kind 16: the layer descriptor's value for them
    bool drawable;
    bool suspended;               // the decoder stopped (state 2 with its flag)
    bool filtered;                // the object-type filter excludes it
    bool labelAccepted;           // record kind 16: the layer state's label table takes it
    bool scaleAdmitted;           // the class record admits the current scale
};

// The features of one item type, walked by the kind-4 query.
class IMapItemFeatureWalk {
public:
    virtual ~IMapItemFeatureWalk() = default;
    // Opens the item type's cells; 0 when it has none. *layerId and *flagByte from its record.
    virtual int Open(uint16_t itemType, uint16_t* layerId, uint8_t* flagByte) = 0;
    // Positions on the box, less the filter box (may be null); micro-degrees, minX, minY,
    // maxX, maxY. 1 when it stands on a feature.
    virtual int Position(const int32_t box[4], const int32_t* filter) = 0;
    // The feature the walk stands on; null at the end.
    virtual const MapItemFeature* Current() = 0;
    virtual void Advance() = 0;
};

// The map data's records that the walk reads.
class IMapItemData {
public:
    virtual ~IMapItemData() = default;
    // Null: the layer is not present.
    virtual const MapItemLayer* ItemLayer(uint16_t layer) const = 0;
    virtual uint16_t ItemTypeCount() const = 0;
    virtual const MapItemType* ItemType(uint16_t index) const = 0;   // null past the table
    // The item-type index at a position of the phases' list; 0xFFFF past it.
    virtual uint16_t ItemTypeAt(uint16_t position) const = 0;
    virtual bool OrderingFlag() const = 0;
    // An item type's two scale ranges for the engine-wide search flag: the first in
    // ranges[0..1], the second in ranges[2..3].
    virtual void ItemTypeScaleRanges(uint16_t index, double ranges[4]) const = 0;
};

// The session as its map-item list sees it.
class IMapItemSession {
public:
    virtual ~IMapItemSession() = default;
    // The context copy, projection, map data and layer state are there.
    virtual bool ItemSessionUsable() const = 0;
    virtual const IMapItemData* ItemData() const = 0;
    virtual CProjection* ItemProjection() = 0;
    // The view rectangle handed to the projection, the layer state and the elevation data.
    virtual void PropagateView() = 0;
    // The session's item mode, layer word and last word.
    virtual void ItemWords(int32_t* mode, int32_t* layerWord, int32_t* lastWord) const = 0;
    virtual double ItemScale() const = 0;
    virtual MapBox ItemGeoBox() const = 0;

    // ---- The layer state's switches ----
    // Switches the item-type table's two slot ranges off.
    virtual void HideItemTypeRanges() = 0;
    virtual bool ShowsItemType(uint16_t index) const = 0;
    virtual MapItemElevationSwitches ElevationSwitches() const = 0;
    // The elevation item's place when the map data orders the items.
    virtual uint16_t ElevationOrdering() const = 0;
    // The object-type filter: switched on, and showing what it excludes.
    virtual bool ObjectFilterOn() const = 0;
    virtual bool ObjectFilterShowsExcluded() const = 0;
    // The walk over one item type's features; null when the session has none.
    virtual IMapItemFeatureWalk* FeatureWalk() = 0;
    // A new cursor for a feature item's shapes (the item's from then on); null when the
    // session has none.
    virtual IShapeFeatureSource* CreateShapeSource() = 0;
    // The feature of an identifier as a walk would hand it on; 0 when there is none.
    virtual int DescribeFeature(const CFeatureId& id, MapItemFeature* out) = 0;
    // Traces the current elevation level's contours over the screen rectangle for the visitor.
    virtual void TraceContours(const IntRect& rect, const MapItemVisitor& visitor) = 0;
};
