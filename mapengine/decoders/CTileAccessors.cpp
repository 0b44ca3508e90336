#include "CTileAccessors.h"

#include "CRoutingConfig.h"

bool CSpeedLimitTileAccess::Load(int32_t doubledX, int32_t doubledY, uint32_t layer)
{
    m_loaded = false;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || layer >= config->records.size())
        return false;
    const int16_t tiles = config->records[layer].specialLayers[CMapRoutingRecord::kSpeedLimLayer];
    if (tiles < 0 || !m_loader.Load({doubledX >> 1, doubledY >> 1}, static_cast<uint32_t>(tiles)))
        return false;
    m_loaded = Tile() != nullptr;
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
