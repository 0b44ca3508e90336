// Zooming in steps of the renderer's levels, shown as a short animation of the scale rather
// than a jump; fitting the view to a box; the keypad cursor's anchor.
#include "MapViewZoom.h"

#include "CvnMapViewProvider.h"
#include "GeoBoundingBox.h"
#include "MapDrawEngine.h"
#include "MapUserLayerItems.h"
#include "cvnHost.h"

#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int32_t kWidest = MapDrawEngine::kMaxZoomLevel;
// A key-zoom animation's frames should take about this long together.
constexpr int64_t kKeyZoomBudgetMs = 700;
// A slow frame may skip at most one further frame.
constexpr int32_t kMaxFramesPerTick = 2;
// A level outside the reachable ones is labelled as this one.
constexpr int32_t kOutsideLabelLevel = 4;
// Boxes of less than this (degrees) on each side are points.
constexpr double kPointSize = 0.00001;
constexpr double kPointMargin = 0.001;
// A normalised box gains this share of its half-width and half-height on each side.
constexpr double kShrinkShare = 0.3;

// The animation state of the key zoom and of the level animation: one set in the process, as
// there is one provider; the provider's step ticker starts it afresh.
struct KeyZoomState {
    bool hasTarget = false;
    int32_t target = 0;
    double scale = 0.0;
    double increment = 0.0;
    int32_t framesPerTick = 1;
    int64_t budgetMs = 0;
    bool hasLastTick = false;
    uint32_t lastTick = 0;
};
struct LevelZoomState {
    double scale = 0.0;
    double increment = 0.0;
};
KeyZoomState g_keyZoom;
LevelZoomState g_levelZoom;

// Tick counts wrap; a time lies before another when the signed difference says so.
bool Before(uint32_t time, uint32_t other) { return static_cast<int32_t>(time - other) < 0; }

}  // namespace

CMapStepTicker::CMapStepTicker(CvnMapViewProvider* provider) : QObject(nullptr), m_provider(provider)
{
    g_keyZoom = KeyZoomState{};
}

void CMapStepTicker::Start(int intervalMs, uint32_t mode)
{
    if (!m_timer.isActive())
        m_timer.start(intervalMs, this);
    m_modes |= mode;
    m_lastStep = cvnHost::TickCount();
    if ((mode & kZoomInMode) != 0)
        --m_pendingSteps;
    if ((mode & kZoomOutMode) != 0)
        ++m_pendingSteps;
}

void CMapStepTicker::Tick()
{
    const uint32_t now = cvnHost::TickCount();
    if (now - m_lastStep > kRepeatMs) {
        m_lastStep = now;
        if ((m_modes & kZoomInMode) != 0)
            --m_pendingSteps;
        if ((m_modes & kZoomOutMode) != 0)
            ++m_pendingSteps;
    }
    const bool changed = m_modes == kPositionMode ? m_provider->PositionTick() : true;
    if (changed)
        m_provider->update();
    else
        ++m_provider->m_skippedFrames;
    if (m_modes == 0 && m_remainingFrames == 0 && m_pendingSteps == 0)
        m_timer.stop();
}

void CMapStepTicker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        Tick();
    else
        QObject::timerEvent(event);
}

CMapZoomAnimator::CMapZoomAnimator(CvnMapViewProvider* provider) : QObject(nullptr), m_provider(provider)
{
    g_levelZoom = LevelZoomState{};
}

void CMapZoomAnimator::Start(int32_t targetLevel)
{
    if (!m_timer.isActive()) {
        m_timer.start(kIntervalMs, this);
        m_frames = kFrames;
        m_starting = true;
    }
    m_targetLevel = targetLevel;
}

void CMapZoomAnimator::Hold()
{
    m_holdUntil = cvnHost::TickCount() + kHoldMs;
    m_holding = true;
}

void CMapZoomAnimator::Tick()
{
    if (Before(m_holdUntil, cvnHost::TickCount())) {
        m_holding = false;
        m_provider->update();
    }
    // Also once no frame is left: a level the renderer refused would keep the timer (and a
    // frame every tick) running, and the next Start would find no frames to animate.
    MapDrawInterface* draw = m_provider->MapDraw();
    if (draw == nullptr || draw->GetZoomLevel() == m_targetLevel || m_frames == 0)
        m_timer.stop();
}

void CMapZoomAnimator::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        Tick();
    else
        QObject::timerEvent(event);
}

int CvnMapViewProvider::StepKeyZoom()
{
    MapDrawInterface* draw = MapDraw();
    CMapStepTicker& ticker = *m_stepTicker;
    int32_t& pending = ticker.m_pendingSteps;
    int32_t& remaining = ticker.m_remainingFrames;
    if (draw == nullptr || (pending == 0 && remaining == 0))
        return 0;
    KeyZoomState& zoom = g_keyZoom;
    const int32_t current = draw->GetZoomLevel();
    if (!zoom.hasTarget) {
        zoom.target = current;
        zoom.hasTarget = true;
    }
    const bool newTarget = pending != 0;
    if (newTarget) {
        // A step during an animation moves on from where that animation is heading.
        if (remaining == 0)
            zoom.target = current;
        const int32_t lowest = std::clamp(LowestZoomLevel(), 0, kWidest);
        const auto candidate =
            static_cast<int32_t>(std::clamp(int64_t{zoom.target} + pending, int64_t{lowest}, int64_t{kWidest}));
        if (candidate == zoom.target) {
            pending = 0;
            return 1;
        }
        zoom.target = candidate;
    }
    if (zoom.scale < 1.0)
        zoom.scale = ZoomLevelScale(current);
    const uint32_t now = cvnHost::TickCount();
    if (newTarget) {
        zoom.increment = (ZoomLevelScale(zoom.target) - zoom.scale) / CMapZoomAnimator::kFrames;
        zoom.lastTick = now;
        zoom.hasLastTick = true;
        zoom.budgetMs = kKeyZoomBudgetMs;
        remaining = CMapZoomAnimator::kFrames;
    }

    // Frames longer than the budget allows skip frames, so that the animation still ends in
    // about 700 ms on a slow frame rate.
    int32_t frames = zoom.framesPerTick;
    if (remaining <= CMapZoomAnimator::kFrames - 1 && zoom.hasLastTick) {
        const int64_t elapsed = int64_t{now - zoom.lastTick} + 1;
        zoom.lastTick = now;
        zoom.budgetMs = std::max<int64_t>(zoom.budgetMs - elapsed, 0);
        const int64_t wanted = remaining / (zoom.budgetMs / elapsed + 1) + 1;
        zoom.framesPerTick =
            static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(zoom.framesPerTick, wanted), kMaxFramesPerTick));
        frames = zoom.framesPerTick;
    }
    remaining -= frames;
    if (remaining > 0) {
        zoom.scale += frames * zoom.increment;
        SetScale(zoom.scale);
    } else {
        zoom.scale = 0.0;
        zoom.increment = 0.0;
        zoom.framesPerTick = 1;
        remaining = 0;
        draw->SetZoomLevel(zoom.target);
        LabelFromLevel(zoom.target);
        ApplyLevelTilt();
        if (m_returnZoomLevel != 0)
            m_returnZoomLevel = draw->GetZoomLevel();
    }
    if (draw->IsPanned() && m_cursorMode)
        KeepCursorPoint();
    pending = 0;
    return 1;
}

void CvnMapViewProvider::StepLevelZoom()
{
    MapDrawInterface* draw = MapDraw();
    CMapZoomAnimator& animator = *m_zoomAnimator;
    if (draw == nullptr || animator.m_frames == 0 || m_panMode || animator.m_holding)
        return;
    LevelZoomState& level = g_levelZoom;
    if (animator.m_starting) {
        animator.m_starting = false;
        const double from = ZoomLevelScale(draw->GetZoomLevel());
        level.scale = from;
        level.increment = (ZoomLevelScale(animator.m_targetLevel) - from) / CMapZoomAnimator::kFrames;
    }
    if (animator.m_frames > 1) {
        level.scale += level.increment;
        SetScale(level.scale);
        --animator.m_frames;
        return;
    }
    animator.m_frames = 0;
    level = LevelZoomState{};
    draw->SetZoomLevel(animator.m_targetLevel);
    LabelFromLevel(animator.m_targetLevel);
    ApplyLevelTilt();
}

void CvnMapViewProvider::SetScale(double scale)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    draw->SetScale(scale);
    // Located as asked, even where the renderer kept its scale.
    LocateScaleLevel(m_labelEntry, scale);
    UpdateLabel();
}

void CvnMapViewProvider::LabelFromLevel(int32_t level)
{
    if (MapDraw() == nullptr)
        return;
    const int32_t at = level >= LowestZoomLevel() && level <= kWidest ? level : kOutsideLabelLevel;
    m_labelEntry = {ZoomLevelScale(at), at, at};
    UpdateLabel();
}

double CvnMapViewProvider::ScaleLabelValue() const
{
    return InterpolateAtScaleLevel(m_labelEntry, ZoomLevelScaleTable());
}

void CvnMapViewProvider::UpdateLabel()
{
    // The text is that of the level the renderer took.
    emit ScaleChanged(GetScaleText());
}

void CvnMapViewProvider::KeepCursorPoint()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    // Where the cursor's point lies at the new scale, moved so that it comes under the cursor.
    EnginePoint point;
    draw->GeoToScreen(&point, m_cursorLongitude, m_cursorLatitude);
    const int halfWidth = (m_surfaceRect.right() - m_surfaceRect.left()) / 2;
    const int halfHeight = (m_surfaceRect.bottom() - m_surfaceRect.top()) / 2;
    double centre[2] = {0.0, 0.0};
    draw->ScreenToGeo(centre, point.x + halfWidth - m_keypadCursor.x(), point.y + halfHeight - m_keypadCursor.y());
    draw->ShowPosition(centre[1], centre[0]);
}

void CvnMapViewProvider::ZoomToRect(double west, double east, double north, double south, bool includePosition,
                                    bool shrink)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    const cvnPositionData_t& position = m_lastPosition.position;
    // 0, 0 is no position (a fix there is dropped): it would stretch the box across the globe.
    if (includePosition && (position.latitude != 0.0 || position.longitude != 0.0)) {
        GeoBoundingBox box(west, north, east, south);
        box.Extend(position.latitude, position.longitude);
        west = box.west;
        north = box.north;
        east = box.east;
        south = box.south;
    }
    if (shrink) {
        const bool nothing = std::fabs(west) < kPointSize && std::fabs(east) < kPointSize &&
                             std::fabs(north) < kPointSize && std::fabs(south) < kPointSize;
        if (nothing) {
            west = -180.0;
            north = 90.0;
            east = 180.0;
            south = -90.0;
        } else if (east - west < kPointSize && north - south < kPointSize) {
            west -= kPointMargin;
            east += kPointMargin;
            north += kPointMargin;
            south -= kPointMargin;
        } else {
            const double centreX = (west + east) / 2.0;
            const double centreY = (north + south) / 2.0;
            // A margin of that share on each side: the whole box shows, clear of the edges (the
            // box cut down to its middle would leave a previewed route off the screen).
            const double halfWidth = (east - west) / 2.0 * (1.0 + kShrinkShare);
            const double halfHeight = (north - south) / 2.0 * (1.0 + kShrinkShare);
            west = centreX - halfWidth;
            east = centreX + halfWidth;
            north = centreY + halfHeight;
            south = centreY - halfHeight;
        }
    }
    draw->FitBox(west, east, north, south);
    LabelFromLevel(draw->GetZoomLevel());
}

void CvnMapViewProvider::ZoomToRectIfShown(double west, double east, double north, double south)
{
    // Entry 3 holds the active track's area outline while it shows.
    if (MapDraw() != nullptr && GetUserLayer(3) != nullptr)
        ZoomToRect(west, east, north, south, true, false);
}

void CvnMapViewProvider::SetCursorAnchor(int x, int y, double longitude, double latitude)
{
    if (MapDraw() == nullptr)
        return;
    m_cursorMode = true;
    m_keypadCursor = QPoint(x, y);
    m_cursorLongitude = longitude;
    m_cursorLatitude = latitude;
}

void CvnMapViewProvider::AutoScrollTo(const QPoint& from, const QPoint& to, double longitude, double latitude)
{
    if (MapDraw() == nullptr)
        return;
    AutoScroll(from, to);
    m_cursorMode = true;
    m_cursorLongitude = longitude;
    m_cursorLatitude = latitude;
    m_keypadCursor = from;
    m_pendingCursor = to;
    m_hasPendingCursor = true;
}

void CvnMapViewProvider::GetViewCenter(double& longitude, double& latitude, double& zoom)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    double centre[2] = {0.0, 0.0};
    draw->ScreenToGeo(centre, (m_viewRect.right() - m_viewRect.left()) / 2, (m_viewRect.bottom() - m_viewRect.top()) / 2);
    longitude = centre[0];
    latitude = centre[1];
    zoom = draw->GetZoomLevel();
}
