#include "CNearbySearch.h"

#include "CFeatureCursor.h"
#include "EngMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr double kEarthRadiusMetres = 6370000.0;
constexpr double kEarthRadiusKm = 6370.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// Sines of 0 .. 90 degrees in whole degrees: the cosine of a latitude rounded to a degree is
// the sine of its complement.
struct SineTable {
    double values[91];
    SineTable()
    {
        for (int d = 0; d <= 90; ++d) {
            values[d] = std::sin(d * kDegree);
        }
    }
};

double CosOfRoundedLatitude(double latitude)
{
    static const SineTable table;
    long degrees = std::lround(std::fabs(latitude));
    degrees = std::min(degrees, 90L);
    return table.values[90 - degrees];
}

bool SameExtent(const CGeoBox& a, const CGeoBox& b)
{
    return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY;
}

bool SameText(const CRefStr& a, const CRefStr& b)
{
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

class CNearbySearch::BoxSink final : public INearbyFeatureSink {
public:
    explicit BoxSink(CNearbySearch& search) : search_(search) {}
    int Feature(CNearbyFeature& feature) override { return search_.Consider(feature); }

private:
    CNearbySearch& search_;
};

CNearbySearch::CNearbySearch(INearbySource& source) : source_(source)
{
}

CNearbySearch::~CNearbySearch()
{
    Clear();
}

void CNearbySearch::FreeResult(CNearbyResult* result)
{
    if (result != nullptr) {
        result->ids.Free();
        result->~CNearbyResult();
        EngFree(result);
    }
}

void CNearbySearch::Clear()
{
    for (uint32_t i = 0; i < results_.count; ++i) {
        FreeResult(results_.items[i]);
    }
    results_.Free();
    results_.growthStep = CEngPlainArray<CNearbyResult*>::kGrowthStep;
    considered_ = 0;
    finalCount_ = 0;
    lastFinalRing_ = -1;
    greatest_ = 0.0;
}

const CNearbyResult* CNearbySearch::GetResult(uint32_t index) const
{
    return index < results_.count ? results_.items[index] : nullptr;
}

int CNearbySearch::GetResult(uint32_t index, CFeatureCursor& cursor) const
{
    const CNearbyResult* result = GetResult(index);
    if (result == nullptr) {
        return 0;
    }
    cursor.MoveTo(result->ids.count > 0 ? result->ids.items[0].pos : result->id.pos);
    return 1;
}

int CNearbySearch::FillResultTexts(const CNearbyFeatureId& id, char (*texts)[kTextSize])
{
    for (uint32_t t = 0; t < source_.TableCount(); ++t) {
        if (source_.TableInfo(t).addressData && source_.FindTexts(t, id, texts)) {
            return 1;
        }
    }
    return 0;
}

int CNearbySearch::CompareResults(const CNearbyResult& a, const CNearbyResult& b)
{
    if (a.distance != b.distance) {
        return a.distance < b.distance ? -1 : 1;
    }
    const uint32_t ka = static_cast<uint32_t>(a.key);
    const uint32_t kb = static_cast<uint32_t>(b.key);
    return ka == kb ? 0 : (ka < kb ? -1 : 1);
}

int CNearbySearch::Search(uint32_t table, const CNearbyQuery* query)
{
    Clear();
    if (query == nullptr || table >= source_.TableCount() || query->maxResults == 0) {
        return 0;
    }
    const CNearbyTableInfo info = source_.TableInfo(table);
    if (info.categoryFilter && query->type != CNearbyQuery::kAnyType &&
        !source_.GroupExists(table, query->category, query->subcategory, query->type)) {
        return 1;
    }
    query_ = *query;
    mergeByGroup_ = info.mergeByGroup;
    results_.growthStep = std::max<uint32_t>(query_.listReserve, 1);
    capacity_ = query_.maxResults;

    if (query_.mode == CNearbyQuery::kModeBox) {
        centre_ = {(query_.box.maxX - query_.box.minX) * 0.5 + query_.box.minX,
                   (query_.box.maxY - query_.box.minY) * 0.5 + query_.box.minY};
    } else {
        centre_ = query_.centre;
    }
    cosFactor_ = CosOfRoundedLatitude(centre_.y);
    if (query_.mode == CNearbyQuery::kModeBox) {
        searchBox_ = query_.box;
        limit_ = (query_.box.maxX - query_.box.minX) * 0.5;
    } else {
        const double r = query_.radius * 1000.0;
        const double halfHeight = r / (kEarthRadiusMetres * kDegree);
        const double halfWidth = r / cosFactor_ / (kEarthRadiusMetres * kDegree);
        searchBox_ = {centre_.x - halfWidth, centre_.x + halfWidth, centre_.y - halfHeight, centre_.y + halfHeight};
        limit_ = halfHeight;
    }

    CEngPlainArray<uint16_t> layers;
    if (CollectLayers(table, layers)) {
        if (query_.mode == CNearbyQuery::kModeRings) {
            RingSearch(layers);
        } else {
            BoxSearch(layers);
            SortFrom(0);
        }
    }
    layers.Free();
    return 1;
}

int CNearbySearch::CollectLayers(uint32_t table, CEngPlainArray<uint16_t>& layers)
{
    if (query_.category == CNearbyQuery::kAnyCategory) {
        if (query_.type == CNearbyQuery::kAnyType) {
            return source_.SearchableLayers(table, layers);
        }
        CEngPlainArray<uint16_t> found;
        int ok = source_.LayersOfType(table, query_.type, found);
        for (uint32_t i = 0; ok && i < found.count; ++i) {
            if (std::find(layers.items, layers.items + layers.count, found.items[i]) == layers.items + layers.count) {
                ok = layers.Append(found.items[i]);
            }
        }
        found.Free();
        return ok;
    }
    const uint16_t layer = source_.LayerOfCategory(table, query_.category);
    return layer == INearbySource::kNoLayer || layers.Append(layer);
}

void CNearbySearch::BoxSearch(const CEngPlainArray<uint16_t>& layers)
{
    BoxSink sink(*this);
    for (uint32_t i = 0; i < layers.count; ++i) {
        if (query_.mode == CNearbyQuery::kModeRadius && results_.count >= capacity_) {
            // A full list only takes nearer features: the next layers need not look farther.
            const double halfHeight = greatest_;
            const double halfWidth = greatest_ / cosFactor_;
            if (halfHeight < (searchBox_.maxY - searchBox_.minY) * 0.5) {
                searchBox_.minY = centre_.y - halfHeight;
                searchBox_.maxY = centre_.y + halfHeight;
            }
            if (halfWidth < (searchBox_.maxX - searchBox_.minX) * 0.5) {
                searchBox_.minX = centre_.x - halfWidth;
                searchBox_.maxX = centre_.x + halfWidth;
            }
        }
        if (!source_.QueryBox(layers.items[i], searchBox_, sink)) {
            return;
        }
    }
}

void CNearbySearch::RingSearch(const CEngPlainArray<uint16_t>& layers)
{
    ringLimit_ = query_.unlimitedRings != 0 ? -1 : static_cast<int32_t>(query_.radius * 1000.0);
    CEngPlainArray<RingEntry> rings;
    // Kept in ascending ring order; the first is the current cursor.
    auto place = [&rings](RingEntry entry) {
        uint32_t at = 0;
        while (at < rings.count && rings.items[at].ring <= entry.ring) {
            ++at;
        }
        return rings.Insert(at, entry);
    };
    for (uint32_t i = 0; i < layers.count; ++i) {
        INearbyRingCursor* cursor = source_.OpenRings(layers.items[i], centre_, ringLimit_, query_.unlimitedRings != 0);
        if (cursor != nullptr && !place({cursor, cursor->Ring()})) {
            source_.CloseRings(cursor);
        }
    }
    INearbyVisitor* visitor = query_.visitor;
    while (rings.count > 0) {
        RingEntry current = rings.items[0];
        if (current.ring == INearbyRingCursor::kNoMoreRings) {
            Finalize(HUGE_VAL);
            break;
        }
        bool stop = false;
        while (CNearbyFeature* feature = current.cursor->Read()) {
            if (!Consider(*feature)) {
                stop = true;
                break;
            }
        }
        if (stop) {
            break;
        }
        rings.RemoveAt(0);
        const uint32_t next = current.cursor->Ring();
        // A cursor whose rings stop growing has no more of them: the walk must end.
        current.ring = next > current.ring ? next : INearbyRingCursor::kNoMoreRings;
        if (current.ring == INearbyRingCursor::kNoMoreRings && ringLimit_ >= 0) {
            current.ring = static_cast<uint32_t>(ringLimit_);
        }
        place(current);   // room was just freed
        if (visitor != nullptr && !visitor->Next(*this)) {
            break;
        }
        const uint32_t smallest = rings.items[0].ring;
        if (static_cast<int64_t>(smallest) > lastFinalRing_) {
            lastFinalRing_ = smallest;
            Finalize(smallest == INearbyRingCursor::kNoMoreRings ? HUGE_VAL
                                                                 : smallest * 0.001 / kEarthRadiusKm / kDegree);
            if (visitor != nullptr && !visitor->Progress(*this)) {
                break;
            }
        }
        if (finalCount_ >= capacity_ || (ringLimit_ >= 0 && smallest >= static_cast<uint32_t>(ringLimit_))) {
            break;
        }
    }
    for (uint32_t i = 0; i < rings.count; ++i) {
        source_.CloseRings(rings.items[i].cursor);
    }
    rings.Free();
}

void CNearbySearch::SortFrom(uint32_t first)
{
    if (first < results_.count) {
        std::stable_sort(results_.items + first, results_.items + results_.count,
                         [](const CNearbyResult* a, const CNearbyResult* b) { return CompareResults(*a, *b) < 0; });
    }
}

void CNearbySearch::Finalize(double radius)
{
    SortFrom(finalCount_);
    if (finalCount_ >= results_.count || results_.items[finalCount_]->distance > radius) {
        return;
    }
    CNearbyResult** end = std::upper_bound(results_.items + finalCount_, results_.items + results_.count, radius,
                                           [](double r, const CNearbyResult* result) { return r < result->distance; });
    finalCount_ = static_cast<uint32_t>(end - results_.items);
}

int CNearbySearch::Consider(CNearbyFeature& feature)
{
    const bool attributeFilters = !(query_.category == CNearbyQuery::kAnyCategory &&
                                    query_.type == CNearbyQuery::kAnyType && query_.valuedOnly == 0);
    if (attributeFilters) {
        const bool valuedPoint = feature.kind == CNearbyFeature::kValuedPointKind;
        const uint8_t category = valuedPoint ? feature.category : 255;
        const uint8_t subcategory = valuedPoint ? feature.subcategory : 255;
        if ((query_.valuedOnly != 0 && !(valuedPoint && feature.valueByte != 0)) ||
            (query_.category != CNearbyQuery::kAnyCategory && category != query_.category) ||
            (query_.subcategory != CNearbyQuery::kAnyCategory && subcategory != query_.subcategory) ||
            (query_.type != CNearbyQuery::kAnyType && feature.type != query_.type)) {
            return 1;
        }
    }
    if (query_.identifiedOnly != 0 && feature.id.key == -1) {
        return 1;
    }
    const double distance = feature.isArea && feature.Contains(centre_) ? 0.0 : feature.Distance(centre_);
    if (query_.mode == CNearbyQuery::kModeRadius && distance > limit_) {
        return 1;
    }
    ++considered_;
    INearbyVisitor* visitor = query_.visitor;
    if (visitor != nullptr && !visitor->Accept(feature)) {
        return 1;
    }
    void* memory = EngAlloc(sizeof(CNearbyResult));
    if (memory != nullptr) {
        auto* result = new (memory) CNearbyResult();
        result->distance = distance;
        result->id = feature.id;
        result->key = feature.id.key;
        result->extent = feature.extent;
        result->group = feature.group;
        result->name = feature.name;
        if (!mergeByGroup_) {
            result->text = feature.text;
        }
        if (result->ids.Append(feature.id)) {
            AddResult(result);
        } else {
            FreeResult(result);
        }
    }
    return visitor == nullptr || (visitor->Continue(*this) != 0 && visitor->Next(*this) != 0) ? 1 : 0;
}

void CNearbySearch::RecomputeGreatest()
{
    greatest_ = 0.0;
    for (uint32_t i = 0; i < results_.count; ++i) {
        greatest_ = std::max(greatest_, results_.items[i]->distance);
    }
}

void CNearbySearch::AddResult(CNearbyResult* result)
{
    // A feature without a key shares it with no other.
    if (query_.mergeByKey != 0 && result->key != -1) {
        for (uint32_t i = 0; i < results_.count; ++i) {
            CNearbyResult*& held = results_.items[i];
            if (held->key != result->key) {
                continue;
            }
            if (result->distance < held->distance) {
                const bool heldGreatest = held->distance == greatest_;
                FreeResult(held);
                held = result;
                if (heldGreatest) {
                    RecomputeGreatest();
                }
            } else {
                FreeResult(result);
            }
            return;
        }
    }
    const bool full = results_.count >= capacity_;
    if (full && !(result->distance < greatest_)) {
        FreeResult(result);
        return;
    }
    uint32_t greatestIndex = results_.count;
    double otherGreatest = 0.0;
    for (uint32_t i = results_.count; i-- > finalCount_;) {
        CNearbyResult* held = results_.items[i];
        const bool same = mergeByGroup_ ? held->group != 0 && held->group == result->group
                                        : SameExtent(held->extent, result->extent) && held->name.c_str()[0] != '\0' &&
                                              SameText(held->name, result->name) && SameText(held->text, result->text);
        if (same) {
            held->ids.Append(result->id);   // a failed append leaves the result as it was
            FreeResult(result);
            return;
        }
        if (greatestIndex == results_.count && held->distance == greatest_) {
            greatestIndex = i;
        } else {
            otherGreatest = std::max(otherGreatest, held->distance);
        }
    }
    if (!full) {
        if (!results_.Append(result)) {
            FreeResult(result);
            return;
        }
        greatest_ = std::max(greatest_, result->distance);
        return;
    }
    if (greatestIndex == results_.count) {
        // The greatest distance is held by a final result: nothing may be pushed out.
        FreeResult(result);
        return;
    }
    FreeResult(results_.items[greatestIndex]);
    results_.items[greatestIndex] = result;
    greatest_ = std::max(result->distance, otherGreatest);
}
