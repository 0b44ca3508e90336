// The routes over the map: the saved routes that SHOW_ROUTES lets through, the preview of one
// route (a go-to's from where the user is to the destination), a route's points marked start,
// route point and finish, and the line and points of a route that the user builds on the map.
// Every item hands the renderer store-unit words.
//
// Items that hold a route read its kind and data once, when made; the provider makes new ones
// when the route changes. A store search is only stepped and ended by the item that began it.
//
// Threads: the SHOW_ROUTES callback runs on the settings producer's thread and only stores one
// word; everything else runs on the UI thread.
#pragma once

#include "CvnMapViewProvider.h"
#include "MapUserLayerItems.h"
#include "SettingsSchema.h"
#include "cvnBCComponent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class ISkinCache;
class IUserDataStoreLink;
class UgdsApi;
struct SymbolVariants;

// What the route layers and destination lines read of a route beyond the map view's own
// questions. The route manager's route objects answer both; a route without these answers has
// no positions and no saved data here.
class IMapRouteLayerSource {
public:
    virtual ~IMapRouteLayerSource() = default;
    // The start (origin) position, degrees; false when there is none.
    virtual bool StartPosition(double& longitude, double& latitude) const = 0;
    // A go-to's destination, degrees; false for other routes.
    virtual bool Destination(double& longitude, double& latitude) const = 0;
    // The saved route data: false without. Its store id (0 while it is not stored) and whether
    // it is held in memory only. Asked again after each point added to a route being built.
    virtual bool SavedData(uint32_t& storeId, bool& inMemoryOnly) const = 0;
};
// Null when the route gives no such answers.
const IMapRouteLayerSource* RouteLayerSourceOf(const MapViewRouteRef& route);

// The route items read the store, the symbol tables and the user-data skin.
using RouteLayerContext = UserLayerServices;
RouteLayerContext ProgramRouteLayerContext();

// Room for one route point record as the store reads it (it begins with its x and y words).
constexpr size_t kRoutePointRecordRoom = 512;
// The x and y words of one point of a stored route; false when it cannot be read.
bool ReadStoredRoutePoint(UgdsApi* store, uint32_t routeId, int32_t index, uint32_t& x, uint32_t& y);
// Degrees to store units and back.
IMapViewRoute::StorePoint StorePointOf(double longitude, double latitude);
void DegreesOfStorePoint(uint32_t x, uint32_t y, double& longitude, double& latitude);

// A line over the store's route search: one record per run in view, in the item's style. The
// search is stepped and ended only when this item began it.
class RouteSearchLineUserData : public cvnMdLineUserData {
public:
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    const SymbolVariants* Style() const { return m_style; }

protected:
    RouteSearchLineUserData(UgdsApi* store, const SymbolVariants* style);
    // The routes in view (everyRoute unset: only those marked to be shown), or with routeId the
    // one route alone, which the store must have. closed goes to the store's search unchanged
    // (set: the run comes back to its start). True when the store began the search.
    bool BeginSearch(const double area[4], int32_t zoomLevel, uint8_t everyRoute, uint32_t routeId,
                     bool closed = false);
    // Forgets a search without ending it, before a pass that begins none.
    void ResetSearch() { m_searching = false; }

private:
    UgdsApi* m_store;
    const SymbolVariants* m_style;
    bool m_searching = false;
};

// The routes of the store in view: every one (SHOW_ROUTES 1), none (0), or those marked to be
// shown (2 and any other value, also before the setting's first publication).
class SavedRoutesUserData final : public RouteSearchLineUserData, public cvnBCComponent {
public:
    static constexpr uint32_t kShowRoutesId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_ROUTES);

    SavedRoutesUserData();
    // Subscribes SHOW_ROUTES where its producer exists.
    explicit SavedRoutesUserData(const RouteLayerContext& context);
    ~SavedRoutesUserData() override;

    // One record per route run in view.
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;

    cvnDataCallback GetCallback(uint32_t dataId) override;
    // What the callback keeps; safe on any thread.
    void ApplyShowRoutes(int32_t value) { m_showRoutes.store(value); }
    int32_t ShowRoutes() const { return m_showRoutes.load(); }
    int32_t ZoomLevel() const { return m_zoomLevel; }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);

    std::atomic<int32_t> m_showRoutes{2};
    double m_area[4] = {0.0, 0.0, 0.0, 0.0};
    int32_t m_zoomLevel = 0;
};

// One route as a line: a go-to from the current position to its destination, a route in the
// store from the store, a route held in memory from its points.
class RoutePreviewUserData final : public RouteSearchLineUserData {
public:
    explicit RoutePreviewUserData(const MapViewRouteRef& route);
    RoutePreviewUserData(const MapViewRouteRef& route, const RouteLayerContext& context);

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    int RouteKind() const { return m_kind; }
    uint32_t RouteId() const { return m_routeId; }
    const std::vector<IMapViewRoute::StorePoint>& Vertices() const { return m_vertices; }

private:
    MapViewRouteRef m_route;
    int m_kind = 255;
    uint32_t m_routeId = 0;
    std::vector<IMapViewRoute::StorePoint> m_vertices;
    bool m_pending = false;
};

// A route's points: the start, the route points and the finish, each with its symbol; with
// endsOnly the start and the finish alone.
class RoutePointsUserData final : public cvnMdPointUserData {
public:
    enum Symbol : int { kStart = 0, kPoint = 1, kFinish = 2 };

    RoutePointsUserData(const MapViewRouteRef& route, bool endsOnly);
    RoutePointsUserData(const MapViewRouteRef& route, bool endsOnly, const RouteLayerContext& context);

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    int RouteKind() const { return m_kind; }
    uint32_t RouteId() const { return m_routeId; }
    bool EndsOnly() const { return m_endsOnly; }
    const SymbolVariants* SymbolStyle(int symbol) const
    {
        return symbol >= kStart && symbol <= kFinish ? m_symbols[symbol] : nullptr;
    }

private:
    int32_t NextStored(OverlayPart* part);
    int32_t NextHeld(OverlayPart* part);

    MapViewRouteRef m_route;
    UgdsApi* m_store = nullptr;
    const SymbolVariants* m_symbols[3] = {nullptr, nullptr, nullptr};
    int m_kind = 255;
    uint32_t m_routeId = 0;
    std::vector<IMapViewRoute::StorePoint> m_vertices;
    int32_t m_remaining = 0;
    int m_state = kFinish;
    bool m_endsOnly = false;
    bool m_searching = false;
};

// The line of a route being built: drawn from the store once its data is stored.
class RouteLineUserData final : public RouteSearchLineUserData {
public:
    explicit RouteLineUserData(const MapViewRouteRef& route);
    RouteLineUserData(const MapViewRouteRef& route, const RouteLayerContext& context);

    // After each added point: takes the store id once the data is stored; it never changes
    // afterwards.
    void Refresh();

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;

    uint32_t RouteId() const { return m_routeId; }

private:
    MapViewRouteRef m_route;
    uint32_t m_routeId = 0;
};

// The points of a route being built, each with the route point symbol, the last first.
class RoutePointListUserData final : public cvnMdPointUserData {
public:
    explicit RoutePointListUserData(const MapViewRouteRef& route);
    RoutePointListUserData(const MapViewRouteRef& route, const RouteLayerContext& context);

    // After each added point: the route's points of now.
    void Reload();

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override {}

    const std::vector<IMapViewRoute::StorePoint>& Points() const { return m_points; }

private:
    MapViewRouteRef m_route;
    const SymbolVariants* m_style = nullptr;
    std::vector<IMapViewRoute::StorePoint> m_points;
    int32_t m_cursor = 0;
};
