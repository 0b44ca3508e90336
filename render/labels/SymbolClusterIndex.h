// Groups the point symbols of a frame by screen position: a new symbol joins the nearest item
// within the search radius, an item keeps up to maxRefs symbols and drops the weakest when full.
// Items of symbols given by geographic position survive from frame to frame, re-projected.
#pragma once

#include <array>
#include <cstdint>
#include <list>

// What the index needs of a symbol: larger importance is stronger, above 10000 never grouped.
class ClusterSymbol {
public:
    virtual ~ClusterSymbol() = default;
    virtual uint32_t Importance() const = 0;
    virtual void GetSize(int32_t* width, int32_t* height) const = 0;
};

// The map view's transform from a geographic point to view pixels.
class ClusterProjection {
public:
    virtual ~ClusterProjection() = default;
    virtual void GeoToView(double lon, double lat, int32_t* x, int32_t* y) const = 0;
};

struct ClusterGeoPoint {
    double lon, lat;
};

// b0..b3; a point lies inside when b1 <= lon <= b3 and -b0 <= lat <= -b2.
using GeoBox = std::array<double, 4>;

struct SymbolClusterItem {
    static constexpr int32_t kMaxRefs = 4;
    double geoLon = 0, geoLat = 0;
    uint8_t settled = 0;
    uint8_t byGeo = 0;
    const GeoBox* viewBox = nullptr;
    const ClusterProjection* transform = nullptr;
    std::array<const ClusterSymbol*, kMaxRefs> refs{};
    int32_t radius = 0;
    int32_t x = 0, y = 0;
};

class SymbolClusterIndex {
public:
    static constexpr int32_t kBuckets = 10;
    static constexpr uint32_t kNeverGrouped = 10000;
    using Items = std::list<SymbolClusterItem>;
    using Callback = void (*)(SymbolClusterItem& item, void* context);

    SymbolClusterIndex();

    void SetMaxRefs(int32_t n) { maxRefs_ = n; }
    void SetProjection(const ClusterProjection* transform) { transform_ = transform; }

    int32_t AddSymbolAt(int32_t x, int32_t y, const ClusterSymbol* symbol, bool byGeo,
                        const ClusterGeoPoint* geo, const GeoBox* box);
    int32_t AddSymbol(int32_t x, int32_t y, const ClusterSymbol* symbol, bool byGeo,
                      const ClusterGeoPoint* geo);
    // Closes the frame: culls and re-projects, sorts by y, counts and rebuilds the buckets.
    void Finish();
    bool Query(int32_t px, int32_t py, int32_t r, Callback callback, void* context);
    void Reset();

    Items& GetItems() { return items_; }
    int32_t MaxRefs() const { return maxRefs_; }
    int32_t MaxHalfSize() const { return maxHalfSize_; }
    int32_t SearchRadius() const { return searchRadius_; }
    int32_t AddCount() const { return addCount_; }

private:
    struct Bucket {
        Items::iterator item;
        bool empty = true;
        int32_t threshold = 0;
    };

    bool Merge(int32_t x, int32_t y, int32_t r, const ClusterSymbol* symbol);
    void Insert(int32_t x, int32_t y, const ClusterSymbol* symbol, bool byGeo, const ClusterGeoPoint* geo);
    void ResetBuckets();
    // -1 before the first bucket, kBuckets after the last.
    int32_t BucketOf(int32_t y) const;
    void UpdateBucket(Items::iterator item);
    bool Cull(SymbolClusterItem& item) const;

    std::array<Bucket, kBuckets> buckets_{};
    std::array<int32_t, 4> rectA_{0, 0, 512, 512};
    std::array<int32_t, 4> rectB_{0, 0, 512, 512};
    int32_t maxRefs_ = 4;
    int32_t maxHalfSize_ = 4;
    GeoBox currentBox_{};
    GeoBox previousBox_{};
    const ClusterProjection* transform_ = nullptr;
    Items items_;
    int32_t addCount_ = 0;
    int32_t searchRadius_ = 0;
};
