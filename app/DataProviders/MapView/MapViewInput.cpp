// Keys, touches and the zoom buttons turned into panning and zooming; whether the view follows
// each fix or the dead-reckoned position on the 100 ms timer; and the test tour that times the
// drawing at a list of positions and every zoom level.
#include "CvnMapViewProvider.h"

#include "MapDrawEngine.h"
#include "MapUserLayerItems.h"
#include "MapViewZoom.h"
#include "Qt4Values.h"
#include "cvnPPData.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr uint32_t kPvtId = 0x02000003;

// Pixels a held direction key moves, by the key's repeat count.
constexpr std::array<int, 10> kKeySteps = {3, 3, 6, 6, 9, 9, 12, 12, 15, 15};
constexpr int kMaxKeyRepeat = 9;

// The lowest zoom level while the view follows the dead-reckoned position, and otherwise.
constexpr int32_t kLowestLevelOnRoute = 4;
constexpr int32_t kLowestLevel = 1;

// The test tour: ten frames between two levels, from level 26 down.
constexpr int32_t kTourFrames = 10;
constexpr int32_t kTourStartZoom = 27;
constexpr int32_t kTourFirstZoom = 26;

struct KeyMove {
    int dx, dy;          // in steps
    int32_t direction;   // the renderer's pan direction
};

std::optional<KeyMove> DirectionOf(int key)
{
    switch (key) {
    case Qt::Key_1: return KeyMove{-1, 1, 10};
    case Qt::Key_2:
    case Qt::Key_Down: return KeyMove{0, 1, 5};
    case Qt::Key_3: return KeyMove{1, 1, 11};
    case Qt::Key_4:
    case Qt::Key_Left: return KeyMove{-1, 0, 7};
    case Qt::Key_6:
    case Qt::Key_Right: return KeyMove{1, 0, 6};
    case Qt::Key_7: return KeyMove{-1, -1, 8};
    case Qt::Key_8:
    case Qt::Key_Up: return KeyMove{0, -1, 4};
    case Qt::Key_9: return KeyMove{1, -1, 9};
    default: return std::nullopt;
    }
}

// The dead-reckoned heading in whole degrees; a value that is no angle gives 0.
float WholeDegrees(float heading)
{
    if (!std::isfinite(heading) || heading <= -32768.0f || heading >= 32768.0f)
        return 0.0f;
    return static_cast<float>(static_cast<int16_t>(heading));
}

}  // namespace

void CvnMapViewProvider::KeyPress(QKeyEvent* event)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr || event == nullptr)
        return;
    const int step = kKeySteps[static_cast<size_t>(std::clamp(m_keyRepeat, 0, kMaxKeyRepeat))];
    m_keyRepeat = std::min(m_keyRepeat + 1, kMaxKeyRepeat);
    const int key = event->key();
    if (const std::optional<KeyMove> move = DirectionOf(key)) {
        m_keypadCursor += QPoint(move->dx * step, move->dy * step);
        CursorPointFromScreen();
        bool clamped = false;
        if (m_keypadCursor.x() < m_cursorMinX) {
            m_keypadCursor.setX(m_cursorMinX);
            clamped = true;
        }
        if (m_keypadCursor.y() < m_cursorMinY) {
            m_keypadCursor.setY(m_cursorMinY);
            clamped = true;
        }
        if (m_keypadCursor.x() > m_cursorMaxX) {
            m_keypadCursor.setX(m_cursorMaxX);
            clamped = true;
        }
        if (m_keypadCursor.y() > m_cursorMaxY) {
            m_keypadCursor.setY(m_cursorMaxY);
            clamped = true;
        }
        if (!clamped) {
            OnCursorMoved();
            return;
        }
        // The cursor is at its edge: the map moves under it instead.
        draw->PanStep(move->direction, 0, step);
        update();
        return;
    }
    if (key == Qt::Key_Plus || key == Qt::Key_Minus)
        m_zoomKeyScanCode = event->nativeScanCode();
    switch (key) {
    case Qt::Key_Plus: StartZoomIn(); break;
    case Qt::Key_Minus: StartZoomOut(); break;
    case Qt::Key_Escape:
        if (!Qt4::KeypadNavigationEnabled())
            EndPanMode();
        break;
    default: break;
    }
}

void CvnMapViewProvider::KeyRelease(QKeyEvent* event)
{
    m_keyRepeat = 0;
    if (event == nullptr)
        return;
    const int key = event->key();
    const bool zoomKey = m_zoomKeyScanCode != 0 && event->nativeScanCode() == m_zoomKeyScanCode;
    if (key == Qt::Key_Plus || key == Qt::Key_Minus || zoomKey) {
        m_zoomKeyScanCode = 0;
        m_stepTicker->ClearModes(CMapStepTicker::kZoomModes);
        update();
        return;
    }
    const std::optional<KeyMove> move = DirectionOf(key);
    MapDrawInterface* draw = MapDraw();
    if (move && draw != nullptr) {
        // The renderer's own key repeat ends too.
        draw->PanStep(move->direction, 1, 0);
        update();
    }
}

void CvnMapViewProvider::MousePress(QMouseEvent* event)
{
    if (MapDraw() == nullptr || event == nullptr)
        return;
    m_pointer = event->position().toPoint();
    OnMousePressed(event);
}

void CvnMapViewProvider::MouseRelease(QMouseEvent* event)
{
    if (MapDraw() == nullptr || event == nullptr)
        return;
    OnMouseReleased(event);
    m_longPress = false;
}

void CvnMapViewProvider::MouseDoubleClick(QMouseEvent*)
{
    if (MapDraw() == nullptr || m_replaySource)
        return;
    StartTour();
}

void CvnMapViewProvider::MouseMove(QMouseEvent* event)
{
    if (MapDraw() == nullptr || event == nullptr)
        return;
    // An area preview the user moved away from is not fitted again.
    NoteAreaViewMove();
    OnMouseMoved(event);
}

void CvnMapViewProvider::LongPress(QMouseEvent* event)
{
    if (MapDraw() == nullptr || event == nullptr)
        return;
    m_longPress = true;
    emit MapLongPress(event->position().toPoint());
}

QPoint CvnMapViewProvider::KineticCurrentPosition() const { return -m_pointer; }

void CvnMapViewProvider::KineticClick(const QPoint& position)
{
    if (!m_longPress)
        emit MapClicked(position);
}

void CvnMapViewProvider::KineticStart(const QPoint& position)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    m_cursorMode = false;
    m_pointer = -position;
    draw->OnPointerEvent(0, m_pointer.x(), m_pointer.y());
    update();
}

bool CvnMapViewProvider::KineticScroll(const QPoint& position)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return true;
    m_pointer = -position;
    draw->OnPointerEvent(2, m_pointer.x(), m_pointer.y());
    update();
    if (m_hasPendingCursor)
        m_keypadCursor = m_pointer;
    return true;
}

void CvnMapViewProvider::KineticStop(const QPoint& position)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    m_pointer = -position;
    draw->OnPointerEvent(1, m_pointer.x(), m_pointer.y());
    update();
    if (m_hasPendingCursor) {
        m_keypadCursor = m_pendingCursor;
        m_pendingCursor = QPoint();
        m_hasPendingCursor = false;
    }
}

void CvnMapViewProvider::StartZoomIn()
{
    if (MapDraw() == nullptr)
        return;
    m_stepTicker->ClearModes(CMapStepTicker::kZoomModes);
    m_stepTicker->Start(CMapStepTicker::kIntervalMs, CMapStepTicker::kZoomInMode);
}

void CvnMapViewProvider::StopZoomIn()
{
    m_stepTicker->ClearModes(CMapStepTicker::kZoomModes);
    update();
}

void CvnMapViewProvider::StartZoomOut()
{
    if (MapDraw() == nullptr)
        return;
    m_stepTicker->ClearModes(CMapStepTicker::kZoomModes);
    m_stepTicker->Start(CMapStepTicker::kIntervalMs, CMapStepTicker::kZoomOutMode);
}

void CvnMapViewProvider::StopZoomOut()
{
    m_stepTicker->ClearModes(CMapStepTicker::kZoomModes);
    update();
}

void CvnMapViewProvider::EndPanMode()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    draw->RestoreView();
    CursorToAnchor();
    update();
}

void CvnMapViewProvider::OnCursorMoved()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    if (Qt4::KeypadNavigationEnabled())
        m_cursorMode = true;
    draw->StopTracking();
    update();
}

void CvnMapViewProvider::StopFollowingPosition()
{
    m_stepTicker->Start(CMapStepTicker::kIntervalMs, CMapStepTicker::kPositionMode);
    Unsubscribe(kPvtId);
}

void CvnMapViewProvider::StartFollowingPosition()
{
    Subscribe(kPvtId);
    m_stepTicker->ClearModes(CMapStepTicker::kPositionMode);
}

bool CvnMapViewProvider::IsFollowingByTimer() const
{
    return (m_stepTicker->Modes() & CMapStepTicker::kPositionMode) != 0;
}

bool CvnMapViewProvider::PositionTick()
{
    if (m_tourActive) {
        TourTick();
        return true;
    }
    // The replay marker takes the replay's position; the tick then counts as changed.
    bool replayMoved = false;
    if (m_replaySource) {
        double longitude = 0.0;
        double latitude = 0.0;
        if (m_replaySource(longitude, latitude))
            replayMoved = MoveReplayMarker(longitude, latitude);
    }
    PPData_t record;
    if (!m_services.readDeadReckoning || !m_services.readDeadReckoning(record))
        return replayMoved;
    const cvnPositionData_t& from = record.position;
    // Before the first match the record holds no position; 0, 0 is dropped as a fix there is.
    if (from.latitude == 0.0 && from.longitude == 0.0)
        return replayMoved;
    cvnPositionData_t& to = m_lastPosition.position;
    const float course = WholeDegrees(record.heading);
    const bool changed =
        to.longitude != from.longitude || to.latitude != from.latitude || m_lastPosition.course != course;
    to.longitude = from.longitude;
    to.latitude = from.latitude;
    to.altitude = from.altitude;
    to.status = from.status;
    m_lastPosition.fixType = record.fixType;
    m_lastPosition.course = course;
    // Polled as the fixes would have come: the shown area follows the position too.
    if (changed && m_areaDisplay)
        UpdateActiveTrackArea();
    return changed || replayMoved;
}

void CvnMapViewProvider::ApplyFollowingRule()
{
    if (m_routingMethod != 0) {
        MapDrawEngine::minZoomLevel = kLowestLevelOnRoute;
        MapDrawInterface* draw = MapDraw();
        if (draw != nullptr && draw->GetZoomLevel() < kLowestLevelOnRoute) {
            draw->SetScale(ZoomLevelScale(kLowestLevelOnRoute));
            ApplyLevelTilt();
        }
        StopFollowingPosition();
    } else {
        MapDrawEngine::minZoomLevel = kLowestLevel;
        StartFollowingPosition();
    }
}

void CvnMapViewProvider::StartTour()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr || m_callback.LoadTestTour() == 0)
        return;
    m_tourActive = true;
    m_tourZoom = kTourStartZoom;
    m_tourPosition = 0;
    m_tourFrames = kTourFrames;
    m_callback.WriteTourHeader(LowestZoomLevel());
    if (m_routingMethod == 0)
        StopFollowingPosition();
    // The tour times the map alone.
    RemoveUserLayers(false);
    draw->RestoreView();
}

void CvnMapViewProvider::TourTick()
{
    MapDrawInterface* draw = MapDraw();
    const auto& positions = m_callback.TourPositions();
    const auto count = static_cast<int32_t>(positions.size());
    if (draw == nullptr || count == 0) {
        EndTour();
        return;
    }
    if (m_tourPosition == 0 && m_tourZoom == kTourStartZoom) {
        m_callback.WriteTourPosition(0, draw->IsPerspective());
        m_tourFrames = kTourFrames;
        m_tourZoom = kTourFirstZoom;
    }
    if (m_tourZoom < LowestZoomLevel()) {
        ++m_tourPosition;
        m_callback.WriteTourPosition(m_tourPosition, draw->IsPerspective());
        m_tourZoom = kTourFirstZoom;
        m_tourFrames = kTourFrames;
    }
    if (m_tourPosition >= count) {
        EndTour();
        return;
    }
    const cvnMapDrawCallback::TourPosition& at = positions[static_cast<size_t>(m_tourPosition)];
    m_lastPosition.position.longitude = at.longitude;
    m_lastPosition.position.latitude = at.latitude;
    m_lastPosition.position.altitude = at.third;
    const double low = ZoomLevelScale(m_tourZoom);
    const double high = ZoomLevelScale(m_tourZoom + 1);
    SetScale(low + (high - low) * m_tourFrames * 0.1);
    if (m_tourFrames-- == 1) {
        m_tourFrames = kTourFrames;
        --m_tourZoom;
    }
}

void CvnMapViewProvider::EndTour()
{
    m_tourActive = false;
    m_callback.EndTestTour();
    if (m_routingMethod == 0) {
        MapDrawEngine::minZoomLevel = kLowestLevel;
        StartFollowingPosition();
    }
    AddUserLayers(true);
}
