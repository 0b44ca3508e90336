#include "CMapItemList.h"

#include "CMapData.h"
#include "CMapItemQueries.h"
#include "CProjection.h"
#include "EngMemory.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kGrowth = 10;

bool Overlaps(const IntRect& a, const IntRect& b)
{
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

bool Inside(int32_t x, int32_t y, const IntRect& r)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool GeoMeets(const MapBox& a, const MapBox& b)
{
    return a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY;
}

// The geographic box enclosing the screen points.
MapBox EnclosePoints(const CProjection& projection, const ScreenPoint* points, int count)
{
    MapBox box{360.0, -360.0, 360.0, -360.0};
    for (int i = 0; i < count; ++i) {
        const MapPoint p = projection.Unproject(points[i]);
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

}  // namespace

CMapItemList* CMapItemList::Create(IMapItemSession* session, const CLayerTableEntry* layers, uint16_t count)
{
    if (layers == nullptr)
        count = 0;
    LayerEntry* entries = nullptr;
    Emitted* emitted = nullptr;
    if (count != 0) {
        entries = static_cast<LayerEntry*>(EngPoolAlloc(sizeof(LayerEntry) * count, 1));
        emitted = static_cast<Emitted*>(EngPoolAlloc(sizeof(Emitted) * count, 1));
        if (entries == nullptr || emitted == nullptr) {
            EngPoolFree(entries);
            EngPoolFree(emitted);
            return nullptr;
        }
        for (uint16_t i = 0; i < count; ++i) {
            entries[i] = {&layers[i], {0, 0, 0}, 0};
            emitted[i] = {0, 0, 0};
        }
    }
    void* block = EngPoolAlloc(sizeof(CMapItemList), 0);
    if (block == nullptr) {
        EngPoolFree(entries);
        EngPoolFree(emitted);
        return nullptr;
    }
    return new (block) CMapItemList(session, entries, emitted, count);
}

void CMapItemList::Delete(CMapItemList* list)
{
    if (list == nullptr)
        return;
    list->~CMapItemList();
    EngPoolFree(list);
}

CMapItemList::CMapItemList(IMapItemSession* session, LayerEntry* layers, Emitted* emitted, uint16_t count)
    : m_session(session), m_layers(layers), m_emitted(emitted), m_layerCount(count)
{
}

CMapItemList::~CMapItemList()
{
    DeleteQueries();
    CLayerBoxCache::Delete(m_boxCache);
    m_clipper.Release();
    EngPoolFree(m_items);
    EngPoolFree(m_emitted);
    EngPoolFree(m_layers);
}

void CMapItemList::DeleteQueries()
{
    // A walk still running gives the saved box back first.
    if (m_featureQuery != nullptr)
        m_featureQuery->EndQuery();
    delete m_mapQuery;
    delete m_elevationQuery;
    delete m_areaQuery;
    delete m_lateAreaQuery;
    delete m_frameQuery;
    delete m_boxQuery;
    delete m_boxQueryB;
    delete m_boxQueryC;
    delete m_featureQuery;
    m_mapQuery = nullptr;
    m_elevationQuery = nullptr;
    m_areaQuery = m_lateAreaQuery = nullptr;
    m_frameQuery = nullptr;
    m_boxQuery = m_boxQueryB = m_boxQueryC = nullptr;
    m_featureQuery = nullptr;
}

void CMapItemList::CreateQueries(CMapContext* context)
{
    DeleteQueries();
    ready = 0;
    m_itemCount = 0;
    m_context = context;
    m_drawContext.Clear();
    if (context == nullptr)
        return;
    m_drawContext.projection = Projection();
    m_drawContext.clipper = &m_clipper;
    m_drawContext.suppressSnap = &mode;
    m_drawContext.clipBox = &savedBox;
    m_mapQuery = new (std::nothrow) CMapContentQuery(this);
    m_elevationQuery = new (std::nothrow) CElevationQuery(this);
    m_areaQuery = new (std::nothrow) CAreaLayerQuery(this, kArea);
    m_lateAreaQuery = new (std::nothrow) CAreaLayerQuery(this, kAreaLate);
    m_frameQuery = new (std::nothrow) CLayerFrameQuery(this);
    m_boxQuery = new (std::nothrow) CSearchBoxQuery(this, kSearchBox);
    m_boxQueryB = new (std::nothrow) CSearchBoxQuery(this, kSearchBoxB);
    m_boxQueryC = new (std::nothrow) CSearchBoxQuery(this, kSearchBoxC);
    m_featureQuery = new (std::nothrow) CLayerFeatureQuery(this);
    if (m_mapQuery == nullptr || m_elevationQuery == nullptr || m_areaQuery == nullptr ||
        m_lateAreaQuery == nullptr || m_frameQuery == nullptr || m_boxQuery == nullptr || m_boxQueryB == nullptr ||
        m_boxQueryC == nullptr || m_featureQuery == nullptr || !m_featureQuery->IsComplete())
        DeleteQueries();
}

CProjection* CMapItemList::Projection() const
{
    return m_session != nullptr ? m_session->ItemProjection() : nullptr;
}

const IMapItemData* CMapItemList::Data() const { return m_session != nullptr ? m_session->ItemData() : nullptr; }

CLayerBoxCache* CMapItemList::BoxCache()
{
    if (m_boxCache == nullptr && Data() != nullptr)
        m_boxCache = CLayerBoxCache::Create(Data()->ItemTypeCount());
    return m_boxCache;
}

CFeatureItem* CMapItemList::CreateFeatureItem(const CFeatureId& id)
{
    MapItemFeature feature{};
    if (m_session == nullptr || m_context == nullptr || m_session->DescribeFeature(id, &feature) == 0)
        return nullptr;
    auto* item = new (std::nothrow) CFeatureItem(this);
    if (item == nullptr)
        return nullptr;
    if (!item->HasShapeBuilder() || item->Refresh(&feature, feature.itemType) == 0) {
        delete item;
        return nullptr;
    }
    return item;
}

// ---- Collections ----

int CMapItemList::Begin(const IntRect& box, int32_t dx, int32_t dy, const IntRect& filter)
{
    // A feature walk left running lent its own box as the saved one: it ends here, so that
    // the new collection does not keep that box as its own.
    if (m_featureQuery != nullptr)
        m_featureQuery->EndQuery();
    layerIndex = -1;
    phase = -1;
    m_savedPhase = m_savedLayer = -1;
    m_restore = false;
    currentKind = 0;
    ready = 0;
    elevationEmitted = 0;
    anyLabelLayer = 0;
    for (uint16_t i = 0; i < m_layerCount; ++i)
        m_emitted[i] = {0, 0, 0};
    m_itemCount = 0;

    // Without the queries nothing collected could be read.
    if (m_session == nullptr || m_context == nullptr || m_layerCount == 0 || m_mapQuery == nullptr ||
        !m_session->ItemSessionUsable() || Data() == nullptr || Projection() == nullptr ||
        !Projection()->IsValid())
        return 0;

    m_session->PropagateView();
    m_session->ItemWords(&mode, &layerWord, &thirdWord);

    searchBox = searchCopy = box;
    for (uint16_t i = 0; i < m_layerCount; ++i)
        m_layers[i].word = layerWord;
    if (mode == 1) {
        if (dy < 0)
            searchBox.bottom += marginY;
        else if (dy > 0)
            searchBox.top -= marginY;
        if (dx < 0)
            searchBox.right += marginX;
        else if (dx > 0)
            searchBox.left -= marginX;
    }
    if (savedBox.left == 0 && savedBox.top == 0 && savedBox.right == 0 && savedBox.bottom == 0)
        savedBox = searchBox;
    if (Overlaps(filter, searchBox)) {
        filterBox = {std::max(filter.left, searchBox.left), std::max(filter.top, searchBox.top),
                     std::min(filter.right, searchBox.right), std::min(filter.bottom, searchBox.bottom)};
    } else {
        filterBox = {kNoFilter, kNoFilter, kNoFilter, kNoFilter};
    }
    ComputeGeoBoxes();

    UpdateViews(true);
    if (plainView == 0)
        m_session->HideItemTypeRanges();
    ready = 1;
    return 1;
}

void CMapItemList::ComputeGeoBoxes()
{
    const CProjection& projection = *Projection();
    const IntRect& s = searchBox;
    const IntRect& f = filterBox;
    const bool noFilter = f.left == kNoFilter && f.top == kNoFilter && f.right == kNoFilter && f.bottom == kNoFilter;
    geoFilterBox = noFilter ? MapBox{0, 0, 0, 0} : projection.ScreenRectToMapBox(f);

    IntRect rest = s;
    bool notch = false;
    if (noFilter) {
        // The search box itself.
    } else if (f.left == s.left && f.top == s.top && f.right == s.right && f.bottom == s.bottom) {
        // Nothing is left to search: an empty box, widened like any other.
        geoSearchBox = {-margin, margin, -margin, margin};
        return;
    } else if (f.left <= s.left && f.right >= s.right && (f.top <= s.top || f.bottom >= s.bottom)) {
        // A full width at the top or bottom: what is left is a rectangle.
        if (f.top <= s.top)
            rest.top = f.bottom;
        else
            rest.bottom = f.top;
    } else if (f.top <= s.top && f.bottom >= s.bottom && (f.left <= s.left || f.right >= s.right)) {
        if (f.left <= s.left)
            rest.left = f.right;
        else
            rest.right = f.left;
    } else {
        notch = true;
    }

    if (!notch) {
        const ScreenPoint corners[4] = {
            {rest.left, rest.top}, {rest.right, rest.top}, {rest.right, rest.bottom}, {rest.left, rest.bottom}};
        geoSearchBox = EnclosePoints(projection, corners, 4);
    } else {
        // The search box's outline with the filter's notch: its corners outside the filter
        // and the filter's corners on or in the search box that are not its own corners.
        ScreenPoint points[8];
        int count = 0;
        const ScreenPoint searchCorners[4] = {{s.left, s.top}, {s.right, s.top}, {s.right, s.bottom}, {s.left, s.bottom}};
        const ScreenPoint filterCorners[4] = {{f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}};
        for (const ScreenPoint& c : searchCorners)
            if (!Inside(c.x, c.y, f))
                points[count++] = c;
        for (const ScreenPoint& c : filterCorners) {
            const bool isSearchCorner = (c.x == s.left || c.x == s.right) && (c.y == s.top || c.y == s.bottom);
            if (Inside(c.x, c.y, s) && !isSearchCorner)
                points[count++] = c;
        }
        geoSearchBox = EnclosePoints(projection, points, count);
    }
    geoSearchBox = {geoSearchBox.minX - margin, geoSearchBox.maxX + margin, geoSearchBox.minY - margin,
                    geoSearchBox.maxY + margin};
}

int CMapItemList::UpdateLayerViews() { return UpdateViews(false); }

int CMapItemList::UpdateViews(bool decide)
{
    const IMapItemData* data = Data();
    if (m_session == nullptr || data == nullptr)
        return 0;
    const MapBox view = m_session->ItemGeoBox();
    const double scale = m_session->ItemScale();
    int changed = 0;
    int32_t marked = 0;
    for (uint16_t i = 0; i < m_layerCount; ++i) {
        int32_t flags[3] = {0, 0, 0};
        if (const MapItemLayer* layer = data->ItemLayer(i); layer == nullptr) {
        } else if (layer->layerKind != MapItemLayer::kKindArea) {
            flags[0] = 1;
        } else {
            // An area layer: its area shows wherever its box meets the view, its content
            // within its scale range, and its edge when the view reaches past its box.
            const bool meets = GeoMeets(layer->box, view);
            const bool inScale = scale >= layer->minScale && scale <= layer->maxScale;
            const bool within = view.minX >= layer->box.minX && view.maxX <= layer->box.maxX &&
                                view.minY >= layer->box.minY && view.maxY <= layer->box.maxY;
            flags[2] = meets ? 1 : 0;
            flags[0] = meets && inScale ? 1 : 0;
            flags[1] = flags[0] != 0 && !within ? 1 : 0;
        }
        LayerEntry& entry = m_layers[i];
        if (entry.visible[0] != flags[0] || entry.visible[1] != flags[1] || entry.visible[2] != flags[2])
            changed = 1;
        entry.visible[0] = flags[0];
        entry.visible[1] = flags[1];
        entry.visible[2] = flags[2];
        if (i > 0 && flags[0] != 0 && data->ItemLayer(i)->layerKind == MapItemLayer::kKindArea)
            marked = 1;
    }
    if (decide) {
        typeTwoMarked = marked;
        plainView = thirdWord != 0 && m_layerCount > 1 && typeTwoMarked == 1 ? 0 : 1;
    }
    return changed;
}

bool CMapItemList::IncludesFirstLayer(int32_t forPhase) const
{
    return includeLayer0 != 0 || (forPhase == 1 && m_layerCount != 0 && m_layers[0].word != 0);
}

bool CMapItemList::IsLabelType(uint16_t itemType) const
{
    const IMapItemData* data = Data();
    const MapItemType* type = data != nullptr ? data->ItemType(itemType) : nullptr;
    if (type == nullptr || type->itemKind != 13)
        return false;
    const MapItemLayer* layer = data->ItemLayer(type->layer);
    return layer != nullptr && layer->layerType == MapItemLayer::kTypeLabels;
}

// The next (phase, layer) of the walk; false when every phase is done.
bool CMapItemList::Advance()
{
    if (phase >= kPhases)
        return false;
    if (phase < 0) {
        phase = 0;
        layerIndex = IncludesFirstLayer(0) ? 0 : 1;
    } else {
        ++layerIndex;
    }
    while (layerIndex >= m_layerCount) {
        if (++phase >= kPhases)
            return false;
        layerIndex = IncludesFirstLayer(phase) ? 0 : 1;
    }
    return true;
}

// The items of the current layer in this phase that are still due; 0 when none.
int32_t CMapItemList::Examine()
{
    const auto index = static_cast<uint16_t>(layerIndex);
    const LayerEntry& entry = m_layers[index];
    Emitted& emitted = m_emitted[index];
    const MapItemLayer* layer = Data()->ItemLayer(index);
    const bool anyVisible = entry.visible[0] != 0 || entry.visible[1] != 0 || entry.visible[2] != 0;
    if (layer != nullptr && layer->labelWord != 0 && anyVisible)
        anyLabelLayer = 1;
    if (phase == 3 && emitted.frame == 0) {
        emitted.frame = 1;
        return kFrame;
    }
    if (layer != nullptr && anyVisible) {
        if (phase == 0 && entry.visible[2] != 0 && emitted.area == 0) {
            emitted.area = 1;
            return kArea;
        }
        if (phase == 3 && entry.visible[1] != 0 && emitted.areaLate == 0) {
            emitted.areaLate = 1;
            return kAreaLate;
        }
        if (m_elevation != nullptr && elevationEmitted == 0 && entry.visible[0] != 0 &&
            layer->layerType != MapItemLayer::kTypeNoElevation) {
            const MapItemElevationSwitches sw = m_session->ElevationSwitches();
            const bool byState = index == 0 ? sw.state == 2 : (sw.state == 1 || sw.state == 0);
            if (sw.always != 0 || (sw.flag != 0 && byState)) {
                elevationEmitted = 1;
                return kElevation;
            }
        }
    }
    if (layer != nullptr && layer->phases[phase].count != 0) {
        m_featureQuery->Prepare(layer->phases[phase]);
        currentKind = kItemType;
    }
    return 0;
}

int CMapItemList::Next()
{
    if (ready == 0 || m_mapQuery == nullptr)
        return 0;
    if (currentKind == 0) {
        currentKind = kMap;
        return 1;
    }
    for (;;) {
        if (currentKind == kItemType && m_featureQuery->NextItemType() != nullptr)
            return 1;
        if (m_restore) {
            // The layer that yielded the last item is examined again for its further kinds.
            m_restore = false;
        } else if (!Advance()) {
            switch (currentKind) {
            case kAreaLate:
            case kFrame:
                currentKind = kSearchBox;
                return 1;
            case kSearchBox:
                currentKind = kSearchBoxB;
                return 1;
            case kSearchBoxB:
                currentKind = kSearchBoxC;
                return 1;
            default:
                return 0;
            }
        }
        if (const int32_t kind = Examine(); kind != 0) {
            currentKind = kind;
            m_restore = true;
            return 1;
        }
    }
}

bool CMapItemList::Reserve(CMapItemRef*& array, uint32_t& capacity, uint32_t needed)
{
    if (needed <= capacity)
        return true;
    const uint32_t grown = needed + kGrowth - 1 - (needed - 1) % kGrowth;
    auto* bigger = static_cast<CMapItemRef*>(EngPoolRealloc(array, sizeof(CMapItemRef) * grown));
    if (bigger == nullptr)
        return false;
    array = bigger;
    capacity = grown;
    return true;
}

bool CMapItemList::AppendItem(const CMapItemRef& item)
{
    if (!Reserve(m_items, m_itemCapacity, m_itemCount + 1))
        return false;
    m_items[m_itemCount++] = item;
    return true;
}

int32_t CMapItemList::AppendNext()
{
    if (Next() == 0) {
        m_clipper.Release();
        return 0;
    }
    uint16_t value = CMapItemRef::kNoValue;
    if (currentKind == kElevation || currentKind == kArea || currentKind == kAreaLate || currentKind == kFrame)
        value = static_cast<uint16_t>(layerIndex);
    else if (currentKind == kItemType)
        value = m_featureQuery->currentItemType;
    // An item that cannot be kept ends the collection rather than leaving a gap in it.
    if (!AppendItem({currentKind, value, 0})) {
        ready = 0;
        m_clipper.Release();
        return 0;
    }
    return currentKind;
}

int CMapItemList::CollectInBox(const IntRect& box, int32_t dx, int32_t dy, const IntRect& filter)
{
    if (Begin(box, dx, dy, filter) == 0)
        return 0;
    return CollectMore();
}

int CMapItemList::BeginGeo(const MapBox& box, int32_t dx, int32_t dy, const MapBox* filter)
{
    const CProjection* projection = Projection();
    if (projection == nullptr || !projection->IsValid())
        return Begin({0, 0, 0, 0}, dx, dy, {0, 0, 0, 0});
    const IntRect screen = projection->ProjectBox(box);
    const IntRect screenFilter = filter != nullptr ? projection->ProjectBox(*filter) : IntRect{0, 0, 0, 0};
    return Begin(screen, dx, dy, screenFilter);
}

int CMapItemList::CollectInGeoBox(const MapBox& box, int32_t dx, int32_t dy, const MapBox* filter)
{
    if (BeginGeo(box, dx, dy, filter) == 0)
        return 0;
    return CollectMore();
}

int CMapItemList::CollectMore()
{
    if (ready == 0)
        return 0;
    while (AppendNext() != 0) {
    }
    OrderItems();
    m_clipper.Release();
    return 1;
}

void CMapItemList::OrderItems()
{
    if (m_itemCount < 2)
        return;
    CMapItemRef* work = static_cast<CMapItemRef*>(EngPoolAlloc(sizeof(CMapItemRef) * m_itemCount, 0));
    if (work == nullptr)
        return;   // the collected order stands

    // The areas together, with the first layer elevation before them drawn after them.
    uint32_t firstArea = m_itemCount;
    for (uint32_t i = 0; i < m_itemCount && firstArea == m_itemCount; ++i)
        if (m_items[i].kind == kArea)
            firstArea = i;
    if (firstArea != m_itemCount) {
        uint32_t elevation = m_itemCount;
        for (uint32_t i = 0; i < firstArea && elevation == m_itemCount; ++i)
            if (m_items[i].kind == kElevation && m_items[i].value != 0)
                elevation = i;
        uint32_t n = 0;
        for (uint32_t i = 0; i < m_itemCount; ++i) {
            if (i == firstArea) {
                for (uint32_t j = i; j < m_itemCount; ++j)
                    if (m_items[j].kind == kArea)
                        work[n++] = m_items[j];
                if (elevation != m_itemCount)
                    work[n++] = m_items[elevation];
            } else if (m_items[i].kind != kArea && i != elevation) {
                work[n++] = m_items[i];
            }
        }
        std::copy(work, work + n, m_items);
    }

    // Label layers' item types right after the areas.
    uint32_t prefix = 0;
    for (uint32_t i = 0; i < m_itemCount; ++i)
        if (m_items[i].kind == kArea)
            prefix = i + 1;
    uint32_t n = prefix;
    std::copy(m_items, m_items + prefix, work);
    for (uint32_t i = prefix; i < m_itemCount; ++i)
        if (m_items[i].kind == kItemType && IsLabelType(m_items[i].value))
            work[n++] = m_items[i];
    for (uint32_t i = prefix; i < m_itemCount; ++i)
        if (!(m_items[i].kind == kItemType && IsLabelType(m_items[i].value)))
            work[n++] = m_items[i];
    std::copy(work, work + n, m_items);

    // Distances; when the map data orders them, the sortable items among their own places.
    const IMapItemData* data = Data();
    const bool ordering = data != nullptr && data->OrderingFlag();
    uint32_t sortable = 0;
    for (uint32_t i = 0; i < m_itemCount; ++i) {
        CMapItemRef& item = m_items[i];
        bool sorts = false;
        if (item.kind == kElevation) {
            item.distance = static_cast<int16_t>(m_session != nullptr ? m_session->ElevationOrdering() : 0);
            sorts = true;
        } else if (item.kind == kItemType) {
            const MapItemType* type = data != nullptr ? data->ItemType(item.value) : nullptr;
            item.distance = static_cast<int16_t>(type != nullptr ? type->ordering : 0);
            sorts = type != nullptr && (type->flags & MapItemType::kFlagLate) == 0 && type->itemKind != 15 &&
                    type->itemKind != 16;
        }
        if (ordering && sorts)
            work[sortable++] = item;
    }
    if (sortable > 1) {
        std::stable_sort(work, work + sortable, [](const CMapItemRef& a, const CMapItemRef& b) {
            return static_cast<uint16_t>(a.distance) < static_cast<uint16_t>(b.distance);
        });
        uint32_t next = 0;
        for (uint32_t i = 0; i < m_itemCount; ++i) {
            const CMapItemRef& item = m_items[i];
            bool sorts = item.kind == kElevation;
            if (item.kind == kItemType) {
                const MapItemType* type = data->ItemType(item.value);
                sorts = type != nullptr && (type->flags & MapItemType::kFlagLate) == 0 && type->itemKind != 15 &&
                        type->itemKind != 16;
            }
            if (sorts)
                m_items[i] = work[next++];
        }
    }
    EngPoolFree(work);
}

// ---- Queries ----

CMapItemQuery* CMapItemList::QueryOfKind(int32_t kind) const
{
    switch (kind) {
    case kMap:
        return m_mapQuery;
    case kElevation:
        return m_elevationQuery;
    case kArea:
        return m_areaQuery;
    case kAreaLate:
        return m_lateAreaQuery;
    case kFrame:
        return m_frameQuery;
    case kItemType:
        return m_featureQuery;
    case kSearchBox:
        return m_boxQuery;
    case kSearchBoxB:
        return m_boxQueryB;
    case kSearchBoxC:
        return m_boxQueryC;
    default:
        return nullptr;
    }
}

int CMapItemList::GetQuery(CMapItemQuery** out, const CMapItemRef* item)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    CMapItemRef current{currentKind, CMapItemRef::kNoValue, 0};
    if (item == nullptr) {
        if (currentKind == kElevation || currentKind == kArea || currentKind == kAreaLate || currentKind == kFrame)
            current.value = layerIndex >= 0 ? static_cast<uint16_t>(layerIndex) : CMapItemRef::kNoValue;
        else if (currentKind == kItemType && m_featureQuery != nullptr)
            current.value = m_featureQuery->currentItemType;
        item = &current;
    }
    const int32_t kind = item->kind;
    if (kind < kMap || kind > kSearchBoxC || kind == kFeature)
        return 1;
    CMapItemQuery* query = QueryOfKind(kind);
    if (query == nullptr)
        return 0;
    if (kind == kElevation || kind == kArea || kind == kAreaLate || kind == kFrame) {
        if (item->value == CMapItemRef::kNoValue || item->value >= m_layerCount)
            return 0;
        query->layerIndex = item->value;
    } else if (kind == kItemType) {
        if (item->value == CMapItemRef::kNoValue)
            return 0;
        if (m_featureQuery->SelectItemType(item->value) == 0)
            return 0;
    }
    *out = query;
    return 1;
}

CMapItemQuery* CMapItemList::GetQueryFor(const CMapItemRef& item)
{
    CMapItemQuery* query = nullptr;
    return GetQuery(&query, &item) != 0 ? query : nullptr;
}
