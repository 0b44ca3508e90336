// The feature classes that layer classification reads, over the map service. The classes are
// the map list's engine layers (the count the engine sizes its symbol set by); a class's type
// is its layer's geometry class (1 area, 2 line, 0 point and others), its first name the
// layer's name in its map. The map data gives a layer no second name. Elevation is reported
// when the elevation access has data with at least one level.
#pragma once

#include "MapSymbolSet.h"

#include <cstdint>

class CElevationAccess;
class CMapList;
class CMapView;

class MapServiceClasses final : public MapClassSource {
public:
    // Neither is owned; both must outlive this. No list: the open map set's; no access: no
    // elevation.
    MapServiceClasses(const CMapList* list, const CElevationAccess* elevation);
    // The view's map list and elevation part.
    explicit MapServiceClasses(CMapView& view);

    bool DescribeClass(int32_t index, MapClassDescription* out) override;
    bool HasElevation() override;
    int32_t ClassCount() const;

private:
    const CMapList* m_list;
    const CElevationAccess* m_elevation;
};
