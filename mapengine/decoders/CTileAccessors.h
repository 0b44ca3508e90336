// Thin readers of the decoded tiles the road network keeps per routing layer, each through
// the map database's tile loader of its record kind on the routing layer's special layer of
// that kind: the time-rule entry tables (kind 20), the speed-limit tiles (kind 21), a list of
// 16-bit words (an end code and a speed byte each), the lane groups (kind 23) and the
// junction-view link tables (kind 24). Indexes are not checked: callers loop below the counts,
// which are 0 before a tile loaded.
#pragma once

#include "CRoadRecordDecoders.h"
#include "DetailDecoders.h"
#include "CTileLoader.h"

#include <cstdint>

class CSpeedLimitTileAccess {
public:
    CSpeedLimitTileAccess(CLayerData* layerData, IRoadRecordAccess* access)
        : m_loader(layerData, CSpeedLimitRecordDecoder::kKind, access)
    {
    }

    // The tile at a doubled position of the routing layer's speed-limit layer; false without
    // one (the loader keeps a failed request, so asking again fails at once).
    bool Load(int32_t doubledX, int32_t doubledY, uint32_t layer);
    // 0 before a tile loaded.
    uint16_t GetWordCount() const;
    // The two bytes of word k (unchecked, below GetWordCount).
    const uint8_t* GetWord(uint32_t k) const;

private:
    const CSpeedLimitRecordDecoder* Tile() const;

    CTileLoader m_loader;
    bool m_loaded = false;
};

class CEntryTableTileAccess {
public:
    CEntryTableTileAccess(CLayerData* layerData, IRoadRecordAccess* access)
        : m_loader(layerData, CEntryTableDecoder::kKind, access)
    {
    }

    // LoadLevelTile: the tile on the routing layer's time-rule layer.
    bool Load(int32_t doubledX, int32_t doubledY, uint32_t layer);
    // The three tables as decoded: the 29-byte entries, the rules (flag entries), the key rules
    // (split entries).
    uint16_t GetWideCount() const;
    uint16_t GetRuleCount() const;
    uint16_t GetKeyCount() const;
    const uint8_t* GetWideEntry(uint32_t index) const;   // 29 bytes as stored
    const CFlagEntry* GetRule(uint32_t index) const;
    const CSplitEntry* GetKeyRule(uint32_t index) const;

private:
    const CEntryTableDecoder* Tile() const;

    CTileLoader m_loader;
    bool m_loaded = false;
};

// Group a counts group 0 (the main point's) as 0 and group k as k + 1; lists are the arms'.
class CLaneGroupTileAccess {
public:
    CLaneGroupTileAccess(CLayerData* layerData, IRoadRecordAccess* access)
        : m_loader(layerData, CGroupDecoder::kKind, access)
    {
    }

    // LoadLevelTileB: the tile on the routing layer's lane layer.
    bool Load(int32_t doubledX, int32_t doubledY, uint32_t layer);
    // GetFlags: the count of groups past group 0.
    uint16_t GetFlags() const;
    uint16_t GetListCount() const;
    uint16_t GetGroupZeroSize() const { return GetSize(0); }
    uint16_t GetGroupSize(uint32_t k) const { return GetSize(k + 1); }
    uint8_t GetListByte(uint32_t k) const;
    const CGroupEntry* GetGroupZeroEntry(uint32_t j) const { return GetEntries(0) + j; }
    const CGroupEntry* GetGroupEntry(uint32_t k, uint32_t j) const { return GetEntries(k + 1) + j; }
    // Groups with group 0 (0 before a tile).
    uint32_t GetGroupSlots() const;
    uint16_t GetSize(uint32_t a) const;
    const CGroupEntry* GetEntries(uint32_t a) const;
    // The tile's point moved by the group's header bytes as signed offsets; group 0 has none.
    GeoMapPoint GetOrigin(uint32_t a) const;
    GeoMapPoint GetGroupOrigin(uint32_t k) const { return GetOrigin(k + 1); }
    // The two 4-bit values of pair j of list k (255 for a stored 15).
    const uint8_t* GetPair(uint32_t k, uint32_t j) const;
    // False, outs unchanged, when k is not below the list count.
    bool GetListInfo(uint32_t k, uint8_t* byte, uint16_t* value) const;
    uint32_t CountListsWithByte(uint8_t byte) const;

private:
    const CGroupDecoder* Tile() const;

    CTileLoader m_loader;
    bool m_loaded = false;
};

class CLinkTileAccess {
public:
    CLinkTileAccess(CLayerData* layerData, IRoadRecordAccess* access)
        : m_loader(layerData, CNamedValueDecoder::kKind, access)
    {
    }

    // The tile on the routing layer's junction-view layer.
    bool Load(int32_t doubledX, int32_t doubledY, uint32_t layer);
    // The named values of the tile (8 bits of the count, as the link entries are numbered).
    uint8_t GetCount() const;
    const CNamedValue* GetAt(uint32_t k) const;

private:
    const CNamedValueDecoder* Tile() const;

    CTileLoader m_loader;
    bool m_loaded = false;
};
