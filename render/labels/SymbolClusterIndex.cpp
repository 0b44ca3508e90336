#include "SymbolClusterIndex.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

namespace {

bool Inside(const GeoBox& b, double lon, double lat)
{
    return b[1] <= lon && lon <= b[3] && -b[0] <= lat && lat <= -b[2];
}

// A weaker symbol: smaller importance, or equal with a lower address.
bool Weaker(const ClusterSymbol* a, const ClusterSymbol* b)
{
    return a->Importance() < b->Importance() ||
           (a->Importance() == b->Importance() && std::less<const ClusterSymbol*>()(a, b));
}

struct Nearest {
    SymbolClusterItem* item = nullptr;
    int64_t distance = 0;
    int32_t x, y;
};

void KeepNearest(SymbolClusterItem& item, void* context)
{
    auto* n = static_cast<Nearest*>(context);
    const int64_t dx = static_cast<int64_t>(item.x) - n->x;
    const int64_t dy = static_cast<int64_t>(item.y) - n->y;
    const int64_t d = dx * dx + dy * dy;
    if (n->item == nullptr || d < n->distance) {
        n->item = &item;
        n->distance = d;
    }
}

}  // namespace

SymbolClusterIndex::SymbolClusterIndex()
{
    ResetBuckets();
}

int32_t SymbolClusterIndex::AddSymbolAt(int32_t x, int32_t y, const ClusterSymbol* symbol,
                                        bool byGeo, const ClusterGeoPoint* geo, const GeoBox* box)
{
    if (byGeo && box != nullptr) {
        currentBox_ = *box;
        if (geo != nullptr) {
            if (Inside(previousBox_, geo->lon, geo->lat))
                return 1;  // its item was kept from the previous frame
            if (transform_ != nullptr)
                transform_->GeoToView(geo->lon, geo->lat, &x, &y);
        }
    }
    return AddSymbol(x, y, symbol, byGeo, geo);
}

int32_t SymbolClusterIndex::AddSymbol(int32_t x, int32_t y, const ClusterSymbol* symbol,
                                      bool byGeo, const ClusterGeoPoint* geo)
{
    ++addCount_;
    if (symbol != nullptr && symbol->Importance() > kNeverGrouped) {
        Insert(x, y, symbol, byGeo, geo);
        return 1;
    }
    if (symbol != nullptr) {
        int32_t w = 0, h = 0;
        symbol->GetSize(&w, &h);
        const int64_t s = static_cast<int64_t>(std::max(w, h)) / 2 + 3;
        maxHalfSize_ = static_cast<int32_t>(std::clamp<int64_t>(
            std::max<int64_t>(s, maxHalfSize_), 0, INT32_MAX / 3));
    }
    searchRadius_ = maxRefs_ > 1 ? 3 * maxHalfSize_ : maxHalfSize_;
    if (maxRefs_ == 0 || !Merge(x, y, searchRadius_, symbol))
        Insert(x, y, symbol, byGeo, geo);
    return 1;
}

bool SymbolClusterIndex::Merge(int32_t x, int32_t y, int32_t r, const ClusterSymbol* symbol)
{
    Nearest nearest{nullptr, 0, x, y};
    if (!Query(x, y, r, KeepNearest, &nearest))
        return false;
    SymbolClusterItem& n = *nearest.item;
    if (n.settled || symbol == nullptr || maxRefs_ == 0)
        return true;
    const int32_t refs = std::min(maxRefs_, SymbolClusterItem::kMaxRefs);
    int32_t weakest = -1;  // the new symbol
    const ClusterSymbol* weakestSymbol = symbol;
    for (int32_t i = 0; i < refs; ++i) {
        if (n.refs[i] == nullptr) {
            n.refs[i] = symbol;
            return true;
        }
        if (n.refs[i] == symbol)
            return true;
        if (Weaker(n.refs[i], weakestSymbol)) {
            weakest = i;
            weakestSymbol = n.refs[i];
        }
    }
    if (weakest >= 0) {
        n.refs[weakest] = symbol;
        n.radius = maxRefs_ > 1 ? 2 * maxHalfSize_ : maxHalfSize_;
    }
    return true;
}

void SymbolClusterIndex::Insert(int32_t x, int32_t y, const ClusterSymbol* symbol, bool byGeo,
                                const ClusterGeoPoint* geo)
{
    SymbolClusterItem item;
    item.radius = maxHalfSize_;
    item.x = x;
    item.y = y;
    item.refs[0] = symbol;
    if (geo != nullptr) {
        item.geoLon = geo->lon;
        item.geoLat = geo->lat;
    }
    item.byGeo = byGeo ? 1 : 0;
    item.viewBox = &currentBox_;
    item.transform = transform_;
    auto at = std::find_if(items_.begin(), items_.end(), [&](const SymbolClusterItem& i) {
        return i.y > y || (i.y == y && i.x > x);
    });
    try {
        UpdateBucket(items_.insert(at, item));
    } catch (const std::bad_alloc&) {
        // No item for this symbol; the list is as it was.
    }
}

void SymbolClusterIndex::ResetBuckets()
{
    const int32_t h = rectB_[3] - rectB_[1];
    for (int32_t b = 0; b < kBuckets; ++b)
        buckets_[b] = Bucket{items_.end(), true, (b + 1) * h / 11};
}

int32_t SymbolClusterIndex::BucketOf(int32_t y) const
{
    const int32_t h = rectB_[3] - rectB_[1];
    const int32_t spacing = std::max(1, h / 11);
    const int64_t k = (static_cast<int64_t>(y) + h / 22) / spacing;
    if (k < 1)
        return -1;
    if (k > kBuckets)
        return kBuckets;
    return static_cast<int32_t>(k - 1);
}

void SymbolClusterIndex::UpdateBucket(Items::iterator item)
{
    const int32_t b = BucketOf(item->y);
    if (b < 0 || b >= kBuckets)
        return;
    Bucket& bucket = buckets_[b];
    if (bucket.empty ||
        std::llabs(static_cast<int64_t>(item->y) - bucket.threshold) <
            std::llabs(static_cast<int64_t>(bucket.item->y) - bucket.threshold)) {
        bucket.item = item;
        bucket.empty = false;
    }
}

bool SymbolClusterIndex::Query(int32_t px, int32_t py, int32_t r, Callback callback,
                               void* context)
{
    const int32_t b = BucketOf(py);
    Items::iterator start = b < 0                  ? items_.begin()
                            : b >= kBuckets        ? items_.end()
                            : buckets_[b].empty    ? items_.begin()
                                                   : buckets_[b].item;
    const int64_t x = px, y = py, rr = r;
    auto reaches = [&](const SymbolClusterItem& i) {
        return x - rr < static_cast<int64_t>(i.x) + i.radius &&
               static_cast<int64_t>(i.x) - i.radius < x + rr;
    };
    bool called = false;
    for (auto it = start; it != items_.end(); ++it) {
        if (static_cast<int64_t>(it->y) + it->radius < y - rr)
            continue;
        if (y + rr < static_cast<int64_t>(it->y) - it->radius)
            break;
        if (reaches(*it)) {
            callback(*it, context);
            called = true;
        }
    }
    for (auto it = start; it != items_.begin();) {
        --it;
        if (y + rr < static_cast<int64_t>(it->y) - it->radius)
            continue;
        if (static_cast<int64_t>(it->y) + it->radius < y - rr)
            break;
        if (reaches(*it)) {
            callback(*it, context);
            called = true;
        }
    }
    return called;
}

bool SymbolClusterIndex::Cull(SymbolClusterItem& item) const
{
    if (!item.byGeo || item.viewBox == nullptr || !Inside(*item.viewBox, item.geoLon, item.geoLat))
        return false;
    if (item.transform != nullptr)
        item.transform->GeoToView(item.geoLon, item.geoLat, &item.x, &item.y);
    return true;
}

void SymbolClusterIndex::Finish()
{
    previousBox_ = currentBox_;
    for (auto it = items_.begin(); it != items_.end();)
        it = Cull(*it) ? std::next(it) : items_.erase(it);
    items_.sort([](const SymbolClusterItem& a, const SymbolClusterItem& b) { return a.y < b.y; });
    addCount_ = static_cast<int32_t>(items_.size());
    ResetBuckets();
    for (auto it = items_.begin(); it != items_.end(); ++it)
        UpdateBucket(it);
}

void SymbolClusterIndex::Reset()
{
    items_.clear();
    addCount_ = 0;
    searchRadius_ = 0;
    currentBox_ = {};
    previousBox_ = {};
    ResetBuckets();
}
