// The place search engine over one map's place layer: the near search (nearest-first over a
// queue of layer items keyed by the distance each item's reader has reached, or in growing
// boxes for the name search without categories), the alphabetical browse through one
// category's name range, and the match count of a typed name. It derives from the engine base
// (group table, output place, ranked list) and keeps its own result mode and stepping.
//
// The map's layers, their readers and the place table's keys come through IPlaceSearchMap, so
// the engine runs over the map engine's readers or over a test's own.
#pragma once

#include "CAddressLocator.h"
#include "CPlaceCategoryFilter.h"
#include "CPlaceEngineBase.h"
#include "PlaceNameMatch.h"
#include "bvCDbNearSearchNotifyer.h"

#include <cstdint>
#include <memory>
#include <vector>

// Flag bit 4 of a search: a hit equal to a listed place replaces it when nearer.
constexpr uint32_t kPlaceReplaceNearer = 0x10;
// Radius 0 of a nearest-first search.
constexpr double kPlaceDefaultNearRadiusKm = 100.0;
// Radii below this count as 0.
constexpr double kPlaceRadiusEpsilon = 1e-20;

// Record kinds of the features a near search meets.
constexpr uint8_t kPlaceKindPoint = 11;
constexpr uint8_t kPlaceKindPointAlt = 15;
constexpr uint8_t kPlaceKindPlaceRecord = 16;

struct CRouteSearchRequest;
struct PlaceCorridorQuery;
class IRouteAheadSource;
class cvnRCPath;

// The feature a cell reader stands on, as the near search reads it. Points are longitude and
// latitude in the map's sense (latitude not negated).
class IPlaceNearFeature : public IPlaceFeature {
public:
    // Record kind of the feature's layer (11 to 19).
    virtual uint8_t RecordKind() = 0;
    // The place group number (0 for none).
    virtual int16_t Group() = 0;
    // A place record's single point in the cell's integer grid; false when its point count is
    // not 1.
    virtual bool GridPoint(int32_t out[2]) = 0;
    // The centre of the feature's box; false when it has none.
    virtual bool BoxCentre(MapPoint* out) = 0;
    // The feature's nearest point to p; false when it cannot be computed.
    virtual bool NearestPoint(const MapPoint& p, MapPoint* out) = 0;
    virtual bool ContainsPoint(const MapPoint& p) = 0;
    // Bit 2 of byte 43 of the feature's layer record (lines).
    virtual bool LineFlag() { return false; }
    // A decodable non-place feature carrying the label bit.
    virtual bool Labelled() { return false; }
    // The feature's text of an attribute number, null when it has none.
    virtual const char* AttributeText(int16_t attribute) = 0;
};

// One layer item's cell reader: a nearest query in rings around a point, or a box query.
class IPlaceCellReader {
public:
    virtual ~IPlaceCellReader() = default;
    // The nearest query at centre (map's sense) up to radius metres, the first ring
    // firstRingMetres wide; false when it does not start.
    virtual bool StartNear(const MapPoint& centre, uint32_t radiusMetres, uint32_t firstRingMetres) = 0;
    // The box query (degrees, map's sense); false when the reader has no hits.
    virtual bool StartBox(double west, double east, double south, double north) = 0;
    // The next feature of the current ring (or of the box); null when the ring is done.
    virtual IPlaceNearFeature* Next() = 0;
    // Rings remain to be delivered.
    virtual bool HasMoreRings() = 0;
    // The distance the delivered rings have reached, metres.
    virtual uint32_t ReachedMetres() = 0;
    // The width of the next ring, metres.
    virtual void SetNextRing(uint32_t metres) = 0;
    // Moves to the next ring; false when none is left.
    virtual bool AdvanceRing() = 0;
    virtual void Close() = 0;

    // The corridor query of the along-route search; false when the reader has no hits (a
    // reader without corridors has none).
    virtual bool StartCorridor(const PlaceCorridorQuery& /*corridor*/) { return false; }
    // Of the corridor hit last delivered: the index of the polyline vertex nearest to it (the
    // start of its nearest polyline edge, -1 none), its nearest point on the polyline (map's
    // sense) and its distance from the polyline in the reader's 16-bit form.
    virtual int32_t CorridorVertex() { return -1; }
    virtual bool CorridorNearestPoint(MapPoint* /*out*/) { return false; }
    virtual uint16_t CorridorDistance() { return 0xFFFF; }
};

// What the place search reads of a map beside the engine base's map.
class IPlaceSearchMap {
public:
    virtual ~IPlaceSearchMap() = default;
    // The categories, name-group table and attribute names.
    virtual IPlaceCategorySource& Categories() = 0;
    // The name-group table's external-names flag.
    virtual bool ExternalNames() = 0;

    // A layer item's reader and its cell grid (map's sense: y grows northwards); null when
    // the item has no data. hasGrid false when the item has no cell grid.
    virtual std::unique_ptr<IPlaceCellReader> OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid) = 0;

    // The place table: records count from 1; key k (a category index) holds its records in
    // name order.
    virtual uint32_t RecordCount() = 0;
    virtual bool KeyBounds(int16_t key, int32_t* first, int32_t* last) = 0;
    // The key text of a record, at most size - 1 bytes; false when it cannot be read.
    virtual bool KeyText(int16_t key, int32_t record, char* buffer, size_t size) = 0;
    virtual int32_t PlaceIdOfRecord(int32_t record) = 0;
    virtual const CDbCollation& KeyCollation(int16_t key) = 0;
    // The place table's default collation.
    virtual const CDbCollation& DefaultCollation() = 0;
    // The name of a place record read from the table; false when it cannot be read.
    virtual bool ReadPlaceName(int32_t placeId, char* buffer, size_t size) = 0;

    // A browsed record: positions the table on record r of key k and loads its feature;
    // false when that fails. The feature's codes and group come out.
    virtual bool LoadBrowseRecord(int16_t key, int32_t record, uint8_t* category, uint8_t* subcategory,
                                  int16_t* group) = 0;
    // The same-place answers of the replace flag; null when the database has none.
    virtual IPlaceIdentity* Identity() { return nullptr; }
    // The routing side's walk along the route ahead; null when the map set has none.
    virtual IRouteAheadSource* RouteAhead() { return nullptr; }
};

// The contiguous records of one key whose names start with a text.
class CPlaceNameRange {
public:
    explicit CPlaceNameRange(IPlaceSearchMap* map = nullptr) : m_map(map) {}
    virtual ~CPlaceNameRange() = default;

    void Bind(IPlaceSearchMap* map) { m_map = map; Reset(); }
    virtual void Reset();
    virtual bool ContainsRecord(int32_t recordNumber) const;
    // Low 24 bits first, then the top byte; both bounds inclusive.
    virtual bool ContainsIdentifier(uint32_t id) const;

    // Narrows key field k (-1: the whole table) to the names starting with text; reuses the
    // last range for the same key and text. False when no name starts with it.
    bool Compute(int16_t keyField, const char* text);

    int32_t First() const { return m_first; }
    int32_t Last() const { return m_last; }
    int32_t Size() const { return m_last == -1 || m_last < m_first ? 0 : m_last - m_first + 1; }
    bool Computed() const { return m_computed; }
    // Binary searches made (probes of key texts).
    int Probes() const { return m_probes; }

private:
    IPlaceSearchMap* m_map;
    bool m_computed = false;
    char m_text[CPlaceRecord::kNameBytes + 1] = {};
    int32_t m_first = -1;
    int32_t m_last = -1;
    int32_t m_firstId = 0;
    int32_t m_lastId = -1;
    int16_t m_keyField = -1;
    int m_probes = 0;
};

// A notifier over a plain callback: no ticks, no ring step of its own.
class CCallbackNearSearchNotifyer final : public bvCDbNearSearchNotifyer {
public:
    using Callback = bool (*)(int count, double radius, void* userData);
    CCallbackNearSearchNotifyer(Callback callback, void* userData) : m_callback(callback), m_userData(userData) {}
    bool Continue() override { return true; }
    bool Progress(int count, double radius) override
    {
        return m_callback == nullptr || m_callback(count, radius, m_userData);
    }
    bool Tick(int) override { return true; }

private:
    Callback m_callback;
    void* m_userData;
};

class CPlaceSearchEngine : public CPlaceEngineBase {
public:
    // Both are the caller's; search may be null (the engine is then not bound).
    CPlaceSearchEngine(IPlaceEngineMap* map, IPlaceSearchMap* search);
    ~CPlaceSearchEngine() override;

    bool IsBound() const { return m_bound; }
    IPlaceSearchMap* SearchMap() const { return m_search; }
    // The engine's output place: every hit is delivered through it, and it also gives the
    // address of the place it points at.
    CAddressLocator& AddressLocator() { return m_locator; }

    // The category near search: 0, or 0x80040003 (not bound, filters failing, no name range,
    // no hit). centre in longitude and latitude; radius 0 means 100 km; name null or empty for
    // none; attributeTexts may be null.
    int SearchNear(const MapPoint& centre, int16_t categoryIndex, int16_t subcategoryIndex, int16_t group,
                   int wanted, double radiusKm, uint32_t flags, const char* name,
                   bvCDbNearSearchNotifyer* notifier, const PlaceAttributeText* attributeTexts,
                   int32_t attributeCount, float ringStepKm);
    // Runs the set-up search: nearest-first after SearchNear, else the box steps (radius 0:
    // 2, 6, 15 and 60 km) for the base's name search. True with at least one hit.
    bool RunNearSearch() override;

    // 0 or 0x80040003.
    int StartBrowse(int16_t categoryIndex, int16_t subcategoryIndex, int16_t group, const char* text,
                    uint32_t flags);
    // Records whose name starts with text in key k; -1 with external names unless asked anyway;
    // 0 when not bound or nothing matches.
    int CountMatches(int16_t keyField, const char* text, bool evenWithExternalNames);

    // The places near the route ahead of a position, ranked by the request's sort mode and
    // stepped as near results: 0, or 0x80040003 (not bound, no criteria, no route ahead).
    int SearchAlongRoute(const CRouteSearchRequest& request);
    // The index of the route's segment nearest to a position (degrees, as the request's x and
    // y), through the map's route ahead; -1 without one.
    int32_t RoutePositionIndex(const cvnRCPath* path, double x, double y);

    // Stepping (0 current, 1 next, 2 previous, 3 first, 4 last) through the near results
    // (mode 2) or the browse (mode 1). It hides the base's: call it on this type (the base's
    // own stepping knows only the base's name search).
    int Step(int how, COutputPlace** out);
    int Mode() const { return m_mode; }
    int VisibleCount() const { return m_visible; }
    int ResultCount() const { return m_mode == kModeResults ? m_visible : 0; }
    const CPlaceResultList* Results() override { return m_mode == kModeResults ? &List() : nullptr; }

    bool TestCategory() override;
    int ItemsToVisit(std::vector<uint16_t>& items) override;
    bool SetSingleCategory(int16_t categoryIndex, int16_t subcategoryIndex, int16_t group);
    CPlaceCategoryFilter& Filter() { return m_filter; }
    // The engine base's flag: every candidate that could enter the list gets the name test.
    void SetForceNameTest(bool on) { m_forceNameTest = on; }
    CPlaceNameRange& Range() { return m_range; }
    const CPlaceSearchFrame& NearFrame() const { return m_frame; }

    // Metres of an entry from the search centre, through the output place.
    virtual uint32_t EntryMetres(const CPlaceResultEntry& entry);

    // Diagnostics.
    int FeaturesRead() const { return m_featuresRead; }
    int FeaturesEvaluated() const { return m_featuresEvaluated; }
    int CellsVisited() const { return m_cellsVisited; }
    int NameTestCount() const { return m_nameTestCount; }

    // The box steps' stop rule after a step with n hits: flag 0x1 clear, more than half of
    // wanted; set, exactly wanted.
    static bool BoxStepEnough(int hits, int wanted, uint32_t flags);

protected:
    COutputPlace& OutputPlace() override { return m_locator; }

private:
    struct QueueEntry;
    int NearestFirst();
    int BoxSearch(double radiusDegrees, int shift);
    // Scans the reader's current ring (or box); false when the search must stop.
    bool ScanCell(IPlaceCellReader& reader);
    bool Report(double reachedMetres);
    bool NamePrefiltered() const;
    bool InNameRange(int32_t identifier) const;
    bool SetCellFrame(const PlaceCellGrid& grid);
    bool TestFeatureName(IPlaceNearFeature& feature, int32_t identifier);
    bool TestBrowseRecord(int32_t record);
    // From the browse record on, stands on the first that passes up to last; false (standing on
    // last) when none does.
    bool SeekBrowseForward(int32_t last);
    int StepBrowse(int how, COutputPlace** out);

    IPlaceSearchMap* m_search;
    bool m_bound = false;
    CAddressLocator m_locator;
    CPlaceCategoryFilter m_filter;
    CPlaceNameTest m_nameTest;
    CPlaceNameRange m_range;
    CPlaceSearchFrame m_frame;
    CPlaceResultCursor m_cursor;
    IPlaceNearFeature* m_feature = nullptr;
    bvCDbNearSearchNotifyer* m_notifier = nullptr;
    float m_ringStepKm = 0.0f;
    uint32_t m_flags = 0;
    int16_t m_nameField = -1;
    int16_t m_nameSubField = -1;
    bool m_hasName = false;
    bool m_nearestFirst = false;
    bool m_forceNameTest = false;
    bool m_stop = false;
    bool m_baseRange = false;   // the base's name search set the range
    int m_wanted = 0;
    int m_mode = kModeNone;
    int m_visible = 0;
    double m_lastReported = 0.0;
    int m_featuresRead = 0;
    int m_featuresEvaluated = 0;
    int m_cellsVisited = 0;
    int m_nameTestCount = 0;
    // Browse.
    int32_t m_browseRecord = -1;
    int m_browseDelivered = 0;
    int16_t m_browseSubcode = -1;
    COutputPlace* m_lastOutput = nullptr;
};

// The near search over every map of a list, merged per radius (radius 0: 2, 6, 15 and 60 km);
// enough at half the wanted count (flag 0x1: a full list). Engines that are null or not bound
// count as failed.
class CPlaceNearAllMaps {
public:
    // The merged count.
    int SearchNear(const std::vector<CPlaceSearchEngine*>& engines, const MapPoint& centre, int16_t categoryIndex,
                   int16_t subcategoryIndex, int16_t group, int wanted, double radiusKm, uint32_t flags,
                   const char* name, bvCDbNearSearchNotifyer* notifier, float ringStepKm);
    // The merged search's stop rule after a radius with count merged hits.
    static bool Enough(int count, int wanted, uint32_t flags);

    CMergedPlaceSearch& Merged() { return m_merged; }

private:
    CMergedPlaceSearch m_merged;
};
