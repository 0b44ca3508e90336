#include "CMapItemQueries.h"

#include "CElevationData.h"
#include "CFeatureCursor.h"
#include "CFeatureHandle.h"
#include "CMapItemList.h"
#include "CProjection.h"
#include "EngMemory.h"
#include "EngScaleToInt.h"

#include <algorithm>

namespace {

constexpr double kMicroDegree = 1e-6;

bool IsEmptyBox(const IntRect& box) { return box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0; }

void ToMicroDegrees(const MapBox& box, int32_t out[4])
{
    out[0] = EngScaleToInt(0.0, kMicroDegree, box.minX);
    out[1] = EngScaleToInt(0.0, kMicroDegree, box.minY);
    out[2] = EngScaleToInt(0.0, kMicroDegree, box.maxX);
    out[3] = EngScaleToInt(0.0, kMicroDegree, box.maxY);
}

ScreenPoint ProjectMicro(const CProjection& projection, int32_t x, int32_t y)
{
    return projection.ApplyAffine({x * kMicroDegree, y * kMicroDegree});
}

// Projects count points given in micro-degrees and cuts them as an area to the list's saved
// box; the result while the clipper has one.
const CLineClipper::PolygonResult* ClipMicroArea(CMapItemList& list, const ScreenPoint* points, uint16_t count)
{
    const CProjection* projection = list.Projection();
    if (projection == nullptr || !projection->IsValid() || count < 3 || points == nullptr)
        return nullptr;
    auto* pixels = static_cast<ScreenPoint*>(EngPoolAlloc(sizeof(ScreenPoint) * count, 0));
    if (pixels == nullptr)
        return nullptr;
    for (uint16_t i = 0; i < count; ++i)
        pixels[i] = ProjectMicro(*projection, points[i].x, points[i].y);
    CLineClipper& clipper = list.Clipper();
    clipper.Init(list.savedBox, projection);
    CClipShape shape;
    shape.count = count;
    shape.points = pixels;
    const int clipped = clipper.ClipArea(shape);
    EngPoolFree(pixels);
    return clipped != 0 ? &clipper.GetPolygonResult() : nullptr;
}

}  // namespace

void* CMapItemQuery::operator new(std::size_t size, const std::nothrow_t&) noexcept { return EngPoolAlloc(size, 0); }

void CMapItemQuery::operator delete(void* block) noexcept { EngPoolFree(block); }

void CMapItemQuery::operator delete(void* block, const std::nothrow_t&) noexcept { EngPoolFree(block); }

// ---- Kind 2 ----

bool CElevationQuery::HasElevation() const { return m_list->Elevation() != nullptr; }

int32_t CElevationQuery::GetCurrentLevelKind() const
{
    return m_list->Elevation() != nullptr ? m_list->Elevation()->GetCurrentKind() : 0;
}

int CElevationQuery::Visit(const MapItemVisitor& visitor)
{
    CElevationData* elevation = m_list->Elevation();
    if (elevation == nullptr)
        return 0;
    if (elevation->IsSuspended() != 0) {
        covered = 0;
        return 0;
    }
    const CProjection* projection = m_list->Projection();
    if (elevation->GetCurrentLevelIndex() >= 0 && projection != nullptr && m_list->Session() != nullptr) {
        elevation->SetProjection(projection);
        // One pixel in from each side, so that no contour is traced on the box's edge.
        const IntRect& box = m_list->searchBox;
        const IntRect cells{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
        covered = elevation->HasLevelForScale(cells, m_list->Session()->ItemScale()) != 0 ? 1 : 0;
        if (covered != 0 && visitor.visit != nullptr)
            m_list->Session()->TraceContours(cells, visitor);
    }
    return 1;
}

// ---- Kinds 3 and 6 ----

const CClipShape* CAreaLayerQuery::GetOutline() const
{
    const IMapItemData* data = m_list->Data();
    if (m_list->Context() == nullptr || data == nullptr || layerIndex == kNoLayer)
        return nullptr;
    const MapItemLayer* layer = data->ItemLayer(layerIndex);
    return layer != nullptr && layer->layerKind == MapItemLayer::kKindArea ? layer->outline : nullptr;
}

const CLineClipper::PolygonResult* CAreaLayerQuery::GetClippedArea()
{
    const CClipShape* outline = GetOutline();
    if (outline == nullptr)
        return nullptr;
    return ClipMicroArea(*m_list, outline->points, outline->count);
}

// ---- Kind 7 ----

void CLayerFrameQuery::GetFrame(int32_t out[8]) const
{
    std::fill(out, out + 8, 0);
    const IMapItemData* data = m_list->Data();
    const MapItemLayer* layer = data != nullptr && layerIndex != kNoLayer ? data->ItemLayer(layerIndex) : nullptr;
    if (m_list->Context() != nullptr && layer != nullptr)
        std::copy(layer->frame, layer->frame + 8, out);
}

const CLineClipper::PolygonResult* CLayerFrameQuery::GetClippedFrame()
{
    int32_t frame[8];
    GetFrame(frame);
    if (std::all_of(frame, frame + 8, [](int32_t w) { return w == 0; }))
        return nullptr;
    const ScreenPoint corners[4] = {{frame[0], frame[1]}, {frame[2], frame[3]}, {frame[4], frame[5]}, {frame[6], frame[7]}};
    return ClipMicroArea(*m_list, corners, 4);
}

// ---- Kinds 8, 9 and 10 ----

IntRect CSearchBoxQuery::GetBox() const { return m_list->searchBox; }

int32_t CSearchBoxQuery::GetIncludeLayer0() const { return m_list->includeLayer0; }

// ---- Kind 5 ----

CFeatureItem::CFeatureItem(CMapItemList* list) : CMapItemQuery(list, 5)
{
    IShapeFeatureSource* cursor = list->Session() != nullptr ? list->Session()->CreateShapeSource() : nullptr;
    if (cursor == nullptr)
        return;
    m_builder = new (std::nothrow) CShapeBuilder(cursor, &list->DrawContext());
    if (m_builder == nullptr)
        delete cursor;
}

CFeatureItem::~CFeatureItem() { delete m_builder; }

CFeatureCursor* CFeatureItem::Cursor() const
{
    return m_builder != nullptr && m_builder->Source() != nullptr ? m_builder->Source()->FeatureCursor() : nullptr;
}

CShape* CFeatureItem::BuildShape(int mode, bool refreshView)
{
    return m_builder != nullptr && m_hasFeature ? m_builder->Build(mode, refreshView) : nullptr;
}

void CFeatureItem::Unbind()
{
    if (m_builder != nullptr)
        m_builder->Unbind();
}

int CFeatureItem::Refresh(const MapItemFeature* feature, uint16_t itemType)
{
    if (feature == nullptr)
        return 0;
    m_feature = *feature;
    m_hasFeature = true;
    if (m_builder != nullptr && m_builder->Bind(feature->id, feature->cell) == 0) {
        m_hasFeature = false;
        return 0;
    }
    visible = 1;
    kindValue = -1;
    const IMapItemSession* session = m_list->Session();
    switch (feature->recordKind) {
    case MapItemFeature::kRecordClassed:
        typeCode = feature->classWord;
        labelKind = feature->subKind;
        break;
    case MapItemFeature::kRecordLabel: {
        if (feature->labelKind == 13) {
            labelKind = feature->labelSubKind;
            typeCode = feature->labelCode;
        } else {
            labelKind = 5;
            typeCode = 0xFFFF;
        }
        visible = session != nullptr && session->ShowsItemType(feature->labelItemType) ? 1 : 0;
        const IMapItemData* data = m_list->Data();
        const MapItemType* type = data != nullptr ? data->ItemType(feature->labelItemType) : nullptr;
        if (m_list->thirdWord == 0 && m_list->typeTwoMarked == 1 && type != nullptr && type->groupWord == 0 &&
            (type->flags & MapItemType::kFlagLate) == 0)
            visible = 0;
        break;
    }
    case MapItemFeature::kRecordLayerLabel:
        kindValue = feature->layerValue;
        labelKind = 5;
        typeCode = 0xFFFF;
        break;
    default:
        labelKind = 5;
        typeCode = 0xFFFF;
        break;
    }
    if (typeCode != cachedTypeCode || itemType != cachedItemType || feature->recordKind != cachedRecordKind) {
        // The engine keeps no style table for the item types: each takes the default style.
        styleIndex = 1;
        cachedTypeCode = typeCode;
        cachedItemType = itemType;
        cachedRecordKind = feature->recordKind;
    }
    return 1;
}

// ---- The layer-box cache ----

CLayerBoxCache* CLayerBoxCache::Create(uint16_t count)
{
    Entry* entries = nullptr;
    if (count != 0) {
        entries = static_cast<Entry*>(EngPoolAlloc(sizeof(Entry) * count, 1));
        if (entries == nullptr)
            return nullptr;
        std::fill(entries, entries + count, Entry{});
    }
    void* block = EngPoolAlloc(sizeof(CLayerBoxCache), 0);
    if (block == nullptr) {
        EngPoolFree(entries);
        return nullptr;
    }
    return new (block) CLayerBoxCache(entries, count);
}

void CLayerBoxCache::Delete(CLayerBoxCache* cache)
{
    if (cache == nullptr)
        return;
    EngPoolFree(cache->m_entries);
    cache->~CLayerBoxCache();
    EngPoolFree(cache);
}

bool CLayerBoxCache::Covers(const Entry& entry, const int32_t b[4], const int32_t* f)
{
    const int32_t* l = entry.queried;
    const int32_t* g = entry.filter;
    if (b[0] < l[0] || b[1] < l[1] || b[2] > l[2] || b[3] > l[3])
        return false;
    if (g[0] == g[2] && g[1] == g[3])
        return true;
    if (b[2] < g[0] || b[0] > g[2] || b[3] < g[1] || b[1] > g[3])
        return true;
    if (f == nullptr)
        return false;
    return f[2] >= std::min(b[2], g[2]) && f[0] <= std::max(g[0], b[0]) && f[1] <= std::max(g[1], b[1]) &&
           f[3] >= std::min(b[3], g[3]);
}

void CLayerBoxCache::Update(Entry& entry, const int32_t b[4], const int32_t* f)
{
    const int32_t* l = entry.queried;
    if (!(b[0] < l[0] || b[1] < l[1] || b[2] > l[2] || b[3] > l[3]))
        return;
    std::copy(b, b + 4, entry.queried);
    std::copy(b, b + 4, entry.covering);
    if (f != nullptr)
        std::copy(f, f + 4, entry.filter);
    else
        std::fill(entry.filter, entry.filter + 4, 0);
}

// ---- Kind 4 ----

CLayerFeatureQuery::CLayerFeatureQuery(CMapItemList* list)
    : CMapItemQuery(list, 4), m_item(new (std::nothrow) CFeatureItem(list))
{
}

CLayerFeatureQuery::~CLayerFeatureQuery() { delete m_item; }

void CLayerFeatureQuery::Prepare(MapItemRange range)
{
    m_position = range.start;
    m_end = static_cast<uint16_t>(std::min<uint32_t>(0xFFFFu, uint32_t{range.start} + range.count));
    const IMapItemSession* session = m_list->Session();
    m_active = m_list->Context() != nullptr && session != nullptr && session->ItemSessionUsable() ? 1 : 0;
}

CLayerFeatureQuery* CLayerFeatureQuery::NextItemType()
{
    const IMapItemData* data = m_list->Data();
    IMapItemSession* session = m_list->Session();
    while (m_active != 0 && data != nullptr && m_position < m_end) {
        const uint16_t index = data->ItemTypeAt(m_position++);
        const MapItemType* type = data->ItemType(index);
        if (type == nullptr)
            continue;
        const bool accepted =
            (type->flags & MapItemType::kFlagLate) == 0 || m_list->anyLabelLayer == 0 || type->itemKind == 16;
        if (!accepted || !session->ShowsItemType(index))
            continue;
        const MapBox& e = type->extent;
        const MapBox& s = m_list->geoSearchBox;
        if (e.minX <= s.maxX && e.maxX >= s.minX && e.minY <= s.maxY && e.maxY >= s.minY && SelectItemType(index) != 0)
            return this;
    }
    m_active = 0;
    return nullptr;
}

int CLayerFeatureQuery::SelectItemType(uint16_t itemType)
{
    const IMapItemData* data = m_list->Data();
    const MapItemType* type = data != nullptr ? data->ItemType(itemType) : nullptr;
    if (type == nullptr)
        return 0;
    currentItemType = itemType;
    IMapItemFeatureWalk* walk = m_list->Session()->FeatureWalk();
    layerId = 0;
    flagByte = 0;
    m_open = walk != nullptr && walk->Open(itemType, &layerId, &flagByte) != 0;
    isPrimary = itemType == 1 ? 1 : 0;
    itemKind = type->itemKind;
    typeCode = type->typeCode;
    double ranges[4] = {0, 0, 0, 0};
    data->ItemTypeScaleRanges(itemType, ranges);
    const double scale = m_list->Session()->ItemScale();
    if (scale >= ranges[2] && scale <= ranges[3])
        scaleBand = 2;
    else if (scale >= ranges[0] && scale <= ranges[1])
        scaleBand = 1;
    else
        scaleBand = 0;
    return 1;
}

void CLayerFeatureQuery::PutSavedBoxBack()
{
    if (!IsEmptyBox(m_keptBox)) {
        m_list->savedBox = m_keptBox;
        m_keptBox = {0, 0, 0, 0};
    }
}

int CLayerFeatureQuery::BeginQuery(const MapBox* box, const MapBox* filter)
{
    IMapItemSession* session = m_list->Session();
    IMapItemFeatureWalk* walk = session != nullptr ? session->FeatureWalk() : nullptr;
    CLayerBoxCache* cache = m_list->BoxCache();
    CLayerBoxCache::Entry* entry = cache != nullptr ? cache->At(currentItemType) : nullptr;
    if (!m_open || walk == nullptr || m_list->Context() == nullptr || !session->ItemSessionUsable() ||
        entry == nullptr) {
        m_active = 0;
        return 0;
    }
    const MapBox& geoBox = box != nullptr ? *box : m_list->geoSearchBox;
    const MapBox* geoFilter = box != nullptr ? filter : &m_list->geoFilterBox;
    int32_t b[4];
    int32_t f[4];
    ToMicroDegrees(geoBox, b);
    const int32_t* fp = nullptr;
    if (geoFilter != nullptr && !(geoFilter->minX == 0 && geoFilter->maxX == 0 && geoFilter->minY == 0 &&
                                  geoFilter->maxY == 0)) {
        ToMicroDegrees(*geoFilter, f);
        fp = f;
    }
    if (CLayerBoxCache::Covers(*entry, b, fp))
        return 0;
    if (box != nullptr && m_list->mode == 0 && m_list->Projection() != nullptr) {
        m_keptBox = m_list->savedBox;
        m_list->savedBox = m_list->Projection()->ProjectBox(*box);
    }
    if (walk->Position(b, fp) != 0 && walk->Current() != nullptr) {
        if (const CCellFrame* cell = walk->Current()->cell; cell != nullptr)
            m_list->DrawContext().SetView(*cell, 3);
        m_active = 1;
        return 1;
    }
    PutSavedBoxBack();
    CLayerBoxCache::Update(*entry, b, fp);
    m_active = 0;
    return 0;
}

CFeatureItem* CLayerFeatureQuery::NextFeature()
{
    IMapItemSession* session = m_list->Session();
    IMapItemFeatureWalk* walk = session != nullptr ? session->FeatureWalk() : nullptr;
    while (m_active != 0 && walk != nullptr) {
        const MapItemFeature* feature = walk->Current();
        if (feature == nullptr || feature->suspended || !feature->drawable)
            break;
        int32_t excluded = 0;
        if (session->ObjectFilterOn() && feature->filtered) {
            if (!session->ObjectFilterShowsExcluded()) {
                walk->Advance();
                continue;
            }
            excluded = 1;
        }
        m_item->excluded = excluded;
        m_item->scaleBand = scaleBand;
        if (m_item->Refresh(feature, currentItemType) == 0)
            break;
        const bool passes = (feature->recordKind != MapItemFeature::kRecordLayerLabel || feature->labelAccepted) &&
                            m_item->visible != 0 && feature->scaleAdmitted;
        walk->Advance();
        if (passes)
            return m_item;
    }
    PutSavedBoxBack();
    if (m_item != nullptr)
        m_item->Unbind();
    m_active = 0;
    return nullptr;
}

void CLayerFeatureQuery::EndQuery()
{
    PutSavedBoxBack();
    if (m_item != nullptr)
        m_item->Unbind();
    m_active = 0;
}

int32_t CLayerFeatureQuery::GetLayerClass() const
{
    if (flagByte != 15)
        return 0;
    switch (itemKind) {
    case 0:
        return 10;
    case 1:
        return 13;
    case 2:
        return 14;
    default:
        return 0;
    }
}

// ---- Feature handles ----

namespace {

const CFeatureAttrRecord* AttributesOf(CFeatureHandle& handle)
{
    CFeatureCursor* cursor = handle.Item() != nullptr ? handle.GetRecord()->Cursor() : nullptr;
    return cursor != nullptr ? cursor->GetAttributeRecord() : nullptr;
}

}  // namespace

int32_t CFeatureHandle::GetClass()
{
    const CFeatureAttrRecord* attr = AttributesOf(*this);
    const uint16_t word = attr != nullptr ? static_cast<uint16_t>(attr->ClassWord()) : 0xFFFF;
    return word == 0xFFFF ? kNoClass : word;
}

// A missing word (0xFFFF) names no symbol, though it is not below 256.
int32_t CFeatureHandle::GetSymbolRef()
{
    const CFeatureAttrRecord* attr = AttributesOf(*this);
    const uint16_t word = attr != nullptr ? static_cast<uint16_t>(attr->ClassWord()) : 0xFFFF;
    if (word < 256 || word == 0xFFFF)
        return -1;
    const uint32_t layer = static_cast<uint32_t>(attr->LayerIndex()) & 0xFFFFu;
    return static_cast<int32_t>((layer << 16) | (word - 256u));
}
