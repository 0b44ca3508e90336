// The map view's say in each frame the renderer draws: while the user is busy (an input event
// seen, a mouse button waiting, or a drag), the slow steps of a frame stop once the frame has
// taken 80 ms (60 ms in the perspective view), so the map answers the hand first and finishes
// the frame at a later paint. It also keeps the test tour's positions ("\to_test.pos" in the
// application folder) and writes its timing log ("\to_test_pos.log").
//
// The renderer's four questions, in its order: AcceptStep (go on with a step), OnFrame (takes
// the frame's flags; nonzero leaves the frame's drawing out), CheckFrame (never), and
// GroupRoadLayers (nonzero stops the frame). UI thread only, but for the button flag.
#pragma once

#include "DrawStepHook.h"

#include <QObject>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class cvnMapDrawCallback : public QObject, public DrawStepHook {
public:
    static constexpr uint32_t kLimitMs = 80;
    static constexpr uint32_t kShortLimitMs = 60;
    static constexpr int32_t kMaxTourPositions = 99;

    struct TourPosition {
        double longitude = 0.0;
        double latitude = 0.0;
        double third = 0.0;
    };

    cvnMapDrawCallback() : QObject(nullptr) {}

    // Installed on the application while the map shows; never consumes an event.
    bool eventFilter(QObject* watched, QEvent* event) override;

    int32_t AcceptStep(int32_t type, int32_t value) override;
    int32_t OnFrame(int32_t panX, int32_t panY, const uint8_t status[4], const int32_t pan[2]) override;
    int32_t CheckFrame(const FrameRect& frame) override;
    int32_t GroupRoadLayers() override;

    // Before each draw, and after it: the input seen during the frame is forgotten.
    void SetDrawStart(uint32_t tick) { m_drawStart = tick; }
    void ClearInput();
    // The renderer's flag of the last frame: it wants to go on drawing.
    bool FrameIncomplete() const { return m_flags[0] != 0; }
    bool Stopped() const { return m_stopped; }
    bool InputPending() const { return m_inputPending; }

    // Reads the tour positions of "\to_test.pos" below the application folder: 1 when a tour
    // can run (its log path set), else 0 with no positions and no log.
    int LoadTestTour();
    const std::vector<TourPosition>& TourPositions() const { return m_tour; }
    // The tour ends: no positions, no log.
    void EndTestTour();
    bool HasTourLog() const { return !m_logPath.empty(); }
    // The log's header: the scales at which the tour draws each position, from level 26 down
    // to the lowest level, ten frames a level.
    void WriteTourHeader(int32_t lowestLevel);
    void WriteTourPosition(int32_t index, bool threeDimensional);
    void AppendDrawTime();

private:
    // A mouse button waited for the thread when the frame asked; set by the event filter.
    bool ButtonWaiting() const { return m_buttonWaiting.load(std::memory_order_relaxed); }
    uint32_t Limit() const { return m_flags[1] != 0 ? kShortLimitMs : kLimitMs; }
    bool ForcedLimit() const { return m_flags[3] != 0; }

    std::u16string m_logPath;
    uint32_t m_drawStart = 0;
    uint32_t m_lastCheck = 0;
    bool m_inputPending = false;
    std::atomic<bool> m_buttonWaiting{false};
    bool m_stopped = false;
    bool m_stoppedByRequest = false;
    bool m_skipRequested = false;
    std::array<uint8_t, 4> m_flags{};
    std::vector<TourPosition> m_tour;
    int32_t m_lastHeaderScale = 0;
};
