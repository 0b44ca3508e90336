// Hands the layer drawing's point symbols to the view's cluster index, closes the frame in it
// and has the collected groups drawn.
#pragma once

#include "SymbolClusterIndex.h"

#include <cstdint>

class PerspectiveProjection;

// The layer drawing's symbol-group drawing, given every item of the index.
class SymbolGroupDrawer {
public:
    virtual ~SymbolGroupDrawer() = default;
    virtual void DrawGroups(SymbolClusterIndex::Items& items, void* target) = 0;
};

class PointObjectCollector {
public:
    static constexpr int32_t kReferenceLimit = 4;

    // Both are the per-view drawer's; the index's maxRefs becomes 4.
    PointObjectCollector(const void* symbolTables, SymbolClusterIndex* index);
    virtual ~PointObjectCollector() = default;
    PointObjectCollector(const PointObjectCollector&) = delete;
    PointObjectCollector& operator=(const PointObjectCollector&) = delete;

    virtual int32_t AddAtScreen(int32_t x, int32_t y, const ClusterSymbol* symbol,
                                const ClusterGeoPoint& geo, const GeoBox& viewBox);
    // While the view is tilted: a point projecting at or above the horizon row is dropped.
    virtual int32_t AddAtMap(const PerspectiveProjection& projection, int32_t x, int32_t y,
                             const ClusterSymbol* symbol);
    virtual void Nothing() {}
    virtual void Finish();

    void Reset();
    void DrawCollected(SymbolGroupDrawer& drawer, void* target);

    const void* SymbolTables() const { return symbolTables_; }

private:
    SymbolClusterIndex* index_;
    int32_t referenceLimit_ = kReferenceLimit;
    const void* symbolTables_;
};
