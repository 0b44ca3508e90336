// The session's side of its map-item list over the engine's layer data and elevation: the
// feature walk of an item type, the shape cursor, the feature lookup and the contour tracing.
#include "CMapSessionItems.h"

#include "CContourBuilder.h"
#include "CElevationData.h"
#include "CFeatureReader.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapSession.h"
#include "CTextRecordDecoder.h"
#include "EngMemory.h"
#include "LineAreaDecoders.h"
#include "SessionPlane.h"

#include <new>

namespace {

constexpr double kMicroDegree = 1e-6;
constexpr int kBoxTestMode = 3;
constexpr uint8_t kTextKind = 16;
constexpr uint8_t kLabelKind = 15;
constexpr uint16_t kNoCode = 0xFFFF;

CGeoBox GeoBoxOfMicro(const int32_t b[4])
{
    return {b[0] * kMicroDegree, b[2] * kMicroDegree, b[1] * kMicroDegree, b[3] * kMicroDegree};
}

// The reader of a cursor standing on a decodable feature; null otherwise.
CFeatureReader* DecodedReader(CFeatureCursor& cursor)
{
    CFeatureGeometry* geometry = cursor.GetGeometry();
    if (geometry == nullptr || geometry->Reader() == nullptr || cursor.DecodedFeature() == nullptr)
        return nullptr;
    return geometry->Reader();
}

}  // namespace

// ---- Cell frames ----

CSessionCellFrames::~CSessionCellFrames()
{
    while (m_first != nullptr) {
        Node* next = m_first->next;
        EngPoolFree(m_first);
        m_first = next;
    }
}

const CCellFrame* CSessionCellFrames::Of(const CLayerItemRef& ref, uint16_t layer)
{
    for (Node* n = m_first; n != nullptr; n = n->next)
        if (n->frame.layer == layer)
            return &n->frame;
    const CGeoBox* box = ref.GetGeoBox();
    const CCoordScale* scale = ref.GetTransform();
    if (box == nullptr || scale == nullptr)
        return nullptr;
    auto* node = static_cast<Node*>(EngPoolAlloc(sizeof(Node), 0));
    if (node == nullptr)
        return nullptr;
    node->frame = CCellFrame{};
    const CGeoBox plane = FlipLatitudes(*box);
    node->frame.box = {plane.minX, plane.maxX, plane.minY, plane.maxY};
    // The layer's map units are steps from its origin (CCoordSystem::ToDegrees); the session's
    // have y the other way round, as its plane has the latitude (the shape source flips them).
    node->frame.mapUnits = {scale->scale[0], scale->scale[1], scale->origin[0], -scale->origin[1]};
    node->frame.layer = layer;
    node->next = m_first;
    m_first = node;
    return &node->frame;
}

// ---- Feature walk ----

CSessionFeatureWalk::CSessionFeatureWalk(CMapSession& session, CLayerData* layerData)
    : m_session(session), m_layerData(layerData), m_ref(layerData), m_describeRef(layerData),
      m_cursor(layerData, nullptr, CMapSession::AttributeTable()),
      m_describeCursor(layerData, nullptr, CMapSession::AttributeTable())
{
}

int CSessionFeatureWalk::Open(uint16_t itemType, uint16_t* layerId, uint8_t* flagByte)
{
    m_hasCurrent = false;
    m_iterator = nullptr;
    m_itemType = 0xFFFF;
    const IMapItemData* data = m_session.ItemData();
    const MapItemType* type = data != nullptr ? data->ItemType(itemType) : nullptr;
    if (type == nullptr || m_ref.Select(type->layer) == 0 || m_ref.GetGeoBox() == nullptr)
        return 0;
    m_iterator = m_ref.GetCursorIterator();
    if (m_iterator == nullptr)
        return 0;
    m_itemType = itemType;
    m_layer = type->layer;
    m_kind = m_ref.GetKind();
    if (layerId != nullptr)
        *layerId = m_ref.GetLayer();
    if (flagByte != nullptr)
        *flagByte = m_kind;
    return 1;
}

int CSessionFeatureWalk::Position(const int32_t box[4], const int32_t* filter)
{
    m_hasCurrent = false;
    if (m_iterator == nullptr || box == nullptr)
        return 0;
    // The boxes are the session's, in its plane.
    const CGeoBox geo = FlipLatitudes(GeoBoxOfMicro(box));
    const CGeoBox exclusion = filter != nullptr ? FlipLatitudes(GeoBoxOfMicro(filter)) : CGeoBox{};
    if (m_iterator->StartBox(geo, kBoxTestMode, filter != nullptr ? &exclusion : nullptr) == 0)
        return 0;
    Step();
    return m_hasCurrent ? 1 : 0;
}

void CSessionFeatureWalk::Advance()
{
    if (m_hasCurrent)
        Step();
}

void CSessionFeatureWalk::Step()
{
    m_hasCurrent = false;
    while (m_iterator != nullptr && m_iterator->Next(m_cursor) != 0) {
        CFeatureReader* reader = DecodedReader(m_cursor);
        if (reader != nullptr && Fill(*reader, m_ref, m_layer, m_itemType, &m_current)) {
            m_hasCurrent = true;
            return;
        }
    }
    m_iterator = nullptr;
}

bool CSessionFeatureWalk::Fill(CFeatureReader& reader, CLayerItemRef& ref, uint16_t layer, uint16_t itemType,
                               MapItemFeature* out)
{
    const CFeaturePos& pos = reader.Position();
    const CRecordDecoder* decoder = reader.Decoder();
    if (pos.recordIndex > 0xFFFF || decoder == nullptr)
        return false;
    const CCellFrame* frame = m_frames.Of(ref, layer);
    if (frame == nullptr)
        return false;
    *out = MapItemFeature{};
    out->id.recordNumber = pos.cellNumber;
    out->id.elementIndex = static_cast<uint16_t>(pos.recordIndex);
    out->id.layerWord = layer;
    out->cell = frame;
    out->itemType = itemType;
    out->recordKind = decoder->kind;
    // The feature's type code is its entry of the layer's type table.
    out->classWord = reader.TypeIndex() >= 0 ? static_cast<uint16_t>(reader.TypeIndex()) : kNoCode;
    out->subKind = reader.TypeByte();
    out->labelCode = kNoCode;
    out->labelItemType = itemType;
    out->layerValue = -1;
    if (decoder->kind == kTextKind) {
        out->labelLayer = reader.GetLabelLayer();
        out->labelPriority = reader.GetLabelPriority();
        const LayerTextFeature text{kTextKind, layer, pos.cellNumber, out->labelLayer, out->labelPriority};
        out->labelAccepted = CLayerState::IsTextFeatureAllowed(m_session.GetLayerState(), text) != 0;
    } else {
        out->labelLayer = 0xFF;
        out->labelPriority = 0xFF;
        out->labelAccepted = true;
    }
    out->drawable = true;
    // The map data has neither an object-type filter nor class scale rules.
    out->filtered = false;
    out->suspended = false;
    out->scaleAdmitted = true;
    return true;
}

int CSessionFeatureWalk::Describe(const CFeatureId& id, MapItemFeature* out)
{
    const IMapItemData* data = m_session.ItemData();
    if (data == nullptr || out == nullptr)
        return 0;
    const uint16_t layer = id.layerWord;
    uint16_t itemType = 0xFFFF;
    for (uint16_t i = 0; i < data->ItemTypeCount() && itemType == 0xFFFF; ++i)
        if (const MapItemType* type = data->ItemType(i); type != nullptr && type->layer == layer)
            itemType = i;
    if (itemType == 0xFFFF || m_describeRef.Select(layer) == 0 || m_describeRef.GetGeoBox() == nullptr)
        return 0;
    m_describeCursor.MoveToSegment(layer, id);
    CFeatureReader* reader = DecodedReader(m_describeCursor);
    if (reader == nullptr || reader->Position().cellNumber != id.recordNumber ||
        reader->Position().recordIndex != id.elementIndex)
        return 0;
    return Fill(*reader, m_describeRef, layer, itemType, out) ? 1 : 0;
}

// ---- Shape cursor ----

bool CSessionShapeSource::MoveToFeature(const CFeatureId& id, uint16_t layer)
{
    m_hasCurrent = false;
    m_cursor.MoveToSegment(layer, id);
    CFeatureReader* reader = DecodedReader(m_cursor);
    if (reader == nullptr || reader->Position().cellNumber != id.recordNumber ||
        reader->Position().recordIndex != id.elementIndex)
        return false;
    const CRecordDecoder* decoder = reader->Decoder();
    m_record = ShapeFeatureRecord{};
    m_record.kind = decoder->kind;
    m_record.loaded = true;
    m_record.geometryType = reader->ShapeKind();
    m_record.attributes = &decoder->attributes;
    m_record.decoder = decoder;
    // The decoder keeps the geometry in the layer's map units; copied with y flipped into the
    // session's, as the shapes read them.
    const GeoMapPoint* points = nullptr;
    uint16_t count = 0;
    switch (reader->ShapeKind()) {
    case CFeatureReader::kShapePoint:
        points = &static_cast<const CPointRecordDecoder*>(decoder)->point;
        count = 1;
        break;
    case CFeatureReader::kShapeLine:
    case CFeatureReader::kShapeArea:
        points = static_cast<const CShapeRecordDecoder*>(decoder)->points;
        count = points != nullptr ? static_cast<const CShapeRecordDecoder*>(decoder)->pointCount : 0;
        break;
    default:
        break;
    }
    m_points.resize(count);
    for (uint16_t i = 0; i < count; ++i)
        m_points[i] = {points[i].x, FlipMapUnitY(points[i].y)};
    m_record.points = m_points.data();
    m_record.pointCount = count;
    // Which edges of an area are its outline: the seams between rings and the returns are not.
    m_edgeFlags.clear();
    const auto* area = dynamic_cast<const CAreaRecordDecoder*>(decoder);
    if (reader->ShapeKind() == CFeatureReader::kShapeArea && area != nullptr && area->edgeFlags != nullptr) {
        m_edgeFlags.assign(area->edgeFlags, area->edgeFlags + count);
        m_record.edgeFlags = m_edgeFlags.data();
    }
    m_hasCurrent = true;
    return true;
}

void CSessionShapeSource::Invalidate()
{
    m_cursor.Invalidate();
    m_hasCurrent = false;
}

// ---- The session's item adapters ----

IMapItemFeatureWalk* CMapSession::FeatureWalk()
{
    if (!m_valid || m_context == nullptr)
        return nullptr;
    if (m_featureWalk == nullptr)
        m_featureWalk = new (std::nothrow) CSessionFeatureWalk(*this, m_context->layerData);
    return m_featureWalk;
}

// Asked while the session attaches too (its item list makes its queries then).
IShapeFeatureSource* CMapSession::CreateShapeSource()
{
    if (m_context == nullptr)
        return nullptr;
    return new (std::nothrow) CSessionShapeSource(m_context->layerData, AttributeTable(), m_set.nameSources);
}

int CMapSession::DescribeFeature(const CFeatureId& id, MapItemFeature* out)
{
    auto* walk = static_cast<CSessionFeatureWalk*>(FeatureWalk());
    return walk != nullptr ? walk->Describe(id, out) : 0;
}

void CMapSession::DropFeatureWalk()
{
    delete m_featureWalk;
    m_featureWalk = nullptr;
}

namespace {

struct ContourRelay {
    const MapItemVisitor* visitor;
};

void RelaySegment(void* user, ContourScreenPoint a, ContourScreenPoint b, int32_t contour)
{
    const auto* relay = static_cast<const ContourRelay*>(user);
    relay->visitor->visit(relay->visitor->user, {a.x, a.y}, {b.x, b.y}, contour);
}

}  // namespace

void CMapSession::TraceContours(const IntRect& rect, const MapItemVisitor& visitor)
{
    if (!m_valid || m_elevation == nullptr || visitor.visit == nullptr)
        return;
    ContourRelay relay{&visitor};
    m_elevation->SetProjection(&m_projection);
    m_elevation->TraceContours(rect, ContourSink{&relay, &RelaySegment});
}
