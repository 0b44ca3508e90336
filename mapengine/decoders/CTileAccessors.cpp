#include "CTileAccessors.h"

#include "CRoutingConfig.h"

namespace {

// The tile at a doubled position on the routing layer's special layer; false without one.
bool LoadSpecialTile(CTileLoader& loader, CMapRoutingRecord::SpecialLayer special, int32_t doubledX,
                     int32_t doubledY, uint32_t layer)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || layer >= config->records.size())
        return false;
    const int16_t tiles = config->records[layer].specialLayers[special];
    return tiles >= 0 && loader.Load({doubledX >> 1, doubledY >> 1}, static_cast<uint32_t>(tiles)) != 0;
}

}  // namespace

bool CSpeedLimitTileAccess::Load(int32_t doubledX, int32_t doubledY, uint32_t layer)
{
    m_loaded = LoadSpecialTile(m_loader, CMapRoutingRecord::kSpeedLimLayer, doubledX, doubledY, layer) &&
               Tile() != nullptr;
    return m_loaded;
}

const CSpeedLimitRecordDecoder* CSpeedLimitTileAccess::Tile() const
{
    return dynamic_cast<const CSpeedLimitRecordDecoder*>(m_loader.Decoder());
}

uint16_t CSpeedLimitTileAccess::GetWordCount() const
{
    const CSpeedLimitRecordDecoder* tile = m_loaded ? Tile() : nullptr;
    return tile == nullptr || tile->entries == nullptr ? 0 : tile->entryCount;
}

const uint8_t* CSpeedLimitTileAccess::GetWord(uint32_t k) const { return Tile()->entries + 2 * k; }

bool CEntryTableTileAccess::Load(int32_t doubledX, int32_t doubledY, uint32_t layer)
{
    m_loaded = LoadSpecialTile(m_loader, CMapRoutingRecord::kTodLayer, doubledX, doubledY, layer) &&
               Tile() != nullptr;
    return m_loaded;
}

const CEntryTableDecoder* CEntryTableTileAccess::Tile() const
{
    return dynamic_cast<const CEntryTableDecoder*>(m_loader.Decoder());
}

// A table whose allocation failed keeps its count but reads as empty.
uint16_t CEntryTableTileAccess::GetWideCount() const
{
    const CEntryTableDecoder* tile = m_loaded ? Tile() : nullptr;
    return tile == nullptr || tile->wideEntries == nullptr ? 0 : tile->wideCount;
}

uint16_t CEntryTableTileAccess::GetRuleCount() const
{
    const CEntryTableDecoder* tile = m_loaded ? Tile() : nullptr;
    return tile == nullptr || tile->flagEntries == nullptr ? 0 : tile->flagCount;
}

uint16_t CEntryTableTileAccess::GetKeyCount() const
{
    const CEntryTableDecoder* tile = m_loaded ? Tile() : nullptr;
    return tile == nullptr || tile->splitEntries == nullptr ? 0 : tile->splitCount;
}

const uint8_t* CEntryTableTileAccess::GetWideEntry(uint32_t index) const
{
    return Tile()->wideEntries + CEntryTableDecoder::kWideBytes * index;
}

const CFlagEntry* CEntryTableTileAccess::GetRule(uint32_t index) const { return Tile()->flagEntries + index; }

const CSplitEntry* CEntryTableTileAccess::GetKeyRule(uint32_t index) const { return Tile()->splitEntries + index; }

bool CLaneGroupTileAccess::Load(int32_t doubledX, int32_t doubledY, uint32_t layer)
{
    m_loaded = LoadSpecialTile(m_loader, CMapRoutingRecord::kLaneTravLayer, doubledX, doubledY, layer) &&
               Tile() != nullptr;
    return m_loaded;
}

const CGroupDecoder* CLaneGroupTileAccess::Tile() const
{
    return dynamic_cast<const CGroupDecoder*>(m_loader.Decoder());
}

uint16_t CLaneGroupTileAccess::GetFlags() const
{
    const CGroupDecoder* tile = m_loaded ? Tile() : nullptr;
    return tile == nullptr || tile->groups == nullptr ? 0 : tile->groupCount;
}

uint32_t CLaneGroupTileAccess::GetGroupSlots() const
{
    const CGroupDecoder* tile = m_loaded ? Tile() : nullptr;
    return tile == nullptr || tile->groups == nullptr ? 0 : tile->groupCount + 1u;
}

uint16_t CLaneGroupTileAccess::GetListCount() const
{
    const CGroupDecoder* tile = m_loaded ? Tile() : nullptr;
    return tile == nullptr || tile->lists == nullptr ? 0 : tile->listCount;
}

uint16_t CLaneGroupTileAccess::GetSize(uint32_t a) const
{
    const CEntryGroup& group = Tile()->groups[a];
    return group.entries == nullptr ? 0 : group.count;
}

const CGroupEntry* CLaneGroupTileAccess::GetEntries(uint32_t a) const { return Tile()->groups[a].entries; }

GeoMapPoint CLaneGroupTileAccess::GetOrigin(uint32_t a) const
{
    const CGroupDecoder* tile = Tile();
    if (a == 0)
        return tile->point;
    const uint8_t* header = tile->groups[a].header;
    return {tile->point.x + static_cast<int8_t>(header[0]), tile->point.y + static_cast<int8_t>(header[1])};
}

uint8_t CLaneGroupTileAccess::GetListByte(uint32_t k) const { return Tile()->lists[k].byte; }

const uint8_t* CLaneGroupTileAccess::GetPair(uint32_t k, uint32_t j) const { return Tile()->lists[k].values + 2 * j; }

bool CLaneGroupTileAccess::GetListInfo(uint32_t k, uint8_t* byte, uint16_t* value) const
{
    if (k >= GetListCount())
        return false;
    const CNibbleList& list = Tile()->lists[k];
    *byte = list.byte;
    *value = list.value;
    return true;
}

uint32_t CLaneGroupTileAccess::CountListsWithByte(uint8_t byte) const
{
    uint32_t count = 0;
    for (uint32_t k = 0; k < GetListCount(); ++k) {
        if (Tile()->lists[k].byte == byte)
            ++count;
    }
    return count;
}

bool CLinkTileAccess::Load(int32_t doubledX, int32_t doubledY, uint32_t layer)
{
    m_loaded = LoadSpecialTile(m_loader, CMapRoutingRecord::kJunctionViewLayer, doubledX, doubledY, layer) &&
               Tile() != nullptr;
    return m_loaded;
}

const CNamedValueDecoder* CLinkTileAccess::Tile() const
{
    return dynamic_cast<const CNamedValueDecoder*>(m_loader.Decoder());
}

uint8_t CLinkTileAccess::GetCount() const
{
    const CNamedValueDecoder* tile = m_loaded ? Tile() : nullptr;
    return tile == nullptr || tile->entries == nullptr ? 0 : static_cast<uint8_t>(tile->entryCount);
}

const CNamedValue* CLinkTileAccess::GetAt(uint32_t k) const { return Tile()->entries + k; }
