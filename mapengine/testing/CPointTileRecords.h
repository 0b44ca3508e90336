// Road record access over hand-written tile records at points, one layer each: a search at a
// point finds the tiles of that layer there, and a load frames the tile's payload as a record
// of the cell at its point (relative to origin, the cell's own).
#pragma once

#include "CLayerCell.h"
#include "CRecordDecoder.h"
#include "CRecordPayloadWriter.h"
#include "IRoadRecordAccess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {

class CPointTileRecords final : public IRoadRecordAccess {
public:
    struct Tile {
        uint32_t layer;
        GeoMapPoint point;
        std::string payload;
    };
    std::vector<Tile> tiles;
    CLayerCell* cell = nullptr;
    MapPoint origin{};

    int FindAtPoint(uint32_t layer, GeoMapPoint p, std::vector<CFeaturePos>& out) override
    {
        out.clear();
        for (uint32_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].layer == layer && tiles[i].point.x == p.x && tiles[i].point.y == p.y)
                out.push_back(CFeaturePos{0, static_cast<uint16_t>(layer), 7, i});
        }
        return 1;
    }
    int FindInGeoBox(uint32_t, const CGeoBox&, std::vector<CFeaturePos>&) override { return 0; }
    void Load(CRecordDecoder* d, const CFeaturePos& pos) override
    {
        const Tile& t = tiles[pos.recordIndex];
        m_record = CRecordPayloadWriter::Frame({t.point.x, t.point.y, t.point.x, t.point.y}, t.payload, origin);
        CRecordDecoder::LoadRecord(d, reinterpret_cast<const uint8_t*>(m_record.data()),
                                   static_cast<uint32_t>(m_record.size()), pos, cell);
    }
    int GetLayerInfo(uint32_t, uint8_t*, uint16_t*, uint16_t*) override { return 0; }

private:
    std::string m_record;
};

}  // namespace cvnMapTesting
