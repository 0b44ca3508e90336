// The features under a screen point, the marked features, the session's media reader and the
// engine-wide hooks.
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CLayerItemRef.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CAttrFilterTable.h"
#include "CMapSession.h"
#include "CMarineTypeMap.h"
#include "CTextRecord.h"
#include "EngMemory.h"
#include "SessionPlane.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kPickRadius = 5;
constexpr uint8_t kAreaKind = 12;
constexpr uint8_t kHiddenKind = 15;
constexpr int kBoxTestMode = 3;

std::atomic<void*> g_hookA{nullptr};
std::atomic<void*> g_hookB{nullptr};

bool Meets(const CGeoBox& a, const CGeoBox& b)
{
    return a.maxX >= b.minX && a.minX <= b.maxX && a.minY <= b.maxY && a.maxY >= b.minY;
}

bool SamePosition(const CFeaturePos& a, const CFeaturePos& b)
{
    return a.mapIndex == b.mapIndex && a.layerId == b.layerId && a.cellNumber == b.cellNumber &&
           a.recordIndex == b.recordIndex;
}

// The reader of a cursor standing on a decodable feature; null otherwise.
CFeatureReader* DecodedReader(CFeatureCursor& cursor)
{
    CFeatureGeometry* geometry = cursor.GetGeometry();
    if (geometry == nullptr || geometry->Reader() == nullptr || cursor.DecodedFeature() == nullptr)
        return nullptr;
    return geometry->Reader();
}

// A name of its own, else a first part of it.
bool HasName(CTextRecord* text)
{
    if (text == nullptr)
        return false;
    const char* name = text->GetName();
    if (name != nullptr && name[0] != '\0')
        return true;
    const char* part = text->GetPartCount() != 0 ? text->GetPart(0) : nullptr;
    return part != nullptr && part[0] != '\0';
}

}  // namespace

namespace {

// The drawing parameters are the marine chart handlers' depth settings under the map service's
// names: one engine-wide record, so soundings, contours and depth areas are drawn by what the
// renderer set. Its locked store is the marine settings'.
MarineDepthSettings ToMarineSettings(const EngDrawParams& record)
{
    MarineDepthSettings settings;
    settings.value0 = record.modeTwo;
    settings.value1 = record.modeZero;
    settings.depth0 = record.first;
    settings.value2 = record.switchOn;
    settings.depth1 = record.second;
    settings.depth2 = record.third;
    settings.depth3 = record.fourth;
    settings.depth4 = record.keptSecond;
    settings.depth5 = record.keptFourth;
    settings.value4 = record.reserved;
    settings.showDepthSpots = record.flags[0];
    settings.value5 = record.flags[1];
    settings.showAnnotations = record.flags[2];
    settings.showLightSectors = record.flags[3];
    settings.useContourTest2 = record.flags[4];
    settings.useAreaClass2 = record.flags[5];
    return settings;
}

EngDrawParams FromMarineSettings(const MarineDepthSettings& settings)
{
    EngDrawParams record;
    record.modeTwo = settings.value0;
    record.modeZero = settings.value1;
    record.first = settings.depth0;
    record.switchOn = settings.value2;
    record.second = settings.depth1;
    record.third = settings.depth2;
    record.fourth = settings.depth3;
    record.keptSecond = settings.depth4;
    record.keptFourth = settings.depth5;
    record.reserved = static_cast<uint16_t>(settings.value4);
    record.flags[0] = settings.showDepthSpots;
    record.flags[1] = settings.value5;
    record.flags[2] = settings.showAnnotations;
    record.flags[3] = settings.showLightSectors;
    record.flags[4] = settings.useContourTest2;
    record.flags[5] = settings.useAreaClass2;
    return record;
}

}  // namespace

void DrawParamSetFirst(EngDrawParams& record, double value) { record.first = std::fabs(value); }

void DrawParamSetSecond(EngDrawParams& record, double value)
{
    record.keptSecond = record.second;
    record.second = std::fabs(value);
}

void DrawParamSetThird(EngDrawParams& record, double value) { record.third = std::fabs(value); }

void DrawParamSetFourth(EngDrawParams& record, double value)
{
    record.keptFourth = record.fourth;
    record.fourth = std::fabs(value);
}

EngDrawParams EngGetDrawParams() { return FromMarineSettings(MarineGetDepthSettings()); }

void CMapSession::SetDrawParams(const EngDrawParams& record) { MarineSetDepthSettings(ToMarineSettings(record)); }

void* EngSetHookA(void* value) { return g_hookA.exchange(value); }

void* EngSetHookB(void* value) { return g_hookB.exchange(value); }

void* EngGetHookB() { return g_hookB.load(); }

void* EngCallFontHook(const EngFontNode* node, uintptr_t argument)
{
    auto* hook = static_cast<IEngFontHook*>(g_hookA.load());
    return hook != nullptr && node != nullptr ? hook->GetFont(node->value, argument) : nullptr;
}

// ---- Features under a point ----

// The map data keeps no object-type filter, so a feature is pickable by its type alone.
bool CMapSession::IsFeaturePickable(CFeatureReader& reader) const
{
    return reader.TypeIndex() >= 0 && reader.TypeByte() != 0 && reader.TypeByte() != 0xFF;
}

bool CMapSession::IsFeatureShown(CFeatureReader& reader, uint8_t kind, uint32_t layer)
{
    const CFeaturePos& pos = reader.Position();
    LayerTextFeature text{kind, layer, pos.cellNumber, 0xFF, 0xFF};
    if (kind == 16) {
        text.labelLayer = reader.GetLabelLayer();
        text.labelPriority = reader.GetLabelPriority();
    }
    return CLayerState::IsTextFeatureAllowed(m_layerState, text) != 0;
}

std::vector<uint16_t> CMapSession::ShownLayers() const
{
    std::vector<uint16_t> layers;
    const IMapItemData* data = m_set.itemData;
    if (data == nullptr)
        return layers;
    for (uint16_t i = 0; i < data->ItemTypeCount(); ++i) {
        const MapItemType* type = data->ItemType(i);
        if (type != nullptr && ShowsItemType(i) && std::find(layers.begin(), layers.end(), type->layer) == layers.end())
            layers.push_back(type->layer);
    }
    return layers;
}

int CMapSession::SetVisibleLayers(const uint16_t* layers, uint16_t count)
{
    EngPoolFree(m_visibleLayers);
    m_visibleLayers = nullptr;
    m_visibleCount = 0;
    if (layers == nullptr || count == 0)
        return 1;
    auto* copy = static_cast<uint16_t*>(EngPoolAlloc(count * sizeof(uint16_t), 0));
    if (copy == nullptr)
        return 0;
    std::memcpy(copy, layers, count * sizeof(uint16_t));
    m_visibleLayers = copy;
    m_visibleCount = count;
    return 1;
}

int CMapSession::VisitLayers(const CGeoBox& box, IFeatureVisitor& visitor, CFeatureCursor& cursor, int checkPickable,
                             bool markedMet)
{
    const double centreX = (box.minX + box.maxX) * 0.5;
    const double centreY = (box.minY + box.maxY) * 0.5;
    const std::vector<uint16_t> shown = m_visibleCount == 0 ? ShownLayers() : std::vector<uint16_t>{};
    const uint16_t* layers = m_visibleCount != 0 ? m_visibleLayers : shown.data();
    const size_t count = m_visibleCount != 0 ? m_visibleCount : shown.size();
    CLayerItemRef layer(m_context->layerData);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t index = layers[i];
        if (layer.Select(index) == 0)
            continue;
        const CGeoBox* extent = layer.GetGeoBox();
        const uint8_t kind = layer.GetKind();
        if (extent == nullptr || kind == kHiddenKind || !Meets(*extent, box))
            continue;
        CCursorFeatureIterator* walk = layer.GetCursorIterator();
        if (walk == nullptr || walk->StartBox(box, kBoxTestMode, nullptr) == 0)
            continue;
        while (walk->Next(cursor) != 0) {
            CFeatureReader* reader = DecodedReader(cursor);
            if (reader == nullptr)
                continue;
            if (checkPickable != 0 && !IsFeaturePickable(*reader))
                continue;
            const CFeaturePos pos = reader->Position();
            if (markedMet && m_marked.Contains(pos))
                continue;
            if (!IsFeatureShown(*reader, kind, index))
                continue;
            // An area is met only where its outline holds the box's centre, not anywhere in its
            // bounding box.
            if (kind == kAreaKind) {
                GeoPoint centre{centreX, centreY};
                if (reader->Visit(0, 0, &centre, 0) == 0)
                    continue;
            }
            if (visitor.Visit(pos, cursor) == 0)
                return 0;
        }
    }
    return 1;
}

int CMapSession::EnumerateFeatures(ScreenPoint point, IFeatureVisitor* visitor, int checkPickable, const IntRect* rect)
{
    if (!m_valid || visitor == nullptr)
        return 0;
    const CGeoBox box = SearchBox(point, rect);
    visitor->Begin();
    CFeatureCursor* cursor = visitor->GetCursor();
    CFeatureCursor* own = nullptr;
    if (cursor == nullptr)
        cursor = own = CreateFeatureCursor();
    if (cursor == nullptr)
        return visitor->Finish();

    bool goOn = true;
    bool markedMet = false;
    CLayerItemRef layer(m_context->layerData);
    for (uint32_t i = 0; goOn && i < m_marked.Count(); ++i) {
        const CFeaturePos& pos = *m_marked.At(i);
        if (layer.SelectCell(pos.mapIndex, pos.layerId) == 0 || layer.GetKind() == kAreaKind)
            continue;
        cursor->MoveTo(pos);
        CFeatureReader* reader = DecodedReader(*cursor);
        if (reader == nullptr || !SamePosition(reader->Position(), pos))
            continue;
        CGeoBox shape{};
        reader->GetExtent(&shape);
        if (!Meets(shape, box) || (checkPickable != 0 && !IsFeaturePickable(*reader)))
            continue;
        markedMet = true;
        goOn = visitor->Visit(pos, *cursor) != 0;
    }
    if (goOn)
        VisitLayers(box, *visitor, *cursor, checkPickable, markedMet);
    delete own;
    return visitor->Finish();
}

CGeoBox CMapSession::SearchBox(ScreenPoint point, const IntRect* rect) const
{
    const IntRect search = rect != nullptr ? *rect
                                           : IntRect{point.x - kPickRadius, point.y - kPickRadius,
                                                     point.x + kPickRadius, point.y + kPickRadius};
    // The walks below run over the layers' data, which keeps latitudes.
    const MapBox b = FlipLatitudes(m_projection.ScreenRectToMapBox(search));
    return {b.minX, b.maxX, b.minY, b.maxY};
}

int CMapSession::VisitPois(const SessionPoiCategory& category, const CGeoBox& box, IFeatureVisitor& visitor,
                           CFeatureCursor& cursor)
{
    CLayerItemRef layer(m_context->layerData);
    for (uint16_t i = 0; i < category.layerCount; ++i) {
        const uint16_t index = category.layers[i];
        if (layer.Select(index) == 0 || layer.GetGeoBox() == nullptr)
            continue;
        const uint8_t kind = layer.GetKind();
        if (kind == kHiddenKind || !Meets(*layer.GetGeoBox(), box))
            continue;
        CCursorFeatureIterator* walk = layer.GetCursorIterator();
        if (walk == nullptr || walk->StartBox(box, kBoxTestMode, nullptr) == 0)
            continue;
        while (walk->Next(cursor) != 0) {
            CFeatureReader* reader = DecodedReader(cursor);
            if (reader == nullptr || !IsFeatureShown(*reader, kind, index))
                continue;
            if (!HasName(cursor.GetTextRecord()))
                continue;
            if (visitor.Visit(reader->Position(), cursor) == 0)
                return 0;
        }
    }
    return 1;
}

int CMapSession::EnumeratePois(ScreenPoint point, IFeatureVisitor* visitor, uint16_t category, const IntRect* rect)
{
    const SessionPoiTable* table = m_set.poiTable;
    if (!m_valid || visitor == nullptr || table == nullptr || table->count == 0 || m_layerState->filter == nullptr ||
        m_layerState->filter->display == 0)
        return 0;
    const CGeoBox box = SearchBox(point, rect);
    visitor->Begin();
    CFeatureCursor* cursor = visitor->GetCursor();
    CFeatureCursor* own = nullptr;
    if (cursor == nullptr)
        cursor = own = CreateFeatureCursor();
    if (cursor != nullptr) {
        const bool one = category < table->count;
        for (uint16_t c = one ? category : 0; c < table->count; ++c) {
            const SessionPoiCategory& entry = table->categories[c];
            if (entry.layerCount != 0 && entry.layers != nullptr &&
                m_layerState->GetGroupVisibility(entry.name, 1, entry.classNumber) != 0 &&
                VisitPois(entry, box, *visitor, *cursor) == 0)
                break;
            if (one)
                break;
        }
    }
    delete own;
    return visitor->Finish();
}

// ---- Marked features ----

uint32_t CMapSession::GetMarkedCount() const { return m_valid ? m_marked.Count() : 0; }

const CFeaturePos* CMapSession::GetMarkedFeature(uint32_t index) const { return m_valid ? m_marked.At(index) : nullptr; }

int CMapSession::IsMarked(const CFeaturePos& feature) const { return m_valid && m_marked.Contains(feature) ? 1 : 0; }

int CMapSession::SetMarked(const CFeaturePos* features, uint32_t count)
{
    return m_valid ? m_marked.Set(features, count) : 0;
}

uint32_t CMapSession::GetMarkedBox(int32_t out[CMarkedFeatureList::kBoxWords]) const
{
    return m_valid ? m_marked.GetBox(out) : 0;
}

void CMapSession::SetMarkedBox(const int32_t box[4])
{
    if (m_valid)
        m_marked.SetBox(box);
}

// ---- Media ----

const CMapMediaReader* CMapSession::GetMultimediaReader()
{
    if (!m_valid)
        return nullptr;
    if (m_mediaReader == nullptr)
        m_mediaReader = new (std::nothrow) CMapMediaReader(*this);
    return m_mediaReader;
}

std::unique_ptr<CMediaEntryHandle> CMapMediaReader::GetObjectImage(const CObjectRecord& object, int texture) const
{
    const MapSessionSet& set = m_session.SessionSet();
    const LayerStateMapData* data = m_session.MapData();
    if (set.images == nullptr || data == nullptr || object.layerSlot < 0 || object.layerSlot >= data->slotCount)
        return nullptr;
    const uint8_t kind = data->slots[object.layerSlot].kind;
    return ::GetObjectImage(*set.images, object, kind, set.packages, texture);
}

std::unique_ptr<CMediaEntryHandle> CMapMediaReader::GetMapImage(uint32_t mapIndex) const
{
    const MapSessionSet& set = m_session.SessionSet();
    const LayerStateMapData* data = m_session.MapData();
    if (set.images == nullptr || data == nullptr || mapIndex >= data->mapCount)
        return nullptr;
    return ::GetMapImage(*set.images, mapIndex, data->maps[mapIndex].imageFlag);
}

std::unique_ptr<CMediaStreamHandle> CMapMediaReader::OpenFirstItem(const CMediaEntryHandle* entry)
{
    return entry != nullptr ? entry->OpenItemStream(0) : nullptr;
}
