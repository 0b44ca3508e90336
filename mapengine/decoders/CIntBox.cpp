#include "CIntBox.h"

#include <algorithm>

void CIntBox::SetEmpty()
{
    minX = minY = kEmptyMin;
    maxX = maxY = kEmptyMax;
}

void CIntBox::FromPoint(GeoMapPoint point)
{
    minX = maxX = point.x;
    minY = maxY = point.y;
}

void CIntBox::Union(const CIntBox& other)
{
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
}

void CIntBox::Include(GeoMapPoint point)
{
    minX = std::min(minX, point.x);
    minY = std::min(minY, point.y);
    maxX = std::max(maxX, point.x);
    maxY = std::max(maxY, point.y);
}

void CIntBox::OfPoints(const GeoMapPoint* points, uint32_t count)
{
    SetEmpty();
    for (uint32_t i = 0; i < count; ++i) {
        Include(points[i]);
    }
}
