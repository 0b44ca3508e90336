// The coordinate system of a map node's layer data: the latitude factor k of the flat metric
// (the squared cosine of a reference latitude) and the routing configuration's coordinate
// scale record. Shared by every map set of the node, so k holds whatever the last caller set.
#pragma once

#include "CCoordinateSystem.h"
#include "CRoutingConfig.h"
#include "GeoTypes.h"

class CCoordSystem final : public CCoordinateSystem {
public:
    CCoordSystem() = default;
    CCoordSystem(double factor, const CCoordScale* coordScale) : k(factor), scale(coordScale) {}

    CCoordinateSystem* Clone() const override;

    GeoPoint ToDegrees(GeoMapPoint p) const { return ToDegrees(*scale, p); }
    static GeoPoint ToDegrees(const CCoordScale& s, GeoMapPoint p)
    {
        return {p.x * s.scale[0] + s.origin[0], p.y * s.scale[1] + s.origin[1]};
    }

    double k = 1.0;
    const CCoordScale* scale = nullptr;   // borrowed from the routing configuration
};
