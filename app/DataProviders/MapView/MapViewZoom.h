// The map view's two 100 ms timers. The step ticker turns a held zoom key or button into level
// steps (one at once, another whenever more than 200 ms have passed) and paces the position
// timer; the zoom animator moves the view to a level the automatic zoom chose, seven frames
// from the current one, and waits while a key zoom holds it off.
//
// Neither draws: a tick asks the provider for a frame, and the provider's Render applies the
// steps (StepKeyZoom, StepLevelZoom). Times are the host's tick count, so that a test steps
// them. UI thread only.
#pragma once

#include <QBasicTimer>
#include <QObject>

#include <cstdint>

class CvnMapViewProvider;
class QTimerEvent;

class CMapStepTicker : public QObject {
public:
    static constexpr uint32_t kPositionMode = 1;
    static constexpr uint32_t kZoomInMode = 2;
    static constexpr uint32_t kZoomOutMode = 4;
    static constexpr uint32_t kZoomModes = kZoomInMode | kZoomOutMode;
    static constexpr int kIntervalMs = 100;
    // A held key steps again once more than this has passed since its last step.
    static constexpr uint32_t kRepeatMs = 200;

    // One per provider, made by it; the animation state shared by the zoom routines starts
    // afresh.
    explicit CMapStepTicker(CvnMapViewProvider* provider);

    // Starts the timer unless it runs, sets the mode; a zoom mode records its first step now.
    void Start(int intervalMs, uint32_t mode);
    void ClearModes(uint32_t modes) { m_modes &= ~modes; }
    uint32_t Modes() const { return m_modes; }
    // -1 per zoom-in step, +1 per zoom-out step not yet applied.
    int32_t PendingSteps() const { return m_pendingSteps; }
    // Frames left in the running key-zoom animation.
    int32_t RemainingFrames() const { return m_remainingFrames; }
    bool IsActive() const { return m_timer.isActive(); }

    // What each timer tick does.
    void Tick();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    friend class CvnMapViewProvider;

    CvnMapViewProvider* m_provider;
    int32_t m_pendingSteps = 0;
    int32_t m_remainingFrames = 0;
    uint32_t m_modes = 0;
    uint32_t m_lastStep = 0;
    QBasicTimer m_timer;
};

class CMapZoomAnimator : public QObject {
public:
    static constexpr int32_t kFrames = 7;
    static constexpr int kIntervalMs = 100;
    static constexpr uint32_t kHoldMs = 3000;

    explicit CMapZoomAnimator(CvnMapViewProvider* provider);

    // Moves to the level; a running animation keeps its frames and takes the new target.
    void Start(int32_t targetLevel);
    // A key zoom holds the animation for 3000 ms from now.
    void Hold();
    int32_t Frames() const { return m_frames; }
    int32_t TargetLevel() const { return m_targetLevel; }
    bool IsHolding() const { return m_holding; }
    bool IsActive() const { return m_timer.isActive(); }

    // What each timer tick does.
    void Tick();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    friend class CvnMapViewProvider;

    CvnMapViewProvider* m_provider;
    int32_t m_frames = 0;
    int32_t m_targetLevel = 0;
    bool m_starting = false;
    bool m_holding = false;
    uint32_t m_holdUntil = 0;
    QBasicTimer m_timer;
};
