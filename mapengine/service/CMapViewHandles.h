// The handles a map view hands out beside its parts: walks over one layer's features and
// the object-layer walker of its session, with the streams of objects and map images.
#pragma once

#include "CFeatureAccess.h"
#include "CImageList.h"
#include "CObjectLayerWalker.h"
#include "GeoTypes.h"
#include "IntRect.h"

#include <cstdint>
#include <memory>

class CFeatureCursor;
class CFeatureRecord;
class CLayerItemRef;
class CMapSession;
struct CCoordScale;

// One layer's features in a box, each handed out as a record. Owns its layer reference and
// its cursor.
class CLayerWalkHandle {
public:
    CLayerWalkHandle(CLayerItemRef* layer, CFeatureCursor* cursor) : m_layer(layer), m_cursor(cursor) {}
    virtual ~CLayerWalkHandle();
    CLayerWalkHandle(const CLayerWalkHandle&) = delete;
    CLayerWalkHandle& operator=(const CLayerWalkHandle&) = delete;

    // 1 when the walk starts on a feature.
    int StartBox(const CGeoBox& box, uint8_t mode);
    // The next feature bound to record; 0 at the end.
    int NextRecord(CFeatureRecord& record);
    bool HasCurrent() const;
    void Reset();
    // The layer's keyed search (CLayerItemRef::FindFeature's values) on the handle's cursor;
    // when found, record is bound to the cursor on the feature and *found says whether the
    // search's own answer is non-zero. 0 when nothing is found.
    int FindFeature(CFeatureRecord& record, const int32_t values[8], uint8_t flag, int* found);
    int CrossesPolyline(const GeoPoint* points, uint16_t count);
    const CCoordScale* GetTransform() const;
    const CGeoBox* GetGeoBox() const;
    // 0 point, 1 area, 2 line, 3 text feature, 4 label, 5 anything else.
    uint16_t GetLayerClass() const;

private:
    CLayerItemRef* m_layer;
    CFeatureCursor* m_cursor;
};

class CLayerWalkAccess {
public:
    explicit CLayerWalkAccess(CMapSession* session) : m_session(session) {}
    virtual ~CLayerWalkAccess() = default;
    // A walk over the engine layer; null while the session is not valid or on no memory.
    CLayerWalkHandle* CreateWalkHandle(uint16_t layerIndex) const;
    // The process's open map set's item types and maps, as a view's feature access reads them.
    static uint16_t GetItemTypeCount();
    static MapItemTypeInfo GetItemTypeInfo(uint16_t itemType) { return CFeatureAccess::ItemTypeInfoIn(nullptr, itemType); }
    static CMapSummary GetMapInfo(uint16_t mapIndex) { return CFeatureAccess::MapInfoIn(nullptr, mapIndex); }

private:
    CMapSession* m_session;
};

// The session's object-layer walker, one to one; the streams are new and the caller's.
class CObjectWalkerHandle {
public:
    explicit CObjectWalkerHandle(CMapSession* session) : m_session(session) {}
    virtual ~CObjectWalkerHandle() = default;

    void SetMode(int32_t mode);
    bool GetMode() const;
    int BeginScreenRect(const IntRect& rect);
    int Begin(const CGeoBox& box);
    void Stop();
    // out is the empty record unless the walker hands one out.
    int Next(CObjectRecord* out);
    bool IsObjectVisible(uint16_t slot) const;
    int GetDetailLevel(uint16_t slot) const;
    int SetObjectMode(int32_t flag);
    int IsObjectMode() const;
    std::unique_ptr<CMediaStreamHandle> OpenModelStream(const CObjectRecord& object) const;
    std::unique_ptr<CMediaStreamHandle> OpenTextureStream(const CObjectRecord& object) const;
    std::unique_ptr<CMediaStreamHandle> OpenMapImageStream(uint32_t mapIndex) const;

private:
    CObjectLayerWalker* Walker() const;

    CMapSession* m_session;
};
