#include "CLayerItemRef.h"

#include "CFeatureCursor.h"
#include "CLayerCache.h"
#include "CMapData.h"
#include "CLayerShared.h"
#include "EngGeoHelpers.h"
#include "EngScaleToInt.h"
#include "GeoMetric.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr double kKm2PerSquareDegree = kGeoDegreeFactor * kGeoDegreeFactor * kGeoEarthRadiusKmSquared;

CGeoBox LayerBox(const CLayerShared* layer)
{
    return {layer->bounds[0], layer->bounds[1], layer->bounds[2], layer->bounds[3]};
}

CCoordScale LayerTransform(const CLayerShared* layer)
{
    CCoordScale t;
    t.scale[0] = layer->xScale;
    t.scale[1] = layer->yScale;
    t.origin[0] = layer->xOffset;
    t.origin[1] = layer->yOffset;
    return t;
}

CFeatureReader* ReaderOf(CFeatureReader& reader)
{
    return &reader;
}

CFeatureReader* ReaderOf(CFeatureCursor& cursor)
{
    CFeatureGeometry* geometry = cursor.GetGeometry();
    return geometry != nullptr ? geometry->Reader() : nullptr;
}

}  // namespace

void GetPointsBox(const GeoPoint* points, uint32_t count, CGeoBox* out)
{
    if (points == nullptr || count == 0 || out == nullptr) {
        return;
    }
    CGeoBox box{points[0].x, points[0].x, points[0].y, points[0].y};
    for (uint32_t i = 1; i < count; ++i) {
        box.minX = std::min(box.minX, points[i].x);
        box.maxX = std::max(box.maxX, points[i].x);
        box.minY = std::min(box.minY, points[i].y);
        box.maxY = std::max(box.maxY, points[i].y);
    }
    *out = box;
}

// ---- Feature iterators ----

CLayerFeatureIterator::CLayerFeatureIterator(const CLayerShared* layer, CLayerData* context)
    : m_layer(layer), m_context(context)
{
    m_boxCache.Init();
}

CLayerFeatureIterator::~CLayerFeatureIterator()
{
    Reset();
}

void CLayerFeatureIterator::Reset()
{
    delete[] m_polyline;
    m_polyline = nullptr;
    delete[] m_typePairs;
    m_typePairs = nullptr;
    m_pointCount = 0;
    m_width = 0;
    m_pairCount = 0;
    m_nearestSegment = -1;
    m_corridorMode = 1;
    m_nearestPoint = GeoPoint{0, 0};
    m_distance = 0.0;
    m_cursor.Close();
}

void CLayerFeatureIterator::Started()
{
    m_cursor.SetPending();
    if (!m_cursor.HasPosition()) {
        m_cursor.Close();
    }
}

int CLayerFeatureIterator::StartBox(const CGeoBox& box, int mode, const CGeoBox* exclusion)
{
    Reset();
    if (m_layer == nullptr) {
        return 0;
    }
    const CGeoBox layer = LayerBox(m_layer);
    if (!(layer.maxX >= box.minX && layer.minX <= box.maxX && layer.minY <= box.maxY && layer.maxY >= box.minY)) {
        return 1;
    }
    if (m_cursor.Open(static_cast<int>(m_layer->layerIndex), m_context) != 1) {
        return 0;
    }
    const int result = m_cursor.FindInGeoBox(mode, box, exclusion);
    Started();
    return result;
}

int CLayerFeatureIterator::StartCorridor(const LayerCorridor& corridor, int mode)
{
    Reset();
    if (m_layer == nullptr || corridor.points == nullptr || corridor.pointCount == 0 ||
        (m_layer->recordKind != 11 && m_layer->recordKind != 16)) {
        return 0;
    }
    CGeoBox box{};
    GetPointsBox(corridor.points, corridor.pointCount, &box);
    const double dy = GeoMetersPerDegree(corridor.width);
    const double dx = GeoDistanceApprox(corridor.width, (box.minY + box.maxY) / 2);
    box.minX -= dx;
    box.maxX += dx;
    box.minY -= dy;
    box.maxY += dy;

    // A polyline that cannot be had leaves no corridor: the walk then finds every feature in
    // the box, so it is refused instead.
    m_polyline = new (std::nothrow) GeoMapPoint[corridor.pointCount];
    if (m_polyline == nullptr) {
        return 0;
    }
    const CCoordScale t = LayerTransform(m_layer);
    for (uint16_t i = 0; i < corridor.pointCount; ++i) {
        m_polyline[i] = GeoMapPoint{EngScaleToInt(t.origin[0], t.scale[0], corridor.points[i].x),
                                    EngScaleToInt(t.origin[1], t.scale[1], corridor.points[i].y)};
    }
    m_pointCount = corridor.pointCount;
    m_width = corridor.width;
    if (corridor.typePairs != nullptr && corridor.pairCount > 0) {
        m_typePairs = new (std::nothrow) uint8_t[2u * corridor.pairCount];
        if (m_typePairs != nullptr) {
            std::fill_n(m_typePairs, 2u * corridor.pairCount, uint8_t{255});
            std::copy_n(corridor.typePairs, 2u * corridor.pairCount, m_typePairs);
            m_pairCount = corridor.pairCount;
        }
    }
    m_corridorMode = mode;

    // StartBox resets: keep the corridor across it.
    GeoMapPoint* polyline = m_polyline;
    uint8_t* pairs = m_typePairs;
    const uint16_t count = m_pointCount, width = m_width, pairCount = m_pairCount;
    m_polyline = nullptr;
    m_typePairs = nullptr;
    const int result = StartBox(box, 3, nullptr);
    m_polyline = polyline;
    m_typePairs = pairs;
    m_pointCount = count;
    m_width = width;
    m_pairCount = pairCount;
    m_corridorMode = mode;
    return result;
}

int CLayerFeatureIterator::StartNear(GeoPoint point, int32_t radius, uint8_t acceptAll, uint8_t stepwise,
                                     int32_t ringWidth)
{
    Reset();
    if (m_layer == nullptr || m_cursor.Open(static_cast<int>(m_layer->layerIndex), m_context) != 1) {
        return 0;
    }
    const int result = m_cursor.FindNear(point.x, point.y, radius, acceptAll, stepwise, ringWidth);
    Started();
    return result;
}

int CLayerFeatureIterator::SeekIndex(uint32_t cellNumber)
{
    Reset();
    if (m_layer == nullptr || m_cursor.Open(static_cast<int>(m_layer->layerIndex), m_context) != 1) {
        return 0;
    }
    if (m_cursor.Seek(cellNumber) == 1 && m_cursor.HasPosition()) {
        m_cursor.SetPending();
    } else {
        m_cursor.Close();
    }
    return 1;
}

int CLayerFeatureIterator::Match(int32_t a, int32_t b)
{
    if (m_layer == nullptr) {
        return 0;
    }
    const int result = m_cursor.Match(a, b);
    Started();
    return result;
}

uint16_t CLayerFeatureIterator::GetDistanceKey() const
{
    const double squareMetres = m_distance * 1000000.0;
    if (!(squareMetres > 0.0)) {
        return 0;
    }
    return squareMetres >= kDistanceKeyMax ? kDistanceKeyMax : static_cast<uint16_t>(squareMetres);
}

int CLayerFeatureIterator::SelectSubItem(int32_t index, int32_t value)
{
    if (m_cursor.SelectSubItem(index, value) != 1) {
        return 0;
    }
    m_subItem = index;
    return 1;
}

bool CLayerFeatureIterator::IsOnSubItem() const
{
    return m_cursor.SubItemMode() == CLayerQuery::kSubItemMode && m_cursor.DecoderOnSubItem();
}

bool CLayerFeatureIterator::HasCurrent() const
{
    return m_cursor.IsActive() && !IsOnSubItem() && m_cursor.HasPosition();
}

bool CLayerFeatureIterator::TypeAccepted(CFeatureReader& reader) const
{
    if (m_layer->recordKind != 16 || m_typePairs == nullptr) {
        return true;
    }
    const uint8_t type = reader.GetLabelLayer(), subtype = reader.GetLabelPriority();
    for (uint16_t i = 0; i < m_pairCount; ++i) {
        if (m_typePairs[2 * i] == type && (m_typePairs[2 * i + 1] == 255 || m_typePairs[2 * i + 1] == subtype)) {
            return true;
        }
    }
    return false;
}

template <typename Position>
int CLayerFeatureIterator::Advance(Position position)
{
    if (!HasCurrent()) {
        return 0;
    }
    if (m_polyline == nullptr) {
        if (m_cursor.Next() == 0) {
            return 0;
        }
        position(m_cursor.GetPosition());
        return 1;
    }
    m_boxCache.SetTransform(LayerTransform(m_layer));
    while (m_cursor.Next() != 0) {
        CFeatureReader* reader = position(m_cursor.GetPosition());
        if (reader == nullptr || !TypeAccepted(*reader)) {
            continue;
        }
        CGeoBox extent{};
        reader->GetExtent(&extent);
        const GeoPoint centre{(extent.minX + extent.maxX) / 2, (extent.minY + extent.maxY) / 2};
        m_boxCache.Update2(centre);
        uint32_t segment = 0;
        GeoPoint nearest{0, 0};
        const GeoPolylineDesc desc{m_polyline, 1, m_pointCount, centre};
        const double squareDegrees = m_boxCache.DistanceToPolyline(desc, &segment, &nearest);
        m_nearestSegment = static_cast<int32_t>(segment);
        m_nearestPoint = nearest;
        m_distance = squareDegrees * kKm2PerSquareDegree;
        if (m_distance * 1000000.0 < static_cast<double>(m_width) * m_width) {
            return 1;
        }
    }
    return 0;
}

int CReaderFeatureIterator::Next(CFeatureReader& reader)
{
    return Advance([&](const CFeaturePos& pos) {
        reader.Seek(pos, m_cursor.CurrentCell());
        return ReaderOf(reader);
    });
}

int CCursorFeatureIterator::Next(CFeatureCursor& cursor)
{
    return Advance([&](const CFeaturePos& pos) {
        cursor.MoveTo(pos);
        return ReaderOf(cursor);
    });
}

// ---- Layer item references ----

CLayerItemRef::CLayerItemRef(CLayerData* context) : m_context(context) {}

CLayerItemRef::~CLayerItemRef()
{
    DropIterators();
    CLayerCursor::Close(&m_hold);
}

void CLayerItemRef::DropIterators()
{
    delete m_readerIterator;
    m_readerIterator = nullptr;
    delete m_cursorIterator;
    m_cursorIterator = nullptr;
}

int CLayerItemRef::Select(int layerIndex)
{
    if (m_context == nullptr) {
        return 0;
    }
    DropIterators();
    CLayerCursor::Close(&m_hold);
    m_layer = nullptr;
    if (CLayerCursor::Open(layerIndex, &m_hold, m_context) == 1 && m_hold.record != nullptr) {
        m_layer = m_hold.record;
        m_transform = LayerTransform(m_layer);
        m_box = LayerBox(m_layer);
    }
    return 1;
}

int CLayerItemRef::SelectCell(uint32_t mapIndex, uint32_t layerId)
{
    if (m_context == nullptr) {
        return 0;
    }
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* record = cache != nullptr ? cache->GetCellRecord(mapIndex, layerId) : nullptr;
    if (record == nullptr || record == CLayerShared::Empty()) {
        return Select(-1);
    }
    return Select(static_cast<int>(record->layerIndex));
}

uint8_t CLayerItemRef::GetKind() const
{
    return m_layer != nullptr ? m_layer->recordKind : 255;
}

uint16_t CLayerItemRef::GetLayer() const
{
    return m_layer != nullptr ? static_cast<uint16_t>(m_layer->cellNumber) : 0xFFFF;
}

uint16_t CLayerItemRef::GetLayerClass() const
{
    if (m_layer == nullptr || m_layer->layerIndex >= m_layerTableCount)
        return 0xFFFF;
    return m_layerTable[m_layer->layerIndex].kind;
}

GeoPoint CLayerItemRef::ToGeo(int32_t x, int32_t y) const
{
    return m_layer != nullptr ? CCoordSystem::ToDegrees(m_transform, GeoMapPoint{x, y}) : GeoPoint{0, 0};
}

CReaderFeatureIterator* CLayerItemRef::GetCellReader()
{
    if (m_layer != nullptr && m_readerIterator == nullptr) {
        m_readerIterator = new (std::nothrow) CReaderFeatureIterator(m_layer, m_context);
    }
    return m_layer != nullptr ? m_readerIterator : nullptr;
}

CCursorFeatureIterator* CLayerItemRef::GetCursorIterator()
{
    if (m_layer != nullptr && m_cursorIterator == nullptr) {
        m_cursorIterator = new (std::nothrow) CCursorFeatureIterator(m_layer, m_context);
    }
    return m_layer != nullptr ? m_cursorIterator : nullptr;
}

int CLayerItemRef::FindFeature(CFeatureReader& reader, const int32_t values[8], uint8_t flag, int32_t* out)
{
    if (m_layer == nullptr) {
        return 0;
    }
    CLayerQuery cursor;
    if (cursor.Open(static_cast<int>(m_layer->layerIndex), m_context) != 1) {
        return 0;
    }
    CFeaturePos found;
    const int result = cursor.Search(values, flag, &found, out);
    if (result != 0) {
        reader.Seek(found, nullptr);
    }
    return result;
}

int CLayerItemRef::CrossesPolyline(const GeoPoint* points, uint16_t count)
{
    if (points == nullptr || count < 2 || m_layer == nullptr || m_layer->recordKind != 13) {
        return 0;
    }
    CGeoBox box{};
    GetPointsBox(points, count, &box);
    CLayerQuery cursor;
    if (cursor.Open(static_cast<int>(m_layer->layerIndex), m_context) != 1) {
        return 0;
    }
    cursor.FindInGeoBox(0, box, nullptr);
    CFeatureReader reader(m_context, nullptr);
    std::vector<MapPoint> line;
    for (uint16_t i = 0; i < count; ++i) {
        line.push_back(MapPoint{points[i].x, points[i].y});
    }
    int crosses = 0;
    while (crosses == 0 && cursor.HasPosition()) {
        reader.Seek(cursor.GetPosition(), cursor.CurrentCell());
        GeoPoint* outline = nullptr;
        uint16_t outlineCount = 0;
        if (reader.GetAreaOutline(&outline, &outlineCount) != 1) {
            break;
        }
        std::vector<MapPoint> shape;
        for (uint16_t i = 0; i < outlineCount; ++i) {
            shape.push_back(MapPoint{outline[i].x, outline[i].y});
        }
        delete[] outline;
        crosses = PolylinesCross(shape.data(), outlineCount, line.data(), count, nullptr);
        if (crosses == 0 && cursor.Next() == 0) {
            break;
        }
    }
    reader.Reset();
    return crosses;
}

// ---- Layer set ----

CFeatureReader* CLayerSet::CreateFeatureReader() const
{
    return new (std::nothrow) CFeatureReader(m_context, m_tables);
}

int CLayerSet::GetFeatureCenter(const CFeaturePos* pos, GeoPoint* out, GeoPoint* second) const
{
    if (pos == nullptr) {
        return 0;
    }
    CFeatureReader reader(m_context, m_tables);
    reader.Seek(*pos, nullptr);
    if (reader.AttachDecoder() != 1 || reader.Decode() != 1) {
        return 0;
    }
    GeoPoint centre{0, 0};
    reader.GetCenter(&centre);
    if (out != nullptr) {
        *out = centre;
    }
    if (second != nullptr) {
        *second = centre;
    }
    return 1;
}

int CLayerSet::FindNearestInCell(const CFeaturePos& pos, GeoPoint point, double value) const
{
    CFeatureReader reader(m_context, m_tables);
    reader.Seek(pos, nullptr);
    GeoPoint nearest{0, 0};
    uint16_t part = 0;
    return reader.GetNearestPoint(point, value, &nearest, &part);
}

double CLayerSet::ResamplePolyline(const GeoPoint* points, uint32_t count, GeoPoint* out, uint32_t n)
{
    return GeoPolylineResample(points, count, out, n);
}
