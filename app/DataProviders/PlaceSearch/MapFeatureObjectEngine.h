// The map engine's side of a picked map feature: its geometry as the hit tests take it and the
// snap of the picked point onto it. The engine's decoders give positions whose y is the
// latitude itself, so the picked point goes in and the nearest point comes out unchanged.
#pragma once

#include "CGeoSelection.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFeatureRecord;
class CMediaEntryHandle;

namespace ns_PlaceSearch {

class IMapMediaItem;

// A feature's shape in map units: one point, a line's points, or an area's stored rings with
// their edge flags and the starts of the rings (ring count + 1 entries).
struct FeatureGeometry {
    enum Shape { kNone, kPoint, kLine, kArea };
    Shape shape = kNone;
    std::vector<GeoMapPoint> points;
    std::vector<uint8_t> flags;
    std::vector<uint16_t> partStarts;
    MapUnitParams params{1.0, 1.0, 0.0, 0.0};
};

// The decoded shape of the record's feature; kNone when it does not decode.
FeatureGeometry ReadFeatureGeometry(CFeatureRecord& record);

// Categories 11 and 16 against the point, 13 against the line, 12 against the area; an area
// picked inside keeps the pick, as does any other category or a shape that does not match the
// category. True when the position moved.
// The index-th file of a feature's media entry, its type text the item's name without the
// blanks that pad it; it shares the entry's list with the entry's other copies.
std::unique_ptr<IMapMediaItem> MakeEngineMediaItem(const CMediaEntryHandle& entry, uint32_t index);

bool SnapToFeature(CGeoSelection& selection, int category, const FeatureGeometry& geometry, double& longitude,
                   double& latitude);

}  // namespace ns_PlaceSearch
