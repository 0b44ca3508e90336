// Flick scrolling, mixed into the widgets that scroll under the finger (lists, scroll and
// text areas) and into the map panning. It turns the owner's mouse presses, moves and
// releases into a click, a drag that moves the content with the finger, a fling that slows
// down tick by tick after the release, or a programmatic glide; what moves is the owner's
// business, told through the five pure operations.
#pragma once

#include <QPoint>
#include <memory>

class QMouseEvent;

class Kinetic {
public:
    // Drags start once the finger has moved more than this along either axis, in pixels.
    static constexpr int kDefaultThreshold = 20;
    static constexpr int kTickMs = 20;
    // Speed is sampled when more than this has passed since the last sample.
    static constexpr int kSampleMs = 100;
    // Pixels per tick a fling may move at most.
    static constexpr int kMaxSpeed = 64;
    static constexpr int kGlideSteps = 10;

    Kinetic();
    virtual ~Kinetic();
    Kinetic(const Kinetic&) = delete;
    Kinetic& operator=(const Kinetic&) = delete;

    // Only the fling after a drag depends on it; off after construction.
    void EnableKinetic(bool enable);
    int GetThreshold() const;
    // Negative values are ignored.
    void SetThreshold(int threshold);

    // Called from the owner's mouse handlers. Each marks the event ignored, and accepted
    // where it consumes it.
    void OnMousePressed(QMouseEvent* event);
    void OnMouseMoved(QMouseEvent* event);
    void OnMouseReleased(QMouseEvent* event);

    // Glides in ten equal steps from position -from to position -to.
    void AutoScroll(const QPoint& from, const QPoint& to);

protected:
    virtual QPoint KineticCurrentPosition() const = 0;
    virtual void KineticClick(const QPoint& position) = 0;
    virtual void KineticStart(const QPoint& position) = 0;
    // False when the owner refuses to scroll; a fling or glide then ends.
    virtual bool KineticScroll(const QPoint& position) = 0;
    virtual void KineticStop(const QPoint& position) = 0;

    bool IsAutoscrolling() const;
    // One 20 ms step of a fling or glide, as the tick source runs it.
    void OnTimer();

private:
    enum State { Idle, Pressed, Dragging, AutoScrolling, Stopping };

    void StartDrag(QMouseEvent* event);
    // Takes a speed sample when more than 100 ms have passed since the last.
    void Sample(const QPoint& delta);

    struct Private;
    std::unique_ptr<Private> d;
};
