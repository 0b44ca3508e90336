// Which features of a category lie near a place: up to N features of the layers that carry the
// category (or of every searchable layer), within a radius of a point, inside a box, or ring by
// ring outward from a point until enough results are final. Results are kept in distance
// order; equal features (same extent, name and text, or the same group where the search table
// merges by group) become one result with several ids. A visitor may reject features and stop
// the search.
//
// The map's search tables, name-group lookups, layer cell readers and feature readers come
// through INearbySource, which the map item's text reader implements over its layer set.
#pragma once

#include "CEngPlainArray.h"
#include "CRecordDecoder.h"
#include "CRefStr.h"
#include "GeoTypes.h"

#include <cstdint>

class CFeatureCursor;
class CNearbySearch;

// The three identifiers of a feature's record and its feature key.
struct CNearbyFeatureId {
    CFeaturePos pos;
    int32_t key;
};
static_assert(sizeof(CNearbyFeatureId) == 16);

// One feature as a layer's cell reader delivers it. Distance and containment come from the
// feature reader standing on it.
class CNearbyFeature {
public:
    static constexpr uint8_t kValuedPointKind = 16;

    virtual ~CNearbyFeature() = default;
    // Degrees from the point.
    virtual double Distance(GeoPoint point) = 0;
    virtual bool Contains(GeoPoint point) = 0;

    CNearbyFeatureId id = {};
    CGeoBox extent = {};
    uint32_t group = 0;       // 0 = none
    uint8_t kind = 0;         // record kind
    uint8_t category = 255;   // kind 16 only
    uint8_t subcategory = 255;
    uint8_t valueByte = 0;
    uint16_t type = 0;
    bool isArea = false;
    const char* name = nullptr;
    const char* text = nullptr;   // all the feature's texts joined
};

class INearbyVisitor {
public:
    virtual ~INearbyVisitor() = default;
    // Each answers 0 to stop the search, Accept 0 to skip the feature.
    virtual int Continue(CNearbySearch& search) = 0;
    virtual int Progress(CNearbySearch& search) = 0;
    virtual int Accept(CNearbyFeature& feature) = 0;
    virtual int Next(CNearbySearch& search) = 0;
};

struct CNearbyQuery {
    static constexpr uint8_t kAnyCategory = 255;
    static constexpr uint16_t kAnyType = 0xFFFF;
    static constexpr int32_t kModeRadius = 0;
    static constexpr int32_t kModeBox = 1;
    static constexpr int32_t kModeRings = 2;

    uint8_t category = kAnyCategory;
    uint8_t subcategory = kAnyCategory;
    uint16_t type = kAnyType;
    uint32_t maxResults = 20;
    uint16_t listReserve = 1000;   // also the growth step
    int32_t mergeByKey = 0;
    int32_t identifiedOnly = 1;
    int32_t valuedOnly = 0;
    int32_t unlimitedRings = 1;
    INearbyVisitor* visitor = nullptr;
    int32_t mode = kModeRadius;
    GeoPoint centre = {0.0, 0.0};
    double radius = 0.0;   // kilometres
    CGeoBox box = {0.0, 0.0, 0.0, 0.0};
};

struct CNearbyResult {
    static constexpr double kNotMeasured = 1.0e17;

    double distance = kNotMeasured;   // degrees
    CNearbyFeatureId id = {};
    int32_t key = -1;
    CGeoBox extent = {};
    uint32_t group = 0;
    CEngPlainArray<CNearbyFeatureId> ids;   // every feature merged into the result
    CRefStr name;
    CRefStr text;   // only when the search table does not merge by group
};

// A layer's cells walked outward from a centre by distance rings.
class INearbyRingCursor {
public:
    static constexpr uint32_t kNoMoreRings = 0xFFFFFFFFu;

    virtual ~INearbyRingCursor() = default;
    // The current ring in metres; kNoMoreRings after the last.
    virtual uint32_t Ring() = 0;
    // The next feature of the current ring; null when the ring is done, the cursor then
    // standing on its next ring. The feature stays valid until the next Read.
    virtual CNearbyFeature* Read() = 0;
};

class INearbyFeatureSink {
public:
    virtual ~INearbyFeatureSink() = default;
    // 0 stops the query.
    virtual int Feature(CNearbyFeature& feature) = 0;
};

struct CNearbyTableInfo {
    bool categoryFilter = false;   // categories and types go through the name-group lookup
    bool mergeByGroup = false;
    bool addressData = false;
};

class INearbySource {
public:
    static constexpr uint16_t kNoLayer = 0xFFFF;

    virtual ~INearbySource() = default;
    virtual uint32_t TableCount() = 0;
    virtual CNearbyTableInfo TableInfo(uint32_t table) = 0;
    // Whether the name-group lookup knows the category, subcategory and type together.
    virtual int GroupExists(uint32_t table, uint8_t category, uint8_t subcategory, uint16_t type) = 0;
    // Appends layer numbers; 0 when memory ran out.
    virtual int SearchableLayers(uint32_t table, CEngPlainArray<uint16_t>& layers) = 0;
    // The layers of the groups the lookup returns for the type, appended (repeats allowed).
    virtual int LayersOfType(uint32_t table, uint16_t type, CEngPlainArray<uint16_t>& layers) = 0;
    virtual uint16_t LayerOfCategory(uint32_t table, uint8_t category) = 0;
    // Selects the layer item and hands each feature in the box to the sink; 0 when the sink
    // stopped.
    virtual int QueryBox(uint16_t layer, const CGeoBox& box, INearbyFeatureSink& sink) = 0;
    // A ring cursor over the layer (ring limit -1 = none); null when it cannot start. Given
    // back through CloseRings.
    virtual INearbyRingCursor* OpenRings(uint16_t layer, GeoPoint centre, int32_t ringLimit, bool unlimited) = 0;
    virtual void CloseRings(INearbyRingCursor* cursor) = 0;
    // The layer's display name, the group name and the feature's address or place text;
    // 0 when the table does not find the feature.
    virtual int FindTexts(uint32_t table, const CNearbyFeatureId& id, char (*texts)[100]) = 0;
};

class CNearbySearch {
public:
    static constexpr uint32_t kTextSize = 100;

    explicit CNearbySearch(INearbySource& source);
    ~CNearbySearch();
    CNearbySearch(const CNearbySearch&) = delete;
    CNearbySearch& operator=(const CNearbySearch&) = delete;

    // 0 for a bad table index, no query or a query for no results; 1 otherwise, also when the
    // category filter knows no such group. The previous results are cleared first.
    int Search(uint32_t table, const CNearbyQuery* query);
    void Clear();
    uint32_t GetResultCount() const { return results_.count; }
    const CNearbyResult* GetResult(uint32_t index) const;
    // Stands the cursor on the result's first feature; 0 for an index out of range.
    int GetResult(uint32_t index, CFeatureCursor& cursor) const;
    // From the first table with address data that finds the feature: 1, else 0.
    int FillResultTexts(const CNearbyFeatureId& id, char (*texts)[kTextSize]);

    // Distance ascending, then feature key ascending (unsigned): < 0, 0, > 0.
    static int CompareResults(const CNearbyResult& a, const CNearbyResult& b);

    uint32_t ConsideredCount() const { return considered_; }
    uint32_t FinalCount() const { return finalCount_; }

private:
    class BoxSink;
    struct RingEntry {
        INearbyRingCursor* cursor;
        uint32_t ring;
    };

    int CollectLayers(uint32_t table, CEngPlainArray<uint16_t>& layers);
    void BoxSearch(const CEngPlainArray<uint16_t>& layers);
    void RingSearch(const CEngPlainArray<uint16_t>& layers);
    // Results from the first non-final one on within the radius (degrees) become final.
    void Finalize(double radius);
    // 0 stops the search.
    int Consider(CNearbyFeature& feature);
    // Takes the result: keeps, merges or frees it.
    void AddResult(CNearbyResult* result);
    void SortFrom(uint32_t first);
    void RecomputeGreatest();
    static void FreeResult(CNearbyResult* result);

    INearbySource& source_;
    CEngPlainArray<CNearbyResult*> results_;
    CNearbyQuery query_;
    bool mergeByGroup_ = false;
    GeoPoint centre_ = {0.0, 0.0};
    CGeoBox searchBox_ = {0.0, 0.0, 0.0, 0.0};
    double limit_ = 0.0;   // degrees
    uint32_t capacity_ = 20;
    int32_t ringLimit_ = -1;   // metres
    uint32_t considered_ = 0;
    uint32_t finalCount_ = 0;
    int64_t lastFinalRing_ = -1;
    double greatest_ = 0.0;
    double cosFactor_ = 1.0;
};
