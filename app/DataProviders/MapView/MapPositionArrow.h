// The current position on the map: an arrow along the heading, drawn as two bands (left and
// right half) in screen pixels about the position, over a shadow. Its size follows the
// CURRENT_LOCATION_ICON setting; its colours tell whether a route is active and, for the
// coloured icons, how far the heading is off the bearing to the off-road guidance target
// (green straight at it, orange at 90 degrees, red at 180).
//
// Threads: the guidance record and the setting arrive through the bus callback on the
// producer's thread, which only stores single words (bearing, size factor, coloured, rebuild);
// the provider sets the route state and the heading, and the renderer pulls the shapes, on the
// UI thread.
#pragma once

#include "cvnDataIDs.h"
#include "MapUserLayerItems.h"
#include "SettingsSchema.h"
#include "cvnBCComponent.h"

#include <array>
#include <atomic>
#include <cstdint>

class PositionArrowUserData final : public cvnMdShapeUserData, public cvnBCComponent {
public:
    static constexpr uint32_t kGuidanceId = CVN_ID_P2P_GUIDANCE;
    static constexpr uint32_t kLocationIconId =
        SettingsSchema::CurrentSettingId(SettingsSchema::Key::CURRENT_LOCATION_ICON);
    static constexpr int32_t kShapeCount = 4;
    static constexpr int32_t kShapeVertices = 7;
    static constexpr int32_t kBorderWidth = 4;  // pixels
    static constexpr uint32_t kOutlineColour = 0x000000;

    // Subscribes the guidance record and the setting where their producers exist.
    PositionArrowUserData();
    ~PositionArrowUserData() override;

    // The provider's: a route became active or ended; the heading in whole degrees, each
    // frame and when a route is set or cleared.
    void SetRouteActive(bool active) { m_routeActive = active; }
    void SetHeading(int32_t degrees) { m_heading = degrees; }

    // One pass: the four shapes about the position, when it lies strictly inside the view.
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    cvnDataCallback GetCallback(uint32_t dataId) override;
    // What the callback keeps; safe on any thread.
    void ApplyBearingToTarget(int32_t degrees) { m_bearingToTarget.store(degrees); }
    // Icons 0-3 are coloured; 0/4, 1/5, 2/6, 3/7 are the sizes 0.7, 1.0, 1.3, 1.7. Other values
    // keep the size.
    void ApplyLocationIcon(int32_t value);

    // Left-half and right-half colours, 24-bit RGB.
    struct Colours {
        uint32_t left = 0;
        uint32_t right = 0;
    };
    static Colours ArrowColours(bool routeActive, bool coloured, int32_t bearingToTarget, int32_t heading);
    static uint16_t ToRgb565(uint32_t rgb);

    bool IsRouteActive() const { return m_routeActive; }
    int32_t Heading() const { return m_heading; }
    int32_t BearingToTarget() const { return m_bearingToTarget.load(); }
    bool IsColoured() const { return m_coloured.load(); }
    float SizeFactor() const { return m_sizeFactor.load(); }
    int32_t ZoomLevel() const { return m_zoomLevel; }

private:
    using Outline = std::array<OverlayShapePoint, kShapeVertices>;
    struct Shape {
        Outline vertices{};
        uint16_t colour = 0;
    };
    struct Offset {
        int32_t x = 0;
        int32_t y = 0;
    };

    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    void Build(const Colours& colours);

    std::array<Shape, kShapeCount> m_shapes{};
    int32_t m_shapeCount = 0;
    int32_t m_index = -1;
    int32_t m_zoomLevel = -1;
    double m_anchor[3] = {0.0, 0.0, 0.0};  // latitude, longitude, third value
    int32_t m_heading = 0;
    bool m_routeActive = false;

    // Written by the bus callback.
    std::atomic<int32_t> m_bearingToTarget{0};
    std::atomic<bool> m_coloured{false};
    std::atomic<bool> m_rebuild{true};
    std::atomic<float> m_sizeFactor{1.0f};

    // The size the inner corners were made for, so that outline and inner corners always
    // belong to one size even while a new one arrives.
    float m_builtFactor = 1.0f;
    // Inner tip, inner base corner and inner notch of the left half, then of the right half.
    std::array<Offset, 6> m_inset{};
};
