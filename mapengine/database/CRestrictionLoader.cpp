#include "CRestrictionLoader.h"

#include "CRoutingConfig.h"
#include "DetailDecoders.h"

CRestrictionLoader::CRestrictionLoader(CLayerData* layerData, IRoadRecordAccess* access)
    : m_loader(layerData, CPanelDecoder::kKind, access)
{
}

int CRestrictionLoader::LoadSignTile(GeoMapPoint tile, uint32_t mapIndex)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || mapIndex >= config->records.size()) {
        return 0;
    }
    const int16_t layer = config->records[mapIndex].specialLayers[CMapRoutingRecord::kSignsLayer];
    return layer >= 0 && m_loader.Load(tile, static_cast<uint32_t>(layer)) ? 1 : 0;
}

const CPanelDecoder* CRestrictionLoader::Tile() const
{
    const CRecordDecoder* d = m_loader.Decoder();
    return d != nullptr && !d->failed ? dynamic_cast<const CPanelDecoder*>(d) : nullptr;
}

uint16_t CRestrictionLoader::GetCount() const
{
    const CPanelDecoder* tile = Tile();
    return tile != nullptr && tile->items != nullptr ? tile->itemCount : 0;
}

const CPanelItem* CRestrictionLoader::GetEntry(uint32_t index) const
{
    // The index comes from the caller's own table, which may name more items than this tile has.
    return index < GetCount() ? &Tile()->items[index] : nullptr;
}

uint8_t CRestrictionLoader::GetByte(uint32_t position) const
{
    const CPanelDecoder* tile = Tile();
    return tile != nullptr && tile->nibbles != nullptr && position < tile->nibbleCount ? tile->nibbles[position] : 0;
}
