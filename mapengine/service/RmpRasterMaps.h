// The raster map interface of the renderer: the image tiles that cover a view at a scale, the
// bytes of one tile, and shared references on the descriptions of raster layers, raster map
// sets and regions. The sets themselves are loaded, counted and closed by the raster set list
// (RmpSetsAdd, RmpSetsLoadAll, RmpSetsCloseAll, RmpSetsGetCount) and the tiles chosen by the
// raster selection; this layer hands their results out.
//
// Selection and reading run on the renderer's thread; the sets are loaded and closed while
// nothing draws. References copy the descriptions, so they outlive the loaded sets.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>

#include "CRasterSelection.h"
#include "CRasterSetList.h"
#include "MapBox.h"
#include "RmpImageInfo.h"
#include "RmpTileList.h"

class CViewTransform;

// ---- Selecting images ---------------------------------------------------------------------

// The tiles of the last selection: an array of the entries, in the order of the image set
// that owns them.
class RmpImageList {
public:
    RmpImageList();
    // Frees the array and the set with its entries.
    ~RmpImageList();
    RmpImageList(const RmpImageList&) = delete;
    RmpImageList& operator=(const RmpImageList&) = delete;

    // Frees the array and the entries; the set stays.
    void Clear();
    uint32_t GetCount() const { return m_count; }
    // Null outside the list.
    RmpTile* GetAt(uint32_t index) const { return index < m_count ? m_items[index] : nullptr; }
    bool HasSet() const { return m_set != nullptr; }

private:
    friend int RmpSelectImages(const MapBox&, const RmpResolution&, RmpImageList*, double, uint8_t);
    uint32_t m_count = 0;
    RmpTile** m_items = nullptr;
    RmpTileList* m_set = nullptr;
};

// Replaces the list's tiles with those covering box at the resolution (degrees per pixel) and
// the view scale, gaps filled from further regions when fill is set. 1, or 0 for a list
// without a set or without memory (the list is then empty).
int RmpSelectImages(const MapBox& box, const RmpResolution& resolution, RmpImageList* list, double scale,
                    uint8_t fill);
// The same with the resolution and scale of a view transform; 0 for a view without a pixel
// extent.
int RmpSelectImagesForView(const MapBox& box, const CViewTransform& view, RmpImageList* list, uint8_t fill);

// ---- Reading an image entry ---------------------------------------------------------------

// Opens the tile's file and reads its data length: 1, or 0 with the file closed again.
int RmpImageOpen(RmpTile* tile);
// Copies min(size, length - position) bytes and moves on: the count.
uint32_t RmpImageRead(RmpTile* tile, void* buffer, uint32_t size);
void RmpImageClose(RmpTile* tile);
uint32_t RmpImageGetDataSize(const RmpTile* tile);
// The tile's area within its layer's box; zeros for no tile.
void RmpImageGetBounds(const RmpTile* tile, MapBox* out);
int32_t RmpImageGetWidth(const RmpTile* tile);
int32_t RmpImageGetHeight(const RmpTile* tile);
// Column and row from longitude -180 and latitude -90 in tiles of the layer.
int32_t RmpImageGetKeyX(const RmpTile* tile);
int32_t RmpImageGetKeyY(const RmpTile* tile);
// The layer index: with column and row the renderer's tile-cache key.
int32_t RmpImageGetKeyLevel(const RmpTile* tile);
int32_t RmpImageGetRegion(const RmpTile* tile);

// ---- Shared references --------------------------------------------------------------------

// A handle on a shared body {payload, count}: copies share the body, the last release deletes
// body and payload. Counts change atomically, so copies may live on several threads.
template <typename Payload>
class RmpSharedRef {
public:
    RmpSharedRef() = default;
    RmpSharedRef(const RmpSharedRef& other) : m_body(other.m_body)
    {
        if (m_body != nullptr) {
            m_body->count.fetch_add(1, std::memory_order_relaxed);
        }
    }
    RmpSharedRef& operator=(const RmpSharedRef& other)
    {
        // Counted before the release, so that assigning a handle to itself keeps the body.
        Body* body = other.m_body;
        if (body != nullptr) {
            body->count.fetch_add(1, std::memory_order_relaxed);
        }
        Release();
        m_body = body;
        return *this;
    }
    ~RmpSharedRef() { Release(); }

    void Release()
    {
        Body* body = m_body;
        m_body = nullptr;
        if (body != nullptr && body->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete body->payload;
            delete body;
        }
    }
    bool IsEmpty() const { return m_body == nullptr; }
    uint32_t UseCount() const { return m_body != nullptr ? m_body->count.load(std::memory_order_relaxed) : 0; }
    // Null for an empty reference.
    const Payload* Get() const { return m_body != nullptr ? m_body->payload : nullptr; }

    // A new body holding a default payload, count 1; empty when memory runs out.
    static RmpSharedRef Make()
    {
        RmpSharedRef ref;
        auto* payload = new (std::nothrow) Payload();
        if (payload == nullptr) {
            return ref;
        }
        ref.m_body = new (std::nothrow) Body{payload, {1}};
        if (ref.m_body == nullptr) {
            delete payload;
        }
        return ref;
    }

protected:
    Payload* Mutable() { return m_body != nullptr ? m_body->payload : nullptr; }

private:
    struct Body {
        Payload* payload;
        std::atomic<uint32_t> count;
    };
    Body* m_body = nullptr;
};

// One raster layer's description.
class RmpMapSetRef : public RmpSharedRef<RmpImageInfo> {
public:
    // A copy of that layer's description; zero for an index outside the layers.
    static RmpMapSetRef Create(int32_t layerIndex);
    // The layer's box; zeros for an empty reference.
    MapBox GetInfo() const;
    double GetTileWidth() const;
    double GetTileHeight() const;
    int32_t GetPixelsX() const;
    int32_t GetPixelsY() const;
    int32_t GetHeaderValue() const;
    // Empty for no name or an empty reference.
    const char* GetName() const;
    int32_t GetLayerIndex() const;
    int32_t GetRegionIndex() const;
};

// One raster map set: its path, kind and its layers' descriptions.
class RmpMapRefHandle : public RmpSharedRef<RmpMapRef> {
public:
    // Nothing is filled for an index at or past the set count.
    static RmpMapRefHandle Create(uint32_t setIndex);
    // The union of the layers' boxes; zeros without layers.
    MapBox GetInfo() const;
    const char* GetPath() const;
    int32_t GetKind() const;
    uint32_t GetLayerCount() const;
};

// One region: its resolution and its layers' descriptions.
class RmpRegionRefHandle : public RmpSharedRef<RmpRegionRef> {
public:
    // Nothing is filled for an index outside the regions.
    static RmpRegionRefHandle Create(uint32_t regionIndex);
    double GetXResolution() const;
    double GetYResolution() const;
    uint32_t GetLayerCount() const;
};
