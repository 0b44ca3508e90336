#include "MapHighlightLayers.h"

#include "IMapRenderer.h"
#include "MapRouteLayers.h"
#include "UgdsApi.h"

namespace {

constexpr uint8_t kStoreUnits = MapDrawKindItem::kMapUnits;
// The all-routes flag of a route search: set, the route asked for whatever its marks.
constexpr uint8_t kEveryRoute = 1;
// More points than any block of the store can hold: a count beyond is damage, not a block.
constexpr uint32_t kMaxBlockPoints = 1u << 24;

const SymbolVariants* LineStyle(const HighlightLayerServices& services, const char* name)
{
    return FindUserLayerStyle(services.symbols, services.skin, kLineStyleTable, kLineStyleCategory, name);
}

bool IsPointRoute(int kind) { return kind == 1 || kind == 2; }

// The low word of a KML block answer is its point count; 0 (or a damaged count, or no points)
// ends the pass.
bool BlockCount(uint64_t answer, const uint32_t* points, int32_t& count)
{
    const auto low = static_cast<uint32_t>(answer);
    if (low == 0 || low > kMaxBlockPoints || points == nullptr)
        return false;
    count = static_cast<int32_t>(low);
    return true;
}

}  // namespace

HighlightLayerServices InstalledHighlightLayerServices() { return InstalledUserLayerServices(); }

void cvnMdAreaUserData::FillRecord(OverlayPart* part, const void* vertices, int32_t count, const SymbolVariants* style,
                                   const uint8_t* edgeFlags)
{
    auto& record = static_cast<OverlayPartD&>(*part);
    record.points = vertices;
    record.count = count;
    record.styles = style != nullptr ? *style : SymbolVariants{};
    record.edgeFlags = edgeFlags;
}

// ---- A stored route as one line -------------------------------------------------------

StoredRouteLineUserData::StoredRouteLineUserData(const HighlightLayerServices& services, const char* styleName,
                                                 bool closed)
    : RouteSearchLineUserData(services.store, LineStyle(services, styleName)), m_closed(closed)
{
}

bool StoredRouteLineUserData::BeginStoredRouteSearch(const double area[4], int32_t zoomLevel)
{
    // Without an id the store's search gives every route.
    if (m_routeId == 0) {
        ResetSearch();
        return false;
    }
    return BeginSearch(area, zoomLevel, kEveryRoute, m_routeId, m_closed);
}

RouteHighlightUserData::RouteHighlightUserData(const MapViewRouteRef& activeRoute,
                                               const HighlightLayerServices& services)
    : StoredRouteLineUserData(services, kStyleName, false)
{
    if (!activeRoute)
        return;
    m_kind = activeRoute->Kind();
    if (!IsPointRoute(m_kind))
        return;
    const IMapRouteLayerSource* source = RouteLayerSourceOf(activeRoute);
    uint32_t storeId = 0;
    bool inMemoryOnly = false;
    if (source != nullptr && source->SavedData(storeId, inMemoryOnly))
        m_routeId = storeId;
}

int32_t RouteHighlightUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    if (!IsPointRoute(m_kind))
        return 0;
    // Drawn or not, the pass runs: a route not (yet) in the store gives no record.
    BeginStoredRouteSearch(area, zoomLevel);
    return 1;
}

RouteAreaPreviewUserData::RouteAreaPreviewUserData(const MapViewRouteRef& route,
                                                   const HighlightLayerServices& services)
    : StoredRouteLineUserData(services, kStyleName, true)
{
    if (!route || !IsPointRoute(route->Kind()))
        return;
    const IMapRouteLayerSource* source = RouteLayerSourceOf(route);
    uint32_t storeId = 0;
    bool inMemoryOnly = false;
    if (source != nullptr && source->SavedData(storeId, inMemoryOnly) && !inMemoryOnly)
        m_routeId = storeId;
}

int32_t RouteAreaPreviewUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    return BeginStoredRouteSearch(area, zoomLevel) ? 1 : 0;
}

// ---- Tracks -----------------------------------------------------------------------------

TrackHighlightUserData::TrackHighlightUserData(uint32_t trackId, const HighlightLayerServices& services)
    : TrackPreviewUserData(trackId, true, false, 0, services, RouteHighlightUserData::kStyleName)
{
}

TrackAreaPreviewUserData::TrackAreaPreviewUserData(uint32_t trackId, int mode, const HighlightLayerServices& services)
    : TrackPreviewUserData(trackId, true, true, mode, services, RouteAreaPreviewUserData::kStyleName)
{
}

// ---- KML --------------------------------------------------------------------------------

void KmlStyleCache::UseSkin(const ISkinCache* skin)
{
    // The entries point into the skin they came from.
    if (skin != m_skin)
        m_styles.clear();
    m_skin = skin;
}

bool KmlStyleCache::Find(uint16_t styleId, const SymbolVariants** style)
{
    const auto cached = m_styles.find(styleId);
    if (cached != m_styles.end()) {
        *style = cached->second;
        return true;
    }
    const SymbolVariants* found = m_skin != nullptr ? m_skin->FindStyles(m_category, styleId) : nullptr;
    if (found == nullptr)
        return false;
    m_styles.emplace(styleId, found);
    *style = found;
    return true;
}

template <class TKindItem>
cvnMdKmlUserData<TKindItem>::cvnMdKmlUserData(const UserLayerServices& services, int category,
                                              BeginKmlSearch begin)
    : TKindItem(kStoreUnits), m_store(services.store), m_skin(services.storeSkin), m_begin(begin),
      m_styles(category)
{
}

template <class TKindItem>
int32_t cvnMdKmlUserData<TKindItem>::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    m_styles.UseSkin(m_skin ? m_skin() : nullptr);
    m_searching = m_store != nullptr && area != nullptr &&
                  (m_store->*m_begin)(area[0], area[1], area[2], area[3], 0, 0, 0, 0, 0, 0, 0, 0,
                                      ZoomLevelScale(zoomLevel)) == 1;
    return 1;
}

template <class TKindItem>
void cvnMdKmlUserData<TKindItem>::Finish()
{
    if (m_searching)
        m_store->KMAP_EndSearch();
    m_searching = false;
}

template <class TKindItem>
bool cvnMdKmlUserData<TKindItem>::TakeBlock(uint64_t answer, const uint32_t* points, uint16_t styleId,
                                            int32_t& count, const SymbolVariants** style)
{
    return BlockCount(answer, points, count) && m_styles.Find(styleId, style);
}

template class cvnMdKmlUserData<cvnMdLineUserData>;
template class cvnMdKmlUserData<cvnMdAreaUserData>;

KmlPolylinesUserData::KmlPolylinesUserData(const HighlightLayerServices& services)
    : cvnMdKmlUserData(services, kStyleCategory, &UgdsApi::KMAP_BeginSearchPolylines)
{
}

int32_t KmlPolylinesUserData::Next(OverlayPart* part)
{
    UgdsApi* store = SearchingStore();
    if (part == nullptr || store == nullptr)
        return 0;
    const uint32_t* points = nullptr;
    uint16_t styleId = 0;
    const uint64_t answer = store->KMAP_GetNextBlockPolyline(&points, &styleId);
    int32_t count = 0;
    const SymbolVariants* style = nullptr;
    if (!TakeBlock(answer, points, styleId, count, &style))
        return 0;
    FillRecord(part, points, count, style);
    return 1;
}

KmlPolygonsUserData::KmlPolygonsUserData(const HighlightLayerServices& services)
    : cvnMdKmlUserData(services, kStyleCategory, &UgdsApi::KMAP_BeginSearchPolygons)
{
}

int32_t KmlPolygonsUserData::Next(OverlayPart* part)
{
    UgdsApi* store = SearchingStore();
    if (part == nullptr || store == nullptr)
        return 0;
    const uint32_t* points = nullptr;
    const uint8_t* outline = nullptr;
    uint16_t styleId = 0;
    const uint64_t answer = store->KMAP_GetNextBlockPolygon(&points, &outline, &styleId);
    int32_t count = 0;
    const SymbolVariants* style = nullptr;
    if (!TakeBlock(answer, points, styleId, count, &style))
        return 0;
    const uint8_t* flags = nullptr;
    if (outline != nullptr) {
        // One flag per vertex of this block, however many it has.
        m_edgeFlags.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < m_edgeFlags.size(); ++i)
            m_edgeFlags[i] = static_cast<uint8_t>((outline[i / 8] >> (i % 8)) & 1u);
        flags = m_edgeFlags.data();
    }
    FillRecord(part, points, count, style, flags);
    return 1;
}
