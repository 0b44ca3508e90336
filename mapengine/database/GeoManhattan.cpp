#include "GeoManhattan.h"

#include "CRoutingConfig.h"

CManhattanTable CManhattanTable::FromRoutingConfig()
{
    CManhattanTable t;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || !config->cosLat.ready || config->cosLat.rows.empty() ||
        config->cosLat.originRow >= config->cosLat.rows.size()) {
        return t;
    }
    const CCosLatTable& c = config->cosLat;
    t.entries = c.rows.data();
    t.count = static_cast<uint32_t>(c.rows.size());
    t.referenceIndex = static_cast<int32_t>(c.originRow);
    t.step = c.unitsPerRow != 0 ? c.unitsPerRow : 1;
    // y is weighted as x is at the reference row, so both axes count in the same units there.
    t.yFactor = c.rows[c.originRow];
    return t;
}

uint32_t GeoManhattanDistance(const CManhattanTable& table, GeoMapPoint p, GeoMapPoint q)
{
    if (table.entries == nullptr || table.count == 0 || table.step == 0) {
        return 0xFFFFFFFFu;
    }
    const auto dx = static_cast<uint32_t>(q.x >= p.x ? int64_t(q.x) - p.x : int64_t(p.x) - q.x);
    const auto dy = static_cast<uint32_t>(q.y >= p.y ? int64_t(q.y) - p.y : int64_t(p.y) - q.y);
    const int64_t m = (int64_t(p.y) + q.y) / 2;
    int64_t e = table.referenceIndex - m / table.step;
    if (e < 0) {
        e = 0;
    }
    if (e >= int64_t(table.count)) {
        e = table.count - 1;
    }
    // Unsigned 32-bit throughout, as the stored distances are compared.
    const uint32_t v = table.entries[e] * dx + table.yFactor * dy;
    return table.mode ? (v * 4u) / 15u : (v * 2u) / 3u;
}
