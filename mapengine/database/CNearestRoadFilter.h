// Which road features the nearest-road search keeps: routable classes, routable types of the
// level, and on request the pedestrian ways.
#pragma once

#include "CNearestRoads.h"

#include <cstdint>

struct CRoadFeatureRecordDecoder;

// The type entries of a layer (the engine layer table's), by which a record's type byte is
// mapped before it is compared with the level's non-routable type.
class IRoadLayerTypes {
public:
    virtual ~IRoadLayerTypes() = default;
    // The layer's type entries; count 0 when it has none.
    virtual const uint16_t* TypeEntries(const CFeaturePos& feature, uint32_t* count) = 0;
};

// 0 keeps the record, 1 skips it. Search type 3 keeps everything; types 0 and 2 keep a record
// of a level whose direction is not 'P' when its class code is non-zero or, without a class
// code, when its mapped type is not the level's non-routable type; of the rest, types 1 and 2
// keep only pedestrian ways (the main route byte's "AR_PEDEST" set, where the map's layout
// has it).
int NearestRoadFilter(const CRoadFeatureRecordDecoder& record, uint32_t groupLevel, uint32_t searchType,
                      IRoadLayerTypes* types);

// The filter for CNearestRoadSearch::SetFilter; types may be null (type bytes compared as they
// are) and must outlive the search.
CNearestRoadSearch::Filter MakeNearestRoadFilter(IRoadLayerTypes* types);
