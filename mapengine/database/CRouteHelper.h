// The map set's speed-limit loader: the speed-limit tile (record kind 21) at a segment's start
// and the speed of the segment's end in it.
#pragma once

#include "CMapSet.h"
#include "CRoadSegment.h"
#include "CTileLoader.h"

#include <cstdint>

class CArcDecoder;
class IRoadRecordAccess;

class CRouteHelper final : public CMapSetPart {
public:
    // Kinds of FindEndEntry.
    static constexpr uint32_t kNoLimit = 0;       // speed byte 0
    static constexpr uint32_t kLimit = 1;         // the speed byte is the limit
    static constexpr uint32_t kSpeedCode254 = 2;
    static constexpr uint32_t kSpeedCode255 = 3;

    // arcs (the map set's arc holder) must outlive the helper; access as for CTileLoader.
    CRouteHelper(CLayerData* layerData, CArcDecoder& arcs, IRoadRecordAccess* access = nullptr);

    // The tile entry of the segment's start end: 1 with its value, kind and index; 0 with the
    // outputs unchanged when the map has no speed-limit layer, nothing loads there, the
    // segment's arc is not found or the tile has no entry for the end.
    int FindEndEntry(const CRoadSegment& segment, uint32_t* outValue, uint32_t* outKind, uint32_t* outIndex = nullptr);

    CTileLoader& Loader() { return m_loader; }

private:
    CTileLoader m_loader;
    CArcDecoder& m_arcs;
};
