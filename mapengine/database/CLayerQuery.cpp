#include "CLayerQuery.h"

#include "CCellWalk.h"
#include "CDecoderSet.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerShared.h"
#include "EngMemory.h"
#include "EngScaleToInt.h"
#include "MapContainerServices.h"

#include <algorithm>
#include <new>

namespace {

const CFeaturePos kEmptyPosition{0xFFFF, 0, 0xFFFFFFFFu, 0xFFFF};

int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

bool Misses(const int32_t r[4], const CMapBox& b)
{
    return r[2] < b.minX || r[0] > b.maxX || r[3] < b.minY || r[1] > b.maxY;
}

bool Inside(const int32_t r[4], const CMapBox& b)
{
    return r[0] >= b.minX && r[2] <= b.maxX && r[1] >= b.minY && r[3] <= b.maxY;
}

CMapBox Relative(const CMapBox& b, const int32_t origin[2])
{
    return {b.minX - origin[0], b.minY - origin[1], b.maxX - origin[0], b.maxY - origin[1]};
}

template <class Walk>
Walk* NewWalk()
{
    void* memory = EngPoolAlloc(sizeof(Walk), 1);
    return memory != nullptr ? new (memory) Walk() : nullptr;
}

}  // namespace

bool CLayerQuery::Indexed() const
{
    // Version 1 layers keep their cells in an index; version 0 layers are a grid of cells.
    return m_layer.record != nullptr && m_layer.record->Version() == 1;
}

int CLayerQuery::Open(int layerIndex, CLayerData* layerData)
{
    Close();
    if (CLayerCursor::Open(layerIndex, &m_layer, layerData) != 1) {
        return 0;
    }
    m_pos = CFeaturePos{m_layer.mapIndex, m_layer.cellNumber, 0xFFFFFFFFu, 0};
    return 1;
}

void CLayerQuery::Close()
{
    EndQuery();
    if (m_decoder != nullptr) {
        CDecoderSet* set = m_layer.layerData != nullptr ? m_layer.layerData->decoders : nullptr;
        if (!m_decoderBorrowed || !CDecoderSet::Release(set, m_decoder, m_decoder->kind)) {
            CRecordDecoder::Destroy(m_decoder);
        }
        m_decoder = nullptr;
        m_decoderBorrowed = 0;
    }
    CLayerCursor::Close(&m_layer);
}

void CLayerQuery::EndQuery()
{
    m_recordLoaded = 0;
    m_pending = 0;
    m_active = 0;
    m_hasExclusion = 0;
    m_cellRef.Close();
    if (m_near != nullptr) {
        m_near->Finish();
        m_near->~CNearCellWalk();
        EngPoolFree(m_near);
    } else if (m_walk != nullptr) {
        CLayerDataBuffers* buffers = m_layer.layerData != nullptr ? m_layer.layerData->buffers : nullptr;
        m_walk->Finish();
        if (buffers != nullptr && Indexed()) {
            buffers->ReleaseIndexWalk(static_cast<CIndexCellWalk*>(m_walk));
        } else if (buffers != nullptr) {
            buffers->ReleaseGridWalk(static_cast<CGridCellWalk*>(m_walk));
        }
    }
    m_walk = nullptr;
    m_near = nullptr;
    m_kind = kQueryBox;
    m_singleCell = 0;
    m_acceptAll = 0;
    m_cellInside = 0;
    m_pos.cellNumber = 0xFFFFFFFFu;
    m_pos.recordIndex = 0;
}

int CLayerQuery::BeginWalk(const CMapBox& box)
{
    CLayerDataBuffers* buffers = m_layer.layerData != nullptr ? m_layer.layerData->buffers : nullptr;
    if (buffers == nullptr) {
        return 0;
    }
    CCellWalk* walk = Indexed() ? static_cast<CCellWalk*>(buffers->AcquireIndexWalk())
                                : static_cast<CCellWalk*>(buffers->AcquireGridWalk());
    if (walk == nullptr) {
        return 0;
    }
    m_walk = walk;
    if (!walk->Begin(box, m_layer.record, m_layer.layerData, 0)) {
        EndQuery();
        return 0;
    }
    return 1;
}

bool CLayerQuery::LoadCellInto(uint32_t cellNumber)
{
    m_cellRef.Close();
    m_recordLoaded = 0;
    if (CLayerCache::LoadCell(m_layer.record->CellTable(), cellNumber, &m_layer, m_layer.layerData) != 1) {
        return false;
    }
    m_cellRef.SetCell(m_layer.cell, m_layer.layerData);
    CLayerCursor::DropCell(&m_layer);
    // Record boxes are relative to the cell's origin, as the decoders read them.
    m_cellOrigin[0] = static_cast<int32_t>(m_cellRef.Cell()->header[0]);
    m_cellOrigin[1] = static_cast<int32_t>(m_cellRef.Cell()->header[1]);
    return true;
}

bool CLayerQuery::NextCell()
{
    for (;;) {
        if (m_walk == nullptr || !(m_walk->flags & CCellWalk::kOnCell)) {
            return false;
        }
        const auto cell = static_cast<uint32_t>(m_walk->cellNumber);
        bool candidate = false;
        if (m_filter == nullptr || m_filter(cell, m_layer.record->value)) {
            if (LoadCellInto(cell)) {
                if (m_kind == kQueryPoint) {
                    m_walk->EnsurePrepared();
                    candidate = m_cellRef.SeekPoint(m_point.x - m_cellOrigin[0], m_point.y - m_cellOrigin[1]) != 0;
                } else {
                    candidate = m_cellRef.First() != 0;
                }
            }
        }
        if (candidate) {
            break;
        }
        if (!m_walk->NextCell()) {
            m_walk->flags = static_cast<uint8_t>(m_walk->flags & ~CCellWalk::kOnCell);
            m_cellRef.Close();
            return false;
        }
    }
    m_pos.cellNumber = static_cast<uint32_t>(m_walk->cellNumber);
    m_walk->EnsurePrepared();
    m_cellInside = m_acceptAll || m_walk->IsCellInside(0, 0) ? 1 : 0;
    if (m_kind == kQueryBox) {
        m_relQuery = Relative(m_query, m_cellOrigin);
        m_relExclusion = Relative(m_exclusion, m_cellOrigin);
    }
    return true;
}

bool CLayerQuery::RelativeBox(int32_t out[4]) const
{
    const uint8_t* record = m_cellRef.Record();
    if (record == nullptr || m_cellRef.Available() < CRecordDecoder::kHeaderSize) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        out[i] = I32(record + 4 + 4 * i);
    }
    return true;
}

bool CLayerQuery::LoadDecoder()
{
    if (m_recordLoaded) {
        return true;
    }
    const uint8_t kind = m_layer.record->recordKind;
    CDecoderSet* set = m_layer.layerData != nullptr ? m_layer.layerData->decoders : nullptr;
    if (m_decoder != nullptr && m_decoder->kind != kind) {
        // A decoder of the layer the cursor read before.
        if (!m_decoderBorrowed || !CDecoderSet::Release(set, m_decoder, m_decoder->kind)) {
            CRecordDecoder::Destroy(m_decoder);
        }
        m_decoder = nullptr;
        m_decoderBorrowed = 0;
    }
    if (m_decoder == nullptr) {
        m_decoder = CDecoderSet::Acquire(set, kind);
        m_decoderBorrowed = m_decoder != nullptr ? 1 : 0;
        if (m_decoder == nullptr) {
            m_decoder = CreateRecordDecoder(kind);
        }
        if (m_decoder == nullptr) {
            return false;
        }
    }
    m_decoder->owner = m_layer.layerData;
    CFeaturePos pos = m_pos;
    pos.recordIndex = m_cellRef.Index();
    CRecordDecoder::Load(m_decoder, pos, &m_cellRef);
    if (m_decoder->failed || m_decoder->state != CRecordDecoder::kStateParsed) {
        return false;
    }
    m_recordLoaded = 1;
    return true;
}

bool CLayerQuery::AcceptRecord()
{
    int32_t r[4];
    if (!RelativeBox(r)) {
        return false;
    }
    switch (m_kind) {
    case kQueryPoint:
        break;
    case kQueryNear:
        if (!m_cellInside &&
            !m_near->IsNear(GeoMapPoint{m_cellOrigin[0] + r[0], m_cellOrigin[1] + r[1]})) {
            return false;
        }
        break;
    case kQueryBox:
        if (!m_singleCell) {
            if (!m_cellInside && Misses(r, m_relQuery)) {
                return false;
            }
            if (m_hasExclusion && Inside(r, m_relExclusion)) {
                return false;
            }
        }
        break;
    default:
        return false;
    }
    int flag = 0;
    switch (m_testMode) {
    case 0:
        return LoadDecoder() && CRecordDecoder::IntersectsBox(m_decoder, m_geoBox, &flag) != 0;
    case 1:
        if (Inside(r, m_relQuery)) {
            return true;
        }
        if (!LoadDecoder()) {
            return true;   // as mode 2 without a decoder
        }
        CRecordDecoder::IntersectsBox(m_decoder, m_geoBox, &flag);
        return flag != 0;
    case 2:
        if (!LoadDecoder()) {
            return true;
        }
        return CRecordDecoder::IntersectsBox(m_decoder, m_geoBox, &flag) != 0 && flag == 0;
    case 3:
        return true;
    case 4:
        return LoadDecoder() &&
               CRecordDecoder::OverlapsBox(m_decoder, m_query.minX, m_query.minY, m_query.maxX, m_query.maxY) != 0;
    default:
        return false;
    }
}

bool CLayerQuery::NextAccepted()
{
    for (;;) {
        if (AcceptRecord()) {
            m_pos.recordIndex = m_cellRef.Index();
            return true;
        }
        m_recordLoaded = 0;
        if (!Advance()) {
            return false;
        }
    }
}

bool CLayerQuery::Advance()
{
    m_recordLoaded = 0;
    const int more = m_kind == kQueryPoint ? m_cellRef.NextAtPoint() : m_cellRef.Next();
    if (more) {
        return true;
    }
    if (m_singleCell || m_walk == nullptr) {
        return false;
    }
    if (!m_walk->NextCell()) {
        m_walk->flags = static_cast<uint8_t>(m_walk->flags & ~CCellWalk::kOnCell);
        return false;
    }
    return NextCell();
}

void CLayerQuery::AtEnd()
{
    m_pos.recordIndex = 0;
    if (m_near != nullptr && m_near->suspended) {
        // Kept for Continue.
        m_cellRef.Close();
        m_recordLoaded = 0;
        return;
    }
    EndQuery();
}

void CLayerQuery::Position()
{
    if (NextCell() && NextAccepted()) {
        m_active = 1;
        return;
    }
    m_active = 1;
    AtEnd();
}

int CLayerQuery::FindInGeoBox(int testMode, const CGeoBox& box, const CGeoBox* exclusion)
{
    EndQuery();
    if (m_layer.record == nullptr) {
        return 0;
    }
    const CLayerShared* layer = m_layer.record;
    m_testMode = testMode;
    m_kind = kQueryBox;
    const double west = layer->bounds[0], east = layer->bounds[1], south = layer->bounds[2],
                 north = layer->bounds[3];
    if (box.maxX < west || box.minX > east || box.minY > north || box.maxY < south) {
        return 1;
    }
    const CGeoBox clipped{std::max(box.minX, west), std::min(box.maxX, east), std::max(box.minY, south),
                          std::min(box.maxY, north)};
    if (exclusion != nullptr && exclusion->minX <= clipped.minX && exclusion->minY <= clipped.minY &&
        exclusion->maxX >= clipped.maxX && exclusion->maxY >= clipped.maxY) {
        return 1;
    }
    auto toX = [layer](double v) { return EngScaleToInt(layer->xOffset, layer->xScale, v); };
    auto toY = [layer](double v) { return EngScaleToInt(layer->yOffset, layer->yScale, v); };
    const CMapBox mapBox{toX(clipped.minX), toY(clipped.minY), toX(clipped.maxX), toY(clipped.maxY)};
    if (!BeginWalk(mapBox)) {
        return 0;
    }
    m_testMode = testMode;
    m_kind = kQueryBox;
    m_geoBox = clipped;
    m_query = mapBox;
    if (exclusion != nullptr) {
        m_hasExclusion = 1;
        m_exclusion = CMapBox{toX(exclusion->minX), toY(exclusion->minY), toX(exclusion->maxX), toY(exclusion->maxY)};
    }
    Position();
    return 1;
}

int CLayerQuery::FindInBox(const CMapBox& box)
{
    EndQuery();
    if (m_layer.record == nullptr) {
        return 0;
    }
    const int32_t* l = m_layer.record->box;
    m_testMode = 3;
    if (box.maxX < l[0] || l[2] < box.minX || l[3] < box.minY || box.maxY < l[1]) {
        return 1;
    }
    const CMapBox clipped{std::max(box.minX, l[0]), std::max(box.minY, l[1]), std::min(box.maxX, l[2]),
                          std::min(box.maxY, l[3])};
    if (!BeginWalk(clipped)) {
        return 0;
    }
    m_testMode = 3;
    m_kind = kQueryBox;
    m_query = clipped;
    Position();
    return 1;
}

int CLayerQuery::FindAtPoint(GeoMapPoint point)
{
    EndQuery();
    if (m_layer.record == nullptr) {
        return 0;
    }
    const int32_t* l = m_layer.record->box;
    m_testMode = 3;
    if (point.x < l[0] || point.x > l[2] || point.y < l[1] || point.y > l[3]) {
        return 1;
    }
    if (!BeginWalk(CMapBox{point.x, point.y, point.x, point.y})) {
        return 0;
    }
    m_testMode = 3;
    m_kind = kQueryPoint;
    m_point = point;
    m_query = CMapBox{point.x, point.y, point.x, point.y};
    Position();
    return 1;
}

int CLayerQuery::FindNear(double x, double y, int32_t radius, uint8_t acceptAll, uint8_t stepwise, int32_t ringWidth)
{
    EndQuery();
    if (m_layer.record == nullptr) {
        return 0;
    }
    const CLayerShared* layer = m_layer.record;
    const GeoMapPoint point{EngScaleToInt(layer->xOffset, layer->xScale, x),
                            EngScaleToInt(layer->yOffset, layer->yScale, y)};
    CNearCellWalk* walk = Indexed() ? static_cast<CNearCellWalk*>(NewWalk<CNearIndexWalk>())
                                    : static_cast<CNearCellWalk*>(NewWalk<CNearGridWalk>());
    if (walk == nullptr) {
        return 0;
    }
    m_walk = walk;
    m_near = walk;
    if (ringWidth != 0) {
        m_ringWidth = ringWidth;
    }
    if (m_ringWidth != 0) {
        walk->ringWidth = m_ringWidth;
    }
    if (!walk->BeginNear(point, radius, m_layer.record, m_layer.layerData, stepwise)) {
        EndQuery();
        return 0;
    }
    m_testMode = 3;
    m_kind = kQueryNear;
    m_point = point;
    m_nearPoint = GeoPoint{x, y};
    m_acceptAll = acceptAll;
    Position();
    return 1;
}

int CLayerQuery::Continue()
{
    if (m_near == nullptr) {
        return 0;
    }
    m_cellRef.Close();
    m_near->suspended = 0;
    if (!m_near->Continue()) {
        m_near->flags = static_cast<uint8_t>(m_near->flags & ~CCellWalk::kOnCell);
    }
    Position();
    return 1;
}

int CLayerQuery::Seek(uint32_t cellNumber)
{
    EndQuery();
    if (m_layer.record == nullptr) {
        return 0;
    }
    m_testMode = 3;
    m_kind = kQueryBox;
    m_singleCell = 1;
    if (LoadCellInto(cellNumber) && m_cellRef.First()) {
        m_pos.cellNumber = cellNumber;
        if (NextAccepted()) {
            m_active = 1;
            return 1;
        }
    }
    EndQuery();
    return 1;
}

int CLayerQuery::SeekPoint(uint32_t cellNumber, GeoMapPoint point)
{
    EndQuery();
    if (m_layer.record == nullptr) {
        return 0;
    }
    m_testMode = 3;
    m_kind = kQueryPoint;
    m_singleCell = 1;
    m_point = point;
    if (LoadCellInto(cellNumber) &&
        m_cellRef.SeekPoint(point.x - m_cellOrigin[0], point.y - m_cellOrigin[1])) {
        m_pos.cellNumber = cellNumber;
        if (NextAccepted()) {
            m_active = 1;
            return 1;
        }
    }
    EndQuery();
    return 1;
}

int CLayerQuery::Next()
{
    if (!m_active) {
        return 0;
    }
    if (m_pending) {
        m_pending = 0;
        return HasPosition();
    }
    if (m_pos.recordIndex == 0) {
        return 0;   // a suspended near query waits for Continue
    }
    if (Advance() && NextAccepted()) {
        return 1;
    }
    AtEnd();
    return 0;
}

int CLayerQuery::HasPosition() const
{
    return m_active && !(m_near != nullptr && m_near->suspended) && m_pos.recordIndex != 0 ? 1 : 0;
}

const CFeaturePos& CLayerQuery::GetPosition() const
{
    return HasPosition() ? m_pos : kEmptyPosition;
}

CRecordDecoder* CLayerQuery::GetDecoder()
{
    return HasPosition() && LoadDecoder() ? m_decoder : nullptr;
}

int CLayerQuery::FindNearest(double x, double y, double rx, double ry, int testMode, CFeaturePos* out, int* unique)
{
    if (!FindInGeoBox(testMode, CGeoBox{x - rx, x + rx, y - ry, y + ry}, nullptr)) {
        return 0;
    }
    double best = rx * rx + ry * ry;
    bool have = false;
    int ties = 0;
    CFeaturePos bestPos = kEmptyPosition;
    GeoPoint point{x, y};
    for (bool more = HasPosition() != 0; more; more = Next() != 0) {
        if (!LoadDecoder()) {
            continue;
        }
        const double d = m_layer.record->recordKind == 12 && CRecordDecoder::Callback(m_decoder, 0, 0, &point, 0)
                             ? 0.0
                             : CRecordDecoder::DistanceSquared(m_decoder, point);
        if (d < best || (d == best && !have)) {
            best = d;
            have = true;
            ties = 1;
            bestPos = m_pos;
        } else if (have && d == best) {
            ++ties;
        }
    }
    if (out != nullptr && have) {
        *out = bestPos;
    }
    if (unique != nullptr) {
        *unique = have && ties == 1 ? 1 : 0;
    }
    return have ? 1 : 0;
}

int CLayerQuery::LoadPositionCell(CCellRef* out, uint32_t cellNumber, uint32_t recordIndex, CFeaturePos* position)
{
    if (out == nullptr) {
        return 0;
    }
    out->Close();
    if (m_layer.record == nullptr) {
        return 0;
    }
    CFeaturePos pos{m_layer.mapIndex, m_layer.cellNumber, cellNumber, recordIndex};
    if (!CCellRef::Make(out, m_layer.layerData, pos)) {
        return 0;
    }
    if (position != nullptr) {
        *position = pos;
    }
    return 1;
}

int32_t CLayerQuery::GetNearRingCount() const
{
    return m_near != nullptr ? m_near->ringCount : -1;
}

int32_t CLayerQuery::GetNearOuterRadius() const
{
    return m_near != nullptr ? m_near->outerRadius : 0;
}

int32_t CLayerQuery::GetNearInnerRadius() const
{
    return m_near != nullptr ? m_near->innerRadius : 0;
}

int CLayerQuery::Search(const int32_t[8], uint8_t, CFeaturePos*, int32_t*)
{
    EndQuery();
    return 0;
}

int CLayerQuery::Match(int32_t, int32_t)
{
    EndQuery();
    return 0;
}

int CLayerQuery::SelectSubItem(int32_t, int32_t)
{
    return 0;
}
