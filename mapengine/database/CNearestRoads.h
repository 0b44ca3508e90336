// The road features nearest to a position within a radius: all that tie for the smallest
// distance (at most 20), each with the nearest point on its shape and the segment it lies on.
// The search runs over the group layers of the routable layer sets; one query session's
// thread only.
#pragma once

#include "CRecordDecoder.h"
#include "GeoTypes.h"

#include <cfloat>
#include <cstdint>
#include <functional>

class CCoordSystem;
class CSegmentAttributeReader;
class IRoadRecordAccess;

struct CNearestRoadRequest {
    uint32_t radius = 0;          // metres
    uint32_t routingSet = 0;      // its value: how many group levels take part
    uint32_t searchType = 0;      // 0-3; non-zero also searches levels of direction 'P'
    uint32_t approximatedOnly = 0;
};

class CNearestRoads {
public:
    static constexpr uint32_t kMaxEntries = 20;
    static constexpr double kTie = 1e-15;

    struct Entry {
        uint32_t groupLevel = 0;
        uint32_t layerSet = 0;    // the map of the feature
        CFeaturePos position;
        GeoPoint nearest{0.0, 0.0};
        uint16_t segment = 0;
    };

    void Clear();
    // Keeps a record at distance d (metres): a nearer one empties the list first, a tie is
    // appended while fewer than kMaxEntries are held. 1 when it was kept.
    int Offer(double d, const Entry& entry);
    void RemoveAt(uint32_t index);

    uint16_t Count() const { return m_count; }
    double Best() const { return m_best; }
    const Entry& At(uint32_t index) const { return m_entries[index]; }
    Entry& At(uint32_t index) { return m_entries[index]; }

private:
    Entry m_entries[kMaxEntries];
    uint16_t m_count = 0;
    double m_best = DBL_MAX;
};

class CNearestRoadSearch {
public:
    // 0 keeps the record, 1 skips it (decoder holding it, group level, search type).
    using Filter = std::function<int(CRecordDecoder& decoder, uint32_t groupLevel, uint32_t searchType)>;

    // The borrowed parts must outlive the search; coords is the node's coordinate system.
    CNearestRoadSearch(IRoadRecordAccess& access, CSegmentAttributeReader& features, CCoordSystem& coords);
    void SetFilter(Filter filter) { m_filter = std::move(filter); }

    // 1 when at least one feature was found and every found feature's shape was read.
    int FindNearestRoads(GeoPoint position, const CNearestRoadRequest& request, CNearestRoads& out);
    // 1 when the list is not empty after every detail map's layer set was searched.
    int FindNearestRoadsAll(GeoPoint position, const CNearestRoadRequest& request, CNearestRoads& out);
    // 1 when the search of the layer set ran and the list is not empty.
    int FindNearestInLayerSet(GeoPoint position, const CNearestRoadRequest& request, uint32_t layerSet,
                              CNearestRoads& out);

private:
    IRoadRecordAccess& m_access;
    CSegmentAttributeReader& m_features;
    CCoordSystem& m_coords;
    Filter m_filter;
};
