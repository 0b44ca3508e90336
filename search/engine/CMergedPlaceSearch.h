// What the searcher sets share over the maps of one map entry: the place reference a hit is
// handed out by, the near search widened in radius steps over every map with the maps' lists
// merged, and the reference-counted address searcher the address locators share.
#pragma once

#include "CPlaceResultList.h"
#include "PlaceSearchDistance.h"

#include <cstdint>
#include <vector>

class CAddressSearcher;

// A hit as the merged stepping hands it out: by database record, or (record -1) by the
// feature position; a reference by record has position words -1 (first half) and 0.
struct PlaceReference {
    int32_t recordNumber = -1;
    int32_t position[3] = {0, 0, 0};

    // The position locates a feature: the first word's low half is not 0xFFFF, and its high
    // half, the second word and the third word's low half are not 0.
    bool HasPosition() const;
    bool PointsAtSomething() const { return HasPosition() || recordNumber != -1; }
};

// By position when the entry has no record number or its map lists groups, else by record.
PlaceReference PlaceReferenceOf(const CPlaceResultEntry& entry, bool mapHasGroupList);

// One map's engine as a searcher set drives it.
class IPlaceMapSearch {
public:
    virtual ~IPlaceMapSearch() = default;
    virtual bool IsUsable() = 0;
    // 0 or an error code.
    virtual int StartNearSearch(const MapPoint& centre, int capacity, double radiusKm, uint32_t flags,
                                const char* text) = 0;
    // The sorted hits of the last search, null unless it left the engine with a result list.
    virtual const CPlaceResultList* Results() = 0;
};

// Flag bit 0 of the merged search: stop only when the list is full (else at half of it).
constexpr uint32_t kPlaceSearchFillList = 0x1;

class CMergedPlaceSearch {
public:
    // Radius 0 tries these in turn.
    static constexpr double kRadiusSteps[4] = {2.0, 6.0, 15.0, 60.0};

    // Searches every usable map, merging each map's hits tagged with its index, and widens the
    // radius until enough hits are merged. The merged count.
    int SearchNear(std::vector<IPlaceMapSearch*>& maps, const MapPoint& centre, int capacity, double radiusKm,
                   uint32_t flags, const char* text);
    // A step through the merged hits (codes of the result list's stepping); the entry out.
    int Step(int how, const CPlaceResultEntry** entry);

    const CPlaceResultList& Merged() const { return m_merged; }
    int MergedCount() const { return m_mergedCount; }
    double LastRadius() const { return m_lastRadius; }

private:
    CPlaceResultList m_merged;
    CPlaceResultCursor m_cursor;
    int m_mergedCount = 0;
    double m_lastRadius = 0.0;
};

// The address searcher a pair of locators may share, with its reference count.
struct SharedAddressSearcher {
    CAddressSearcher* searcher = nullptr;   // owned
    uint32_t references = 0;
};

class CSharedSearcherRef {
public:
    CSharedSearcherRef() = default;
    ~CSharedSearcherRef() { Release(); }
    CSharedSearcherRef(const CSharedSearcherRef& other) { Assign(other.m_pair); }
    CSharedSearcherRef& operator=(const CSharedSearcherRef& other)
    {
        Assign(other.m_pair);
        return *this;
    }

    // A new pair owning the searcher, no reference yet.
    static SharedAddressSearcher* MakePair(CAddressSearcher* searcher);
    // Takes a reference on pair (may be null), then releases the one held.
    void Assign(SharedAddressSearcher* pair);
    // A pair whose count is 0 or 1 is destroyed with its searcher, else it loses a reference.
    void Release();
    SharedAddressSearcher* Get() const { return m_pair; }

private:
    SharedAddressSearcher* m_pair = nullptr;
};
