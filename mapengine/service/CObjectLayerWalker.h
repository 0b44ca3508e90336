// The objects of a session's object layers inside an area, one at a time: the type-11 and
// type-12 slots of the object maps (map type 7), whose features the renderer draws from their
// own model data. In object mode the type-12 slots' ordinary drawing is switched off (their
// visibility flags saved) and the walker hands out their objects with a level of detail by
// scale. A walker belongs to its session's thread.
#pragma once

#include "CLayerItemRef.h"
#include "GeoTypes.h"
#include "IntRect.h"

#include <cstdint>
#include <vector>

class CFeatureCursor;
class CLayerState;
class CScaleList;
struct LayerStateMapData;

// What the walker takes from its session.
class IObjectWalkerSession {
public:
    virtual ~IObjectWalkerSession() = default;
    virtual const LayerStateMapData* MapData() const = 0;
    virtual CLayerState* LayerState() = 0;
    virtual CLayerData* Context() = 0;
    virtual double CurrentScale() const = 0;
    // Brings the session's geographic bounds up to date before a walk.
    virtual void SetGeoBoundsAll() = 0;
    // A new cursor over the session's context (the caller's), or null.
    virtual CFeatureCursor* CreateFeatureCursor() = 0;
    // A screen rectangle as a box through the session's projection; 0 when it cannot.
    virtual int ScreenRectToBox(const IntRect& rect, CGeoBox* box) = 0;
    // A type-12 slot's level-of-detail scale list 0-3, or null.
    virtual const CScaleList* DetailScales(uint16_t slot, int level) const = 0;
};

struct CObjectRecord {
    int32_t objectNumber = -1;
    int16_t mapIndex = -1;
    int16_t layerSlot = -1;
    double longitude = 360.0;
    double latitude = 360.0;
};

class CObjectLayerWalker {
public:
    static constexpr int kNoDetail = 4;

    // session may be null: every operation then answers 0 (4 for the detail level).
    explicit CObjectLayerWalker(IObjectWalkerSession* session);
    virtual ~CObjectLayerWalker();
    CObjectLayerWalker(const CObjectLayerWalker&) = delete;
    CObjectLayerWalker& operator=(const CObjectLayerWalker&) = delete;

    // 0 walks the type-12 slots (object mode), other values the type-11 slots.
    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetMode() const { return m_mode; }
    int SetObjectMode(int32_t flag);
    bool IsObjectMode() const { return m_objectMode != 0; }
    bool IsObjectVisible(uint16_t slot) const;
    int GetDetailLevel(uint16_t slot) const;

    int Begin(const CGeoBox& box);
    int BeginScreenRect(const IntRect& rect);
    int Next(CObjectRecord* out);
    int Stop();
    int ResetIterator();

    const std::vector<uint16_t>& PointLayers() const { return m_pointLayers; }
    const std::vector<uint16_t>& ObjectLayers() const { return m_objectLayers; }

private:
    bool FindNextLayer();
    bool Fill(CObjectRecord* out);
    uint8_t SlotKind(uint16_t slot) const;
    void DropIterator();

    IObjectWalkerSession* m_session;
    std::vector<uint16_t> m_pointLayers;
    std::vector<uint16_t> m_objectLayers;
    std::vector<uint8_t> m_savedFlags;
    int32_t m_running = 0;
    int32_t m_current = -1;
    CFeatureCursor* m_cursor = nullptr;
    CGeoBox m_box{0, 0, 0, 0};
    CCursorFeatureIterator* m_iterator = nullptr;
    CLayerItemRef* m_itemRef = nullptr;
    int32_t m_mode = 0;
    int32_t m_objectMode = 0;
};
