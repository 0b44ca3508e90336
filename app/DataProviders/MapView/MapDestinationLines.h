// The two thin lines of an active route: from the route's start to the point the guidance heads
// for, and from the current position to that point. Both follow the great circle, one vertex
// per 200 km (at least the two ends), and keep their vertices on the side of the date line
// nearest the view. Each has its own setting to switch it off.
//
// The vertices are made once and kept: a pass of the start line moves only its first vertex; a
// pass of the position line too, as long as the direction to its second vertex stays within
// 2 degrees of the direction to the target. A new target point makes them again.
//
// Threads: OriginToDestUserData takes its bus values through the consumer base on the UI
// thread. The callback of PositionToDestUserData runs on the producer's thread and only stores
// the visible flag and the target index, which the next pass reads.
#pragma once

#include "CvnDataConsumer.h"
#include "MapRouteLayers.h"
#include "MapUserLayerItems.h"
#include "SettingsSchema.h"
#include "cvnBCComponent.h"

#include <atomic>
#include <cstdint>
#include <vector>

// A great-circle line in degrees (longitude, latitude pairs), kept between passes.
class DestinationLineVertices {
public:
    // Vertices every 200 km at most from a to b, at least the two ends.
    void Build(double fromLon, double fromLat, double toLon, double toLat);
    void Drop() { m_vertices.clear(); }
    bool Empty() const { return m_vertices.empty(); }
    int32_t Count() const { return static_cast<int32_t>(m_vertices.size() / 2); }
    const double* Data() const { return m_vertices.data(); }
    double Longitude(int32_t i) const { return m_vertices[2 * static_cast<size_t>(i)]; }
    double Latitude(int32_t i) const { return m_vertices[2 * static_cast<size_t>(i) + 1]; }
    void MoveFirst(double longitude, double latitude);
    // Every vertex after the first within half a turn of the first's longitude.
    void PlaceAfterFirst();

    // The number of vertices a line of that many metres gets.
    static int32_t VertexCountFor(double metres);

private:
    std::vector<double> m_vertices;
};

// The view's centre longitude for the date-line placement (a view whose longitudes wrap counts
// its east edge a turn on).
double ViewCentreLongitude(const double area[4]);
// The longitudes placed by the date line: the target within half a turn of the start, the
// start within half a turn of the view centre and the target within half a turn of it again.
void PlaceByDateLine(double centre, double& fromLon, double& toLon);

class OriginToDestUserData : public CvnDataConsumer, public cvnMdLineUserData {
    Q_OBJECT

public:
    static constexpr uint32_t kSettingId =
        SettingsSchema::CurrentSettingId(SettingsSchema::Key::ORIGIN_DESTINATION_LINE);
    static constexpr uint32_t kTargetIndexId = 0x1C000026;  // P2P_TARGET_INDEX
    static constexpr int kNoRoute = 255;

    // Of the active route, with the program's store and styles.
    explicit OriginToDestUserData(const MapViewRouteRef& activeRoute);
    // activeRoute null: no route (nothing is ever drawn).
    OriginToDestUserData(const MapViewRouteRef& activeRoute, const RouteLayerContext& context);
    ~OriginToDestUserData() override;

    // At most one line a pass.
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override {}

    // A route through stored points heads for the point at index now; a go-to keeps its
    // destination. A point that cannot be read keeps the former one.
    void SetTargetIndex(int32_t index);

    bool IsVisible() const { return m_visible; }
    int32_t TargetIndex() const { return m_targetIndex; }
    int RouteKind() const { return m_kind; }
    uint32_t RouteId() const { return m_routeId; }
    const DestinationLineVertices& Vertices() const { return m_line; }
    const SymbolVariants* Style() const { return m_style; }

signals:
    // The setting changed: the map wants drawing again.
    void UpdateRequested();

public slots:
    void OnDataArrived(int dataId, int index);

private:
    UgdsApi* m_store = nullptr;
    const SymbolVariants* m_style = nullptr;
    DestinationLineVertices m_line;
    double m_originLon = 0.0, m_originLat = 0.0;
    double m_destLon = 0.0, m_destLat = 0.0;
    bool m_hasOrigin = false;
    bool m_hasDestination = false;
    int32_t m_targetIndex = 0;
    uint32_t m_routeId = 0;
    int m_kind = kNoRoute;
    bool m_visible = true;
    bool m_pending = false;
};

class PositionToDestUserData final : public cvnMdLineUserData, public cvnBCComponent {
public:
    static constexpr uint32_t kSettingId =
        SettingsSchema::CurrentSettingId(SettingsSchema::Key::POSITION_DESTINATION_LINE);
    static constexpr uint32_t kTargetIndexId = OriginToDestUserData::kTargetIndexId;
    static constexpr int kNoRoute = OriginToDestUserData::kNoRoute;
    // Beyond this many degrees between the direction to the second vertex and to the target,
    // the line is made again.
    static constexpr double kBearingTolerance = 2.0;

    // Of the active route, with the program's store and styles.
    explicit PositionToDestUserData(const MapViewRouteRef& activeRoute);
    // Subscribes the setting and the target index where their producers exist.
    PositionToDestUserData(const MapViewRouteRef& activeRoute, const RouteLayerContext& context);
    ~PositionToDestUserData() override;

    // From the position the renderer hands over, at most one line a pass.
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override {}

    cvnDataCallback GetCallback(uint32_t dataId) override;
    // What the callback keeps; safe on any thread.
    void ApplyVisible(bool visible) { m_visible.store(visible); }
    void ApplyTargetIndex(int32_t index) { m_targetIndex.store(index); }

    bool IsVisible() const { return m_visible.load(); }
    int32_t TargetIndex() const { return m_targetIndex.load(); }
    int RouteKind() const { return m_kind; }
    uint32_t RouteId() const { return m_routeId; }
    const DestinationLineVertices& Vertices() const { return m_line; }
    const SymbolVariants* Style() const { return m_style; }
    // How often the vertices were made.
    int32_t Builds() const { return m_builds; }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);

    UgdsApi* m_store = nullptr;
    const SymbolVariants* m_style = nullptr;
    DestinationLineVertices m_line;
    double m_positionLon = 0.0, m_positionLat = 0.0;
    double m_destLon = 0.0, m_destLat = 0.0;
    bool m_hasDestination = false;
    // The stored point the line was made for.
    uint32_t m_targetWords[2] = {0, 0};
    uint32_t m_routeId = 0;
    int m_kind = kNoRoute;
    bool m_pending = false;
    int32_t m_builds = 0;

    // Written by the bus callback.
    std::atomic<bool> m_visible{true};
    std::atomic<int32_t> m_targetIndex{0};
};
