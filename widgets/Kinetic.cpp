#include "Kinetic.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "KineticTimebase.h"
#include "Qt4Values.h"

namespace {

// Halves toward +infinity, as the scrolling always rounded: -32.5 gives -32.
QPoint RoundHalfUp(double x, double y)
{
    return QPoint(Qt4::Round(x), Qt4::Round(y));
}

// Bounded to the top speed, then one pixel slower without passing zero.
int Decelerate(int component)
{
    const int bounded = std::clamp(component, -Kinetic::kMaxSpeed, Kinetic::kMaxSpeed);
    if (bounded > 0)
        return bounded - 1;
    if (bounded < 0)
        return bounded + 1;
    return 0;
}

QPoint EventPosition(const QMouseEvent* event)
{
    return event->position().toPoint();
}

}  // namespace

struct Kinetic::Private {
    bool enabled = false;
    QPoint offset;
    QPoint lastDelta;
    QPoint speed;
    QPoint pressPos;
    State state = Idle;
    qint64 sampleTime = 0;
    std::unique_ptr<CorvanaControls::IKineticTicker> ticker;
    int threshold = kDefaultThreshold;
    int glideSteps = 0;
};

Kinetic::Kinetic() : d(std::make_unique<Private>())
{
    d->ticker = CorvanaControls::GetKineticTimebase().CreateTicker([this] { OnTimer(); });
}

Kinetic::~Kinetic() = default;

void Kinetic::EnableKinetic(bool enable)
{
    d->enabled = enable;
}

int Kinetic::GetThreshold() const
{
    return d->threshold;
}

void Kinetic::SetThreshold(int threshold)
{
    if (threshold >= 0)
        d->threshold = threshold;
}

bool Kinetic::IsAutoscrolling() const
{
    return d->state == AutoScrolling;
}

void Kinetic::OnMousePressed(QMouseEvent* event)
{
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    switch (d->state) {
    case Idle:
        event->accept();
        d->state = Pressed;
        d->pressPos = EventPosition(event);
        d->offset = KineticCurrentPosition();
        break;
    case AutoScrolling:
        // A finger on a moving list stops it; lifting it again is no click.
        event->accept();
        KineticStop(d->offset);
        d->state = Stopping;
        d->speed = QPoint();
        d->pressPos = EventPosition(event);
        d->offset = KineticCurrentPosition();
        d->ticker->Stop();
        break;
    default:
        break;
    }
}

void Kinetic::OnMouseMoved(QMouseEvent* event)
{
    event->ignore();
    if (!(event->buttons() & Qt::LeftButton))
        return;
    switch (d->state) {
    case Pressed:
    case Stopping:
        StartDrag(event);
        break;
    case Dragging: {
        event->accept();
        const QPoint delta = EventPosition(event) - d->pressPos;
        KineticScroll(d->offset - delta);
        Sample(delta);
        break;
    }
    default:
        break;
    }
}

void Kinetic::StartDrag(QMouseEvent* event)
{
    const QPoint delta = EventPosition(event) - d->pressPos;
    if (std::abs(delta.x()) <= d->threshold && std::abs(delta.y()) <= d->threshold)
        return;
    d->sampleTime = CorvanaControls::GetKineticTimebase().NowMs();
    d->state = Dragging;
    d->lastDelta = QPoint();
    // Measured from here on, so that the content does not jump by the threshold.
    d->pressPos = EventPosition(event);
    event->accept();
    KineticStart(d->offset);
}

void Kinetic::Sample(const QPoint& delta)
{
    const qint64 now = CorvanaControls::GetKineticTimebase().NowMs();
    if (now - d->sampleTime <= kSampleMs)
        return;
    d->sampleTime = now;
    d->speed = delta - d->lastDelta;
    d->lastDelta = delta;
}

void Kinetic::OnMouseReleased(QMouseEvent* event)
{
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    switch (d->state) {
    case Pressed:
        event->accept();
        d->state = Idle;
        KineticClick(d->pressPos);
        break;
    case Stopping:
        event->accept();
        d->state = Idle;
        d->offset = KineticCurrentPosition();
        break;
    case Dragging: {
        event->accept();
        // A finger that rested before lifting has its last sample of no movement.
        Sample(EventPosition(event) - d->pressPos);
        d->offset = KineticCurrentPosition();
        d->pressPos = EventPosition(event);
        if (d->enabled && !d->speed.isNull()) {
            d->speed = RoundHalfUp(d->speed.x() / 4.0, d->speed.y() / 4.0);
            d->state = AutoScrolling;
            d->glideSteps = 0;
            d->ticker->Start(kTickMs);
        } else {
            d->state = Idle;
            KineticStop(d->offset);
        }
        break;
    }
    default:
        break;
    }
}

void Kinetic::AutoScroll(const QPoint& from, const QPoint& to)
{
    d->state = Pressed;
    d->pressPos = from;
    d->offset = -from;
    KineticStart(d->offset);
    d->sampleTime = CorvanaControls::GetKineticTimebase().NowMs();
    d->speed = to - from;
    d->glideSteps = kGlideSteps;
    d->state = AutoScrolling;
    d->ticker->Start(kTickMs);
}

void Kinetic::OnTimer()
{
    if (d->state != AutoScrolling) {
        d->ticker->Stop();
        KineticStop(d->offset);
        return;
    }
    if (d->glideSteps == 0) {
        d->speed = QPoint(Decelerate(d->speed.x()), Decelerate(d->speed.y()));
        if (!KineticScroll(d->offset - d->speed))
            d->speed = QPoint();
    } else {
        // The remaining distance over the remaining steps, from where the owner now is.
        const QPoint remaining = d->offset + d->speed + d->pressPos;
        const double share = 1.0 / d->glideSteps;
        const QPoint target = d->offset - RoundHalfUp(remaining.x() * share, remaining.y() * share);
        --d->glideSteps;
        if (d->glideSteps < 0)
            d->speed = QPoint();
        else if (!KineticScroll(target))
            d->speed = QPoint();
        if (d->glideSteps == 0)
            d->glideSteps = -1;
    }
    d->offset = KineticCurrentPosition();
    if (d->speed.isNull()) {
        d->state = Idle;
        d->ticker->Stop();
        KineticStop(d->offset);
    }
}
