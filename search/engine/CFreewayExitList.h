// The next freeway exits ahead of the vehicle along the active route and, at each exit, the
// points of interest of four service kinds (restaurants, gas stations, vehicle service, hotels).
// The freeway-exit fetches own one list at a time: made anew and started on the vehicle's road
// segment, then stepped; an exit and one of its offered categories are selected to list the
// points of interest near the exit, searched once per exit and category.
//
// The road network and the place layer are read through IFreewayRoads and IExitPlaces;
// CMapDbFreewayRoads and CSearcherSetExitPlaces are those views over a map set's session and
// its place searcher set. Map data is outside input: names are cut to their fields and the
// category count is taken as the place layer gives it, bounded to 16 bits.
#pragma once

#include "CRoadSegment.h"
#include "MapPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CMapDbClient;
class CPlaceSearcherSet;
class bvCDbStringComparator;

// What the exit walk reads of a segment.
struct FreewaySegmentInfo {
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;  // map units
    uint16_t layerId = 0;
    uint16_t level = 0;
    CFeatureId feature;
    uint32_t directionCode = 0;
    bool nodeLink = false;
    bool flagA = false;  // bit 13 of the first end-node word
    bool flagB = false;  // bit 15 of the second end-node word

    bool IsFreeway() const { return !flagB && (flagA || level <= 1); }
    bool IsExitRamp() const { return flagB && !flagA; }
};

class IFreewayRoads {
public:
    virtual ~IFreewayRoads() = default;
    // 0, or the failure code of the read.
    virtual uint32_t ReadSegment(const CRoadSegment& segment, FreewaySegmentInfo* out) = 0;
    // The segments joined to the segment's end, appended.
    virtual void JoinedAtEnd(const CRoadSegment& segment, std::vector<CRoadSegment>& out) = 0;
    // Its counterparts through the node record (node link set) or at the other levels.
    virtual void Linked(const CRoadSegment& segment, bool nodeLink, std::vector<CRoadSegment>& out) = 0;
    // Up to 10 names of the segment's turn information (each at most 100 bytes).
    virtual void TurnNames(const CRoadSegment& segment, std::vector<std::vector<char>>& out) = 0;
    // Map units to degrees {x longitude, y latitude}; false when it cannot be converted.
    virtual bool ToDegrees(int32_t x, int32_t y, MapPoint* out) = 0;
};

// A point of interest near an exit.
struct FreewayExitPOI {
    char name[101] = {};
    MapPoint position{0.0, 0.0};  // degrees
    uint16_t category = 0;
    uint16_t subcategory = 0;
    int32_t record = -1;
    int32_t feature[3] = {-1, -1, -1};
    int32_t engineWord = 0;
};

class IExitPlaces {
public:
    virtual ~IExitPlaces() = default;
    virtual int CategoryCount() = 0;
    // At most size - 1 bytes and the terminator; false when it cannot be read.
    virtual bool CategoryName(int16_t category, char* out, size_t size) = 0;
    virtual uint16_t DisplayCode(int16_t category) = 0;
    // At most wanted POIs of the category within radiusKm of centre (degrees); false when the
    // search failed.
    virtual bool SearchNear(const MapPoint& centre, int16_t category, int wanted, double radiusKm,
                            std::vector<FreewayExitPOI>& out) = 0;
    virtual const bvCDbStringComparator* TextCodec() = 0;
};

class CFreewayExitList {
public:
    static constexpr int kMaxExits = 5;
    static constexpr int kMaxIdleRounds = 20;
    static constexpr float kExitSpacingMetres = 200.0f;
    static constexpr int kPoisPerSearch = 20;
    static constexpr double kPoiRadiusKm = 2.0;
    static constexpr int kServiceKinds = 4;

    static constexpr int kStepCurrent = 0;
    static constexpr int kStepNext = 1;
    static constexpr int kStepPrevious = 2;
    static constexpr int kStepFirst = 3;
    static constexpr int kStepLast = 4;

    static constexpr int32_t kNoEntry = static_cast<int32_t>(0x80040000u);
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80040003u);
    static constexpr int32_t kNotFreeway = static_cast<int32_t>(0x80040007u);
    static constexpr int32_t kEmptyTable = static_cast<int32_t>(0x80040009u);
    static constexpr int32_t kOffRoute = 2;

    struct Exit {
        char name[101] = {};
        MapPoint ramp{0.0, 0.0};
        MapPoint far{0.0, 0.0};
        int16_t index = -1;
    };
    struct Category {
        char name[101] = {};
        int16_t index = -1;
    };

    // The views stay the caller's and must outlive the list.
    CFreewayExitList(IFreewayRoads* roads, IExitPlaces* places);
    ~CFreewayExitList();
    CFreewayExitList(const CFreewayExitList&) = delete;
    CFreewayExitList& operator=(const CFreewayExitList&) = delete;

    // The route's segments in order (not owned); null or empty: every freeway segment counts.
    void SetRoute(const std::vector<CRoadSegment>* route) { m_route = route; }
    // 0 when at least one exit was found.
    int32_t Start(const CRoadSegment& current);

    int GetExitCount() const { return m_exitCount; }
    int GetOfferedCount() const { return m_offeredCount; }
    int32_t StepExit(int mode, Exit* out);
    int32_t SelectExit(int index);
    int32_t StepCategory(int mode, Category* out);
    int32_t SelectCategory(int16_t category);
    int32_t StepPOI(int mode, FreewayExitPOI* out);
    int GetPOICount() const;
    const bvCDbStringComparator* GetTextCodec() const { return m_places != nullptr ? m_places->TextCodec() : nullptr; }
    // How often the place layer was searched (the lists are reused).
    int SearchCount() const { return m_searches; }

private:
    struct PoiList {
        int16_t category = -1;
        std::vector<FreewayExitPOI> pois;
    };
    struct ExitRecord {
        Exit exit;
        std::vector<PoiList> lists;
    };

    int32_t BuildCategories();
    bool MatchesRoute(const FreewaySegmentInfo& segment, int* routeIndex);
    int32_t CollectExit(const CRoadSegment& segment);
    float PlanarMetres(const FreewaySegmentInfo& a, const FreewaySegmentInfo& b);
    // The offered categories in table order.
    std::vector<int16_t> OfferedIndexes() const;
    static int32_t Step(int mode, int count, int16_t* index);

    IFreewayRoads* m_roads;
    IExitPlaces* m_places;
    int16_t m_exitStep = -1;
    int16_t m_offeredCount = 0;
    int16_t m_categoryStep = -1;
    int16_t m_selectedExit = -1;
    int16_t m_selectedList = -1;
    int16_t m_poiStep = -1;
    std::vector<Category> m_categories;
    bool m_tableBuilt = false;
    std::vector<uint8_t> m_offered;
    int16_t m_exitCount = 0;
    ExitRecord m_exits[kMaxExits];
    const std::vector<CRoadSegment>* m_route = nullptr;
    int m_searches = 0;
};

// The road view over a map set's session.
class CMapDbFreewayRoads final : public IFreewayRoads {
public:
    explicit CMapDbFreewayRoads(const CMapDbClient* client) : m_client(client) {}
    uint32_t ReadSegment(const CRoadSegment& segment, FreewaySegmentInfo* out) override;
    void JoinedAtEnd(const CRoadSegment& segment, std::vector<CRoadSegment>& out) override;
    void Linked(const CRoadSegment& segment, bool nodeLink, std::vector<CRoadSegment>& out) override;
    void TurnNames(const CRoadSegment& segment, std::vector<std::vector<char>>& out) override;
    bool ToDegrees(int32_t x, int32_t y, MapPoint* out) override;

private:
    const CMapDbClient* m_client;
};

// The place view over a place searcher set (its first map's categories, every map's places).
class CSearcherSetExitPlaces final : public IExitPlaces {
public:
    explicit CSearcherSetExitPlaces(CPlaceSearcherSet* set) : m_set(set) {}
    int CategoryCount() override;
    bool CategoryName(int16_t category, char* out, size_t size) override;
    uint16_t DisplayCode(int16_t category) override;
    bool SearchNear(const MapPoint& centre, int16_t category, int wanted, double radiusKm,
                    std::vector<FreewayExitPOI>& out) override;
    const bvCDbStringComparator* TextCodec() override;

private:
    CPlaceSearcherSet* m_set;
};
