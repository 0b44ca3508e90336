#include "CMapLinkTiles.h"

#include "CArcDecoder.h"

namespace {

// A map point as the tile loader's doubled coordinates.
int32_t Doubled(int32_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v) << 1);
}

}  // namespace

CMapLinkTiles::CMapLinkTiles(CLayerData* layerData, IRoadRecordAccess* access, CArcDecoder& arcs)
    : m_tiles(layerData, access), m_arcs(arcs)
{
}

int CMapLinkTiles::LoadLinkTile(GeoMapPoint point, uint32_t layer)
{
    m_loaded = m_tiles.Load(Doubled(point.x), Doubled(point.y), layer);
    return m_loaded ? 1 : 0;
}

uint32_t CMapLinkTiles::GetEntryCount()
{
    return m_loaded ? m_tiles.GetCount() : 0;
}

const CLinkEntry* CMapLinkTiles::GetEntry(uint32_t index)
{
    if (index >= GetEntryCount())
        return nullptr;
    const CNamedValue* value = m_tiles.GetAt(index);
    if (value == nullptr)
        return nullptr;
    // The entry's text is its code bytes, one per segment.
    m_entry.codes = value->text;
    m_entry.segmentCount = value->text == nullptr ? 0 : value->textLength;
    m_entry.value = value->value;
    m_entry.byte = value->byte;
    m_entry.word = value->word;
    return &m_entry;
}

int CMapLinkTiles::FindArcCodes(const CRoadSegment& segment, uint32_t level, uint8_t (&codes)[2])
{
    if (!m_arcs.FindSegment(segment, CArcDecoder::kMatchBoth, level) || m_arcs.Decoder() == nullptr ||
        m_arcs.Decoder()->endCodesAbsent)
        return 0;
    codes[0] = m_arcs.Decoder()->endCodes[0];
    codes[1] = m_arcs.Decoder()->endCodes[1];
    return 1;
}
