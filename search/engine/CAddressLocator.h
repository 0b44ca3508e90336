// The address of a place: from the place's own text parts ("City", "Address", "State") when it
// has them, else from the nearest roads of a detailed map list that covers the place, read
// from that map's address database. The result is a block of six texts or one line.
//
// The group searcher set of the covering list and the address searcher of the last map stay
// for the next requests; once an address searcher cannot be opened the database path stays
// off for the life of the locator.
#pragma once

#include "CMergedPlaceSearch.h"
#include "COutputPlace.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CAddressSearcher;
class CGroupSearcherSet;
class IPlaceEngineMap;
class IPlaceFeature;

constexpr int kPlaceAddressNotFound = static_cast<int>(0x80040009u);
// Flags of an address request.
constexpr uint32_t kAddressTextPartsOnly = 0x100;
constexpr uint32_t kAddressSkipTextParts = 0x200;
// Map lists of detailed maps.
constexpr int kDetailedMapList = 2;

// The map database set as the address search reads it.
class IPlaceAddressMaps {
public:
    virtual ~IPlaceAddressMaps() = default;
    virtual int ListCount() = 0;
    virtual int ListType(int list) = 0;
    virtual int MapCount(int list) = 0;
    // The map's box holds the point (longitude, latitude).
    virtual bool MapCovers(int list, int map, const MapPoint& lonLat) = 0;
    // A map of a list as the road search sees it; an engine map that is also its search map
    // (IPlaceSearchMap) runs the near search.
    virtual IPlaceEngineMap* EngineMap(int list, int map) = 0;
    // A new address searcher of the map (the caller's to destroy), or null.
    virtual CAddressSearcher* CreateAddressSearcher(int list, int map) = 0;
};

class IPlaceCategorySource;

// The address side of the derived engine's output place, in its slot order.
class IPlaceAddress {
public:
    virtual ~IPlaceAddress() = default;
    // The index of the place's category (code - 1), -1 when the code lies beyond the
    // categories or nothing decodes.
    virtual int16_t GetCategoryIndex() = 0;
    // The same for the subcategory within the place's category.
    virtual int16_t GetSubcategoryIndex() = 0;
    virtual int GetAddressFields(char fields[6][101], uint32_t flags) = 0;
    virtual int GetAddressLine(char line[401], uint32_t flags) = 0;
    virtual int ReservedFirst() = 0;
    virtual int ReservedSecond() = 0;
    // Of a place-database feature that decodes; 0 otherwise.
    virtual int32_t GetGroupNumber() = 0;
    virtual int32_t GetUniqueNumber() = 0;
    // The centre of the feature's box (map's sense): 0, or 0x80040003 when the place points
    // at nothing or the feature has no box.
    virtual int GetCentre(MapPoint* out) = 0;
    // Writes -1 and answers out.
    virtual int32_t* GetNoIndex(int32_t* out) = 0;
};

class CAddressLocator : public COutputPlace, public IPlaceAddress {
public:
    static constexpr size_t kTextBytes = 101;
    static constexpr int kFieldCount = 6;
    static constexpr size_t kLineBytes = 401;
    // Texts of the address block.
    enum Field { kHouseNumber = 0, kStreet = 1, kCity = 2, kState = 3, kArea = 4, kUnused = 5 };

    // maps may be null (no database path).
    CAddressLocator(IOutputPlaceOwner* owner, IPlaceAddressMaps* maps);
    ~CAddressLocator() override;
    CAddressLocator(const CAddressLocator&) = delete;
    CAddressLocator& operator=(const CAddressLocator&) = delete;

    // The address of the place pointed at: 0, or 0x80040009 (no text parts with flag 0x100, no
    // location, no covering detailed map with roads nearby, no address for any road).
    int GetAddressFields(char fields[kFieldCount][kTextBytes], uint32_t flags) override;
    // The same as one line of at most 400 bytes (the area is not part of it).
    int GetAddressLine(char line[kLineBytes], uint32_t flags) override;

    int16_t GetCategoryIndex() override;
    int16_t GetSubcategoryIndex() override;
    int ReservedFirst() override { return 0; }
    int ReservedSecond() override { return 0; }
    int32_t GetGroupNumber() override;
    int32_t GetUniqueNumber() override;
    int GetCentre(MapPoint* out) override;
    int32_t* GetNoIndex(int32_t* out) override;

    // The place is read as one position: that of the feature the cursor stands on.
    uint16_t GetPositionCount() override { return 1; }
    // 0x80040008 (none written) when capacity is 0; else the feature's position, count 1.
    int GetPositions(PlacePosition* out, int capacity, int* countOut) override;

    // Where the place's decoded feature and its categories are read: the owner engine's map
    // (its current feature follows the owner's cursor) and the map's categories; either null:
    // nothing decodes.
    void SetPlaceSource(IPlaceEngineMap* map, IPlaceCategorySource* categories);
    // The map database set of the search by roads (null: none).
    void SetAddressMaps(IPlaceAddressMaps* maps) { m_maps = maps; }
    IPlaceAddressMaps* AddressMaps() const { return m_maps; }

    bool Enabled() const { return m_enabled; }
    int CurrentList() const { return m_list; }
    const CGroupSearcherSet* SharedSet() const { return m_set.get(); }

private:
    IPlaceFeature* CurrentFeature();
    // The place's category and subcategory codes (255 when none).
    bool FeatureCodes(uint8_t* category, uint8_t* subcategory);
    int Locate(uint32_t flags);
    int SearchByRoads();
    bool FindSearcherSet();
    bool Covers(CGroupSearcherSet& set);
    int AddressOfRecord(int32_t record, int map, char texts[kFieldCount][kTextBytes]);
    bool OpenSearcher(int map);
    void FormatLine(char line[kLineBytes]) const;

    IPlaceAddressMaps* m_maps;
    IPlaceEngineMap* m_placeMap = nullptr;
    IPlaceCategorySource* m_categories = nullptr;
    bool m_enabled = true;
    uint32_t m_flags = 0;
    char m_houseNumber[kTextBytes] = {};
    MapPoint m_position{};
    char m_block[kFieldCount][kTextBytes] = {};
    std::shared_ptr<CGroupSearcherSet> m_set;
    int m_list = -1;
    CSharedSearcherRef m_searcher;
    // The searcher is of map m_searcherMap of list m_searcherList: a map index alone would name
    // another map once the current list changes.
    int m_searcherList = -1;
    int m_searcherMap = -1;
};
