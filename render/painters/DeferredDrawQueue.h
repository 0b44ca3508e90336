// Features drawn after the rest of their layer (road cores over all casings, second layers of
// areas, band fills), kept per level 0 to 4 in arrival order. Points and edge flags are copied
// into an arena the engine lends, so callers may reuse their buffers at once.
#pragma once

#include "AttributeBlob.h"
#include "Painter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class DeferredDrawQueue {
public:
    static constexpr int32_t kLevels = 5;
    static constexpr uint32_t kFlatBit = 0x80000000u;  // geometry in flat view coordinates

    explicit DeferredDrawQueue(PainterSet* set);
    virtual ~DeferredDrawQueue();
    DeferredDrawQueue(const DeferredDrawQueue&) = delete;
    DeferredDrawQueue& operator=(const DeferredDrawQueue&) = delete;

    void SetArena(uint32_t size, void* start);
    // 1 when queued; 0 when there is no room, no entry or the level lies outside 0 to 4, and the
    // caller then draws at once.
    int32_t Add(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style, uint32_t levelWord);
    void DrawLevel(uint32_t level);
    // 1 when every level is empty and the arena reset; without force, undrawn levels stay.
    int32_t Clear(bool force);
    void ClearLevel(int32_t level);

    bool InUse(int32_t level) const { return level >= 0 && level < kLevels && m_inUse[level]; }
    size_t ArenaUsed() const { return static_cast<size_t>(m_next - m_start); }

private:
    struct QueuedFeature {
        FeatureGeometry geometry;
        uint32_t levelWord = 0;
        AttributeBlob blob;               // the queue's own copy
        std::unique_ptr<uint8_t[]> flags;  // the edge flags' own copy
    };
    struct Run {
        const cvnSkin::StyleRecord* style = nullptr;
        std::vector<std::unique_ptr<QueuedFeature>> entries;
    };

    bool InArena(const void* p) const;

    uint32_t m_size = 0;
    uint8_t* m_start = nullptr;
    uint8_t* m_end = nullptr;
    uint8_t* m_next = nullptr;
    std::vector<Run> m_runs[kLevels];  // the last run takes the next feature of its style
    uint8_t m_inUse[kLevels] = {};
    PainterSet* m_set;
};
