// The highlight of the active route, the outline of an area preview (a route or a track shown
// as an area) and the two layers of KML overlays the user store holds: polylines and polygons.
// Every item hands the renderer store-unit words straight from the store's running search;
// they stay valid until the item's next Next or Finish.
//
// The route and track items read their route or track once, when made: a change means a new
// item. A store search is only stepped and ended by the item that began it.
//
// Threads: everything runs on the UI thread.
#pragma once

#include "MapRouteLayers.h"
#include "MapTrackLayers.h"
#include "MapUserLayerItems.h"

#include "CvnMapViewProvider.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class ISkinCache;
class IUserDataStoreLink;
class UgdsApi;
struct SymbolVariants;

// The items read the store, the symbol tables and the user-data skin the named line styles come
// from, and the store's own skin the KML styles come from.
using HighlightLayerServices = UserLayerServices;
HighlightLayerServices InstalledHighlightLayerServices();

// Kind 1: areas. A record holds the item's vertices, the area style and the edge flags, one
// byte per vertex (null: every edge is drawn).
class cvnMdAreaUserData : public cvnMdUserItem<MapDrawAreaItem> {
public:
    explicit cvnMdAreaUserData(uint8_t format) : cvnMdUserItem(format) {}

protected:
    static void FillRecord(OverlayPart* part, const void* vertices, int32_t count, const SymbolVariants* style,
                           const uint8_t* edgeFlags);
};

// A route of the store as one line: the route's runs in view, from a search of that route alone.
// closed is handed to the store's search unchanged (set: the run comes back to its start).
class StoredRouteLineUserData : public RouteSearchLineUserData {
public:
    uint32_t RouteId() const { return m_routeId; }

protected:
    StoredRouteLineUserData(const HighlightLayerServices& services, const char* styleName, bool closed);
    // True when the store began the search; never for no route (id 0).
    bool BeginStoredRouteSearch(const double area[4], int32_t zoomLevel);

    uint32_t m_routeId = 0;

private:
    bool m_closed;
};

// The active route's line in the highlight style. Only routes through route points (kinds 1
// and 2) with their data in the store get one; a go-to or no route (kind 255) draws nothing.
class RouteHighlightUserData final : public StoredRouteLineUserData {
public:
    static constexpr int kNoRoute = 255;
    static constexpr const char* kStyleName = "ROUTE HIGHLIGHT LINE";

    // activeRoute: the route the route manager reports active, null for none.
    RouteHighlightUserData(const MapViewRouteRef& activeRoute, const HighlightLayerServices& services);

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;

    int RouteKind() const { return m_kind; }

private:
    int m_kind = kNoRoute;
};

// A route shown as an area: its stored line closed back to its start. A route whose data is
// held in memory only, or a go-to, has no area.
class RouteAreaPreviewUserData final : public StoredRouteLineUserData {
public:
    static constexpr const char* kStyleName = "AREA_PREVIEW_LINE";

    RouteAreaPreviewUserData(const MapViewRouteRef& route, const HighlightLayerServices& services);

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
};

// The track the active route follows, in whole blocks and the highlight style.
class TrackHighlightUserData final : public TrackPreviewUserData {
public:
    TrackHighlightUserData(uint32_t trackId, const HighlightLayerServices& services);
};

// A track shown as an area, in whole blocks and closed from its first point to its last (the
// active track's recorded part, mode 1, is not closed; its newest points, mode 2, close it).
class TrackAreaPreviewUserData final : public TrackPreviewUserData {
public:
    TrackAreaPreviewUserData(uint32_t trackId, int mode, const HighlightLayerServices& services);
};

// The KML styles met so far: one skin lookup per style id. Filled from one skin; a pass with
// another skin starts afresh.
class KmlStyleCache {
public:
    explicit KmlStyleCache(int category) : m_category(category) {}
    // At the start of a pass.
    void UseSkin(const ISkinCache* skin);
    // False when the skin is missing or has no such style.
    bool Find(uint16_t styleId, const SymbolVariants** style);
    size_t Size() const { return m_styles.size(); }

private:
    int m_category;
    const ISkinCache* m_skin = nullptr;
    std::map<uint16_t, const SymbolVariants*> m_styles;
};

// What the two KML layers share: the store's KML search of one kind, stepped and ended only by
// the item that began it, and the styles of one category of the store skin, whose skin is asked
// once per pass. A style id the skin lacks ends the pass at that block.
template <class TKindItem>
class cvnMdKmlUserData : public TKindItem {
public:
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    void Finish() override;

    size_t CachedStyleCount() const { return m_styles.Size(); }

protected:
    using BeginKmlSearch = int (UgdsApi::*)(double, double, double, double, uint32_t, uint32_t, uint32_t, uint32_t,
                                            uint32_t, uint32_t, uint32_t, uint32_t, double);
    cvnMdKmlUserData(const UserLayerServices& services, int category, BeginKmlSearch begin);

    // The store while this item's search runs, else null.
    UgdsApi* SearchingStore() const { return m_searching ? m_store : nullptr; }
    // A block answer's point count and its style; false ends the pass.
    bool TakeBlock(uint64_t answer, const uint32_t* points, uint16_t styleId, int32_t& count,
                   const SymbolVariants** style);

private:
    UgdsApi* m_store;
    std::function<const ISkinCache*()> m_skin;
    BeginKmlSearch m_begin;
    KmlStyleCache m_styles;
    bool m_searching = false;
};

extern template class cvnMdKmlUserData<cvnMdLineUserData>;
extern template class cvnMdKmlUserData<cvnMdAreaUserData>;

// The KML polylines in view, each block in its style of the store skin's category 1.
class KmlPolylinesUserData final : public cvnMdKmlUserData<cvnMdLineUserData> {
public:
    static constexpr int kStyleCategory = 1;

    explicit KmlPolylinesUserData(const HighlightLayerServices& services);

    int32_t Next(OverlayPart* part) override;
};

// The KML polygons in view, in the store skin's category 0. A block cut from a larger polygon
// carries which of its edges lie on the outline; the flags are sized by each block's count.
class KmlPolygonsUserData final : public cvnMdKmlUserData<cvnMdAreaUserData> {
public:
    static constexpr int kStyleCategory = 0;

    explicit KmlPolygonsUserData(const HighlightLayerServices& services);

    int32_t Next(OverlayPart* part) override;

private:
    std::vector<uint8_t> m_edgeFlags;
};
