#include "ImageView.h"

#include "KineticTimebase.h"

#include <QDebug>
#include <QImageReader>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A glide's speed is limited to this many pixels a step.
constexpr int kSpeedLimit = 64;
// A release within this distance of the start springs back.
constexpr int kSpringBack = 30;
// The distance to a place that still counts as that place.
constexpr int kPlaceTolerance = 30;
constexpr qint64 kSampleMs = 100;
// The previous and next buttons glide back only from x 270 on, forward only up to x 330.
constexpr int kNavigateLow = 270;
constexpr int kNavigateHigh = 330;

// The speed that carries the view about the distance while it slows by 1 a step.
int GlideSpeed(int distance) { return static_cast<int>(std::floor(std::sqrt(2.0 * std::max(distance, 0)) + 1.0)); }

int TowardsZero(int v)
{
    v = std::clamp(v, -kSpeedLimit, kSpeedLimit);
    return v > 0 ? v - 1 : (v < 0 ? v + 1 : 0);
}

}  // namespace

ImageView::ImageView(QGraphicsScene* scene, int sceneWidth, QWidget* parent)
    : QGraphicsView(scene, parent),
      m_maxPosition(sceneWidth - kWindowWidth == 0 ? 600 : sceneWidth - kWindowWidth),
      m_ticker(CorvanaControls::GetKineticTimebase().CreateTicker([this] { Tick(); })),
      m_sampleTime(CorvanaControls::GetKineticTimebase().NowMs())
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setInteractive(false);
    // The view's scene rectangle is the window: moving it scrolls.
    setSceneRect(0, 0, kWindowWidth, kWindowHeight);
}

ImageView::~ImageView() = default;

int ImageView::PlaceOf(int x)
{
    if (std::abs(x - kPreviousX) <= kPlaceTolerance)
        return -1;
    if (std::abs(x - kNextX) <= kPlaceTolerance)
        return 1;
    return 0;
}

void ImageView::ScrollTo(QPoint p)
{
    if (p.x() == m_x)
        return;
    m_x = std::clamp(p.x(), 0, std::max(m_maxPosition, 0));
    setSceneRect(m_x, 0, kWindowWidth, kWindowHeight);
}

void ImageView::StartAnimation()
{
    m_state = Animating;
    m_ticker->Start(kStepMs);
}

void ImageView::Navigate(bool forward)
{
    const int x = m_x;
    const bool atPlace = x == kPreviousX || x == kCurrentX || x == kNextX;
    if (m_state != Idle || !atPlace)
        return;
    // Nothing lies before the first place or after the last.
    if ((!forward && x < kNavigateLow) || (forward && x > kNavigateHigh))
        return;
    m_startPlace = PlaceOf(x);
    m_position = QPoint(x, 0);
    const int speed = GlideSpeed(kPlaceStep);
    m_speed = QPoint(forward ? -speed : speed, 0);
    qDebug("navigate speed %d", m_speed.x());
    StartAnimation();
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    if (m_state == Idle) {
        event->accept();
        m_state = Pressed;
        m_pressPoint = event->position().toPoint();
        m_position = QPoint(m_x, 0);
        m_startPlace = PlaceOf(m_x);
    } else if (m_state == Animating) {
        event->accept();
    }
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second tap is one more press.
    mousePressEvent(event);
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (m_state == Pressed) {
        const QPoint offset = at - m_pressPoint;
        if (std::abs(offset.x()) > m_threshold || std::abs(offset.y()) > m_threshold) {
            m_state = Dragging;
            m_sampleTime = CorvanaControls::GetKineticTimebase().NowMs();
            m_lastSample = QPoint(0, 0);
            m_pressPoint = at;
            event->accept();
        }
    } else if (m_state == Dragging) {
        event->accept();
        const QPoint offset = at - m_pressPoint;
        ScrollTo(QPoint(m_position.x() - offset.x(), 0));
        const qint64 now = CorvanaControls::GetKineticTimebase().NowMs();
        if (now - m_sampleTime >= kSampleMs) {
            qDebug("mouseMoveEvent() speed %d,delta %d", offset.x() - m_lastSample.x(), int(now - m_sampleTime));
            m_lastSample = offset;
            m_sampleTime = now;
        }
    }
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    if (m_state == Pressed) {
        event->accept();
        return;
    }
    if (m_state != Dragging)
        return;
    event->accept();
    const int moved = m_x - m_position.x();
    const int d = std::abs(moved);
    // Moved towards the next picture: the window went right.
    const int towardsNext = moved > 0 ? 1 : -1;
    int speed = 0;
    if (d <= kSpringBack) {
        // Back: the opposite way of the drag.
        speed = GlideSpeed(d) * towardsNext;
        qDebug("Backward: speed %d", speed);
    } else {
        // On past the neighbouring place's edge: a drag beyond a whole place glides no further.
        speed = -GlideSpeed(kPlaceStep - d) * towardsNext;
        qDebug("Forward: speed %d", speed);
    }
    qDebug("mouseReleaseEvent() speed1 %d,delta %d, offset %d", speed, d, moved);
    m_speed = QPoint(speed, 0);
    // The glide starts where the finger left the window.
    m_position = QPoint(m_x, 0);
    StartAnimation();
}

void ImageView::Tick()
{
    if (m_state != Animating) {
        m_ticker->Stop();
        return;
    }
    m_speed = QPoint(TowardsZero(m_speed.x()), TowardsZero(m_speed.y()));
    int sx = m_speed.x();
    if (sx > 0 && sx <= 4) {
        // Towards the previous place: not below its border.
        const int border = std::max(m_startPlace, 0) * kPlaceStep + kPreviousX;
        if (m_position.x() - sx < border) {
            qDebug("tick:prev:exceed border");
            sx = std::max(m_position.x() - border, 0);
        }
    } else if (sx < 0 && sx > -5) {
        const int border = std::min(m_startPlace + 2, 2) * kPlaceStep + kPreviousX;
        if (m_position.x() - sx > border) {
            qDebug("tick:next:exceed border");
            sx = std::min(m_position.x() - border, 0);
        }
    }
    m_speed.setX(sx);
    ScrollTo(QPoint(m_position.x() - sx, 0));
    m_position = QPoint(m_x, 0);
    qDebug("tick:o %d, s %d", m_position.x(), sx);
    if (m_speed != QPoint(0, 0))
        return;
    m_state = Idle;
    m_ticker->Stop();
    const int endPlace = PlaceOf(m_x);
    ScrollTo(QPoint(endPlace * kPlaceStep + kCurrentX, 0));
    if (endPlace != m_startPlace)
        emit viewMoved(endPlace - m_startPlace);
}

QImage ReadPictureWithin(const QString& path, const QSize& box)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    const bool knownSize = size.isValid() && !size.isEmpty();
    if (knownSize && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    QImage image = reader.read();
    // A format that does not tell its size first is scaled after reading.
    if (!knownSize && !image.isNull() && (image.width() > box.width() || image.height() > box.height()))
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
