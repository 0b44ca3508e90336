#include "cvnStripCompass.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QTimeLine>
#include <algorithm>
#include <cmath>

#include "CorvanaControls.h"

namespace {

// Degrees of the strip either side of the heading.
constexpr int kHalfStrip = 50;
// The goal gets a side arrow past this many degrees off.
constexpr float kGoalArrowAngle = 50;
constexpr double kZoomFactors[cvnStripCompass::kMaxZoom + 1] = {0.35, 0.66, 1.0, 1.5};
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// (x, y) of a shape whose y runs along the course, turned by the angle in degrees.
QPointF Turned(QPointF p, double angle)
{
    const double s = std::sin(angle * kDegree);
    const double c = std::cos(angle * kDegree);
    return QPointF(p.x() * s + p.y() * c, p.x() * c - p.y() * s);
}

}  // namespace

cvnStripCompass::cvnStripCompass(QWidget* parent) : cvnColorArrow(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("cvnStripCompass"));
    resize(240, 240);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(1);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    m_timeLine = new QTimeLine(1000, this);
    m_timeLine->setFrameRange(0, 100);
    m_timeLine->setEasingCurve(QEasingCurve::InOutSine);
    connect(m_timeLine, &QTimeLine::valueChanged, this, &cvnStripCompass::setRotation);
    connect(m_timeLine, &QTimeLine::finished, this, &cvnStripCompass::startRotation);
}

cvnStripCompass::~cvnStripCompass() = default;

void cvnStripCompass::setStripBkgd(const QPixmap& p)
{
    m_stripBkgd = p;
    m_layoutValid = false;
}

void cvnStripCompass::setRoadBkgd(const QPixmap& p)
{
    m_roadBkgd = p.isNull() ? p : p.scaledToWidth(width(), Qt::SmoothTransformation);
}

void cvnStripCompass::setGreenNeedle(const QPixmap& needle)
{
    cvnColorArrow::setGreenNeedle(needle);
    m_layoutValid = false;
}

void cvnStripCompass::setYellowNeedle(const QPixmap& needle)
{
    cvnColorArrow::setYellowNeedle(needle);
    m_layoutValid = false;
}

void cvnStripCompass::setRedNeedle(const QPixmap& needle)
{
    cvnColorArrow::setRedNeedle(needle);
    m_layoutValid = false;
}

void cvnStripCompass::setBlueNeedle(const QPixmap& needle)
{
    cvnColorArrow::setBlueNeedle(needle);
    m_layoutValid = false;
}

void cvnStripCompass::setHeading(qreal value)
{
    m_rotationQueue.append(normalizeDegree(static_cast<float>(value)));
    startRotation();
}

void cvnStripCompass::zoomIn()
{
    if (m_zoom < kMaxZoom) {
        ++m_zoom;
        update();
    }
}

void cvnStripCompass::zoomOut()
{
    if (m_zoom > 0) {
        --m_zoom;
        update();
    }
}

float cvnStripCompass::compassStep() const { return static_cast<float>(m_stripBkgd.width()) * 0.01f; }

float cvnStripCompass::normalizeDegree(float x)
{
    float r = x - 360.0f * std::trunc(x / 360.0f);
    if (r < 0)
        r += 360.0f;
    // A tiny negative remainder rounds up to 360 in float.
    return r >= 360.0f ? 0.0f : r;
}

void cvnStripCompass::startRotation()
{
    if (m_timeLine->state() == QTimeLine::Running && !m_interrupt)
        return;
    // A heading equal to the one shown takes no time; the next queued one is taken at once,
    // so that it does not wait for a heading that may never come.
    while (!m_rotationQueue.isEmpty()) {
        // The turn before may have left its target outside 0..360; bring it back, invisibly.
        m_rotationFrom = normalizeDegree(m_rotationTo);
        if (m_interrupt) {
            m_rotationTo = m_rotationQueue.last();
            m_rotationQueue.clear();
        } else {
            m_rotationTo = m_rotationQueue.takeFirst();
        }
        if (m_rotationTo - m_rotationFrom > 180)
            m_rotationTo -= 360;
        else if (m_rotationTo - m_rotationFrom < -180)
            m_rotationTo += 360;
        const int duration =
            static_cast<int>(std::trunc(static_cast<float>(m_rotationSpeed) * std::fabs(m_rotationTo - m_rotationFrom) / 360.0f));
        m_timeLine->stop();
        if (duration > 0) {
            m_timeLine->setDuration(duration);
            m_timeLine->setCurrentTime(0);
            m_timeLine->start();
            return;
        }
    }
    emit ready();
}

void cvnStripCompass::setRotation(qreal progress)
{
    m_stripHeading = m_rotationFrom + (m_rotationTo - m_rotationFrom) * static_cast<float>(progress);
    update();
}

void cvnStripCompass::computeLayout()
{
    const int a = m_isMarineCompassMode ? m_roadBkgd.height() + m_roadBkgdStripBkgdGap : blueNeedle().height();
    const int moonHeight = m_moonIcon.height();
    const int stripHeight = m_stripBkgd.height();
    setFixedSize(m_stripBkgd.width(), moonHeight + m_needleVertPosCorrection + stripHeight + a);
    const int gap = m_isMarineCompassMode ? m_roadBkgdStripBkgdGap : 0;
    m_stripPos = QPointF(0, moonHeight);
    m_needlePos = QPointF(width() / 2 - blueNeedle().width() / 2 + m_needleHorPosCorrection,
                          height() - 1 - a + m_needleVertPosCorrection);
    const int arrowY = moonHeight + stripHeight + m_roadBkgdVertPosCorrection;
    m_leftArrowPos = QPointF(0, arrowY);
    m_rightArrowPos = QPointF(width() - m_rightArrow.width(), arrowY);
    m_roadPos = QPointF(0, arrowY + gap);
    m_headPos = QPointF(width() / 2 + x() + m_targetHorPosCorrection - m_destArrow.width() / 2,
                        m_headVertPosCorrection + gap + moonHeight);
    m_layoutValid = true;
}

void cvnStripCompass::paintEvent(QPaintEvent*)
{
    if (!m_layoutValid)
        computeLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPixmap(m_roadPos, m_roadBkgd);
    painter.drawPixmap(m_stripPos, m_stripBkgd);
    if (!m_isMarineCompassMode) {
        QPoint needle(static_cast<int>(m_needlePos.x()), static_cast<int>(m_needlePos.y()));
        drawArrow(painter, needle);
    }
    if (goalVisible) {
        float d = m_goalHeading - normalizeDegree(m_stripHeading);
        while (d > 180)
            d -= 360;
        while (d < -180)
            d += 360;
        if (d < -kGoalArrowAngle)
            painter.drawPixmap(m_leftArrowPos, m_leftArrow);
        else if (d > kGoalArrowAngle)
            painter.drawPixmap(m_rightArrowPos, m_rightArrow);
    }
    drawTicks(painter);
    painter.drawPixmap(m_headPos, m_headArrow);
    if (m_isMarineCompassMode) {
        painter.setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
        const QRectF label(m_roadBkgd.width() - 56,
                           m_moonIcon.height() + m_stripBkgd.height() + m_roadBkgd.height() +
                               m_roadBkgdVertPosCorrection + m_roadBkgdStripBkgdGap - 22,
                           50, 20);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromLatin1(CorvanaControls::kScaleLabels[m_zoom]));
    }
}

bool cvnStripCompass::isVisible(float lo, float hi, float x) const
{
    if (lo < hi)
        return lo <= x && x <= hi;
    return (lo <= x && x < 360) || (0 <= x && x <= hi);
}

float cvnStripCompass::offset(float lo, float hi, float x) const
{
    if (lo < hi || (lo <= x && x < 360))
        return x - lo;
    return 360 - lo + x;
}

void cvnStripCompass::drawTicks(QPainter& painter)
{
    const double e = width() * 0.01;
    const double stripTop = m_stripPos.y();
    QPointF top(0, stripTop + m_stripBkgd.height() * 3.0 / 8.0);
    QPointF bottom(0, stripTop + m_stripBkgd.height() * 5.0 / 8.0);
    const QPen minor(Qt::white, 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QPen major(Qt::white, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QFontMetrics metrics(painter.font());
    const int moonHeight = m_moonIcon.height();

    for (int i = static_cast<int>(std::trunc(m_stripHeading - kHalfStrip)); i <= m_stripHeading + kHalfStrip; ++i) {
        top.rx() += e;
        bottom.rx() += e;
        const int v = ((i % 360) + 360) % 360;
        if (v % 30 != 0) {
            painter.setPen(minor);
        } else if (v % 90 != 0) {
            const QString text = QStringLiteral("%1").arg(v);
            QRectF box(metrics.boundingRect(text));
            box.moveBottom(top.y());
            box.moveLeft(top.x() - box.width() / 2);
            painter.drawText(box, Qt::AlignCenter, text);
            painter.setPen(major);
        } else {
            const QPixmap& cardinal = v == 0 ? m_compassN : v == 90 ? m_compassE : v == 180 ? m_compassS : m_compassW;
            painter.drawPixmap(QPointF(top.x() - cardinal.width() / 2, moonHeight), cardinal);
            painter.setPen(major);
        }
        if (v % 10 == 0 && v % 90 != 0)
            painter.drawLine(top, bottom);
    }

    const float shown = normalizeDegree(m_stripHeading);
    const float lo = normalizeDegree(shown - kHalfStrip);
    const float hi = normalizeDegree(shown + kHalfStrip);
    if (goalVisible && isVisible(lo, hi, m_goalHeading))
        painter.drawPixmap(QPointF(offset(lo, hi, m_goalHeading) * e - m_destArrow.width() / 2 + m_targetHorPosCorrection,
                                   m_targetVertPosCorrection + stripTop),
                           m_destArrow);
    if (m_isMarineCompassMode && goalVisible)
        drawMarinePaths(painter);
    if (!m_moonIcon.isNull() && isVisible(lo, hi, m_moonAz))
        painter.drawPixmap(QPointF(offset(lo, hi, m_moonAz) * e - m_moonIcon.width() / 2, 0), m_moonIcon);
    if (!m_sunIcon.isNull() && isVisible(lo, hi, m_sunAz))
        painter.drawPixmap(QPointF(offset(lo, hi, m_sunAz) * e - m_sunIcon.width() / 2, 0), m_sunIcon);
}

void cvnStripCompass::drawMarinePaths(QPainter& painter)
{
    const double k = kZoomFactors[m_zoom];
    const QPointF origin(m_headPos.x() + m_headArrow.width() / 2.0, m_headPos.y() + m_headArrow.height() / 2.0);
    // Pixels per distance unit: the road's top edge lies baseDistance ahead.
    const double px = m_baseDistance != 0 ? (origin.y() - m_roadPos.y()) / m_baseDistance : 0.0;

    const double dNext = m_distanceToNext * k * px;
    const double course = m_heading + 90 - m_bearing;
    const double t = 1 - std::fabs(std::cos(course * kDegree)) * 0.5;
    const double v = std::max(1.0, t * k * 4);
    const double u = std::max(2.0, t * k * 16);
    const QPointF path[] = {{0, dNext},           {-v, dNext - v},      {-u, 0},
                            {-0.9 * u, -0.35 * u}, {-0.666 * u, -0.5 * u}, {0, -0.6 * u},
                            {0.666 * u, -0.5 * u}, {0.9 * u, -0.35 * u}, {u, 0},
                            {v, dNext - v}};
    for (int i = 0; i < 10; ++i)
        m_pathPolygon[i] = origin + Turned(path[i], course);

    const double w = std::max(2.0, t * k * 5);
    const double length = m_originToDestDistance * k * px + w;
    const double legCourse = m_heading + 90 - m_originToDestAngle;
    const QPointF leg[] = {{0, length}, {-w, length - w}, {-w, 0}, {0, -0.2 * w}, {w, 0}, {w, length - w}};
    for (int i = 0; i < 6; ++i)
        m_legPolygon[i] = Turned(leg[i], legCourse);
    const QPointF foot = (m_legPolygon[1] + m_legPolygon[5]) / 2;
    m_legPolygon.translate(m_pathPolygon[0] - foot);

    const QPen kept = painter.pen();
    painter.setClipRect(QRectF(m_roadPos, QSizeF(m_roadBkgd.size())));
    painter.setPen(QPen(Qt::darkYellow, 1, Qt::SolidLine));
    painter.setBrush(goalBrush);
    painter.drawPolygon(m_pathPolygon, Qt::OddEvenFill);
    painter.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    painter.drawLine(m_pathPolygon[5], m_pathPolygon[0]);
    painter.setPen(QPen(Qt::darkMagenta));
    painter.setBrush(QBrush(Qt::magenta));
    painter.drawPolygon(m_legPolygon);
    painter.setClipRect(rect());
    if (m_pathPolygon[0].y() >= m_roadPos.y())
        painter.drawPixmap(m_pathPolygon[0] - QPointF(m_destIconHorPosCorrection, m_destIconVertPosCorrection), m_destIcon);
    painter.setPen(kept);
}
