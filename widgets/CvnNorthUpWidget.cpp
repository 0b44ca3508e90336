#include "CvnNorthUpWidget.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>

namespace {

// The arrow is drawn again once the angle has moved further than this, degrees.
constexpr int kRedrawStep = 10;

}  // namespace

CvnNorthUpWidget::CvnNorthUpWidget(QWidget* parent) : QWidget(parent), m_cache(size()) {}

void CvnNorthUpWidget::setNorth(const QPixmap& image)
{
    m_north = image;
    m_radius = std::max(image.height() / 2, image.width() / 2);
    m_cacheValid = false;
}

void CvnNorthUpWidget::setArrow(const QPixmap& image)
{
    m_arrow = image;
    m_cacheValid = false;
}

void CvnNorthUpWidget::setAngle(int degrees)
{
    m_angle = degrees;
    update();
}

void CvnNorthUpWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cache = QPixmap(event->size());
    m_cacheValid = false;
}

void CvnNorthUpWidget::paintEvent(QPaintEvent*)
{
    // The circular difference; wide enough that no pair of angles overflows.
    const long long d = std::llabs((static_cast<long long>(m_drawnAngle) - m_angle) % 360);
    const long long moved = std::min(d, std::llabs(d - 360));
    if ((moved > kRedrawStep || !m_cacheValid) && !m_cache.isNull()) {
        m_cache.fill(Qt::transparent);
        QPainter layer(&m_cache);
        layer.translate(width() / 2, height() / 2);
        layer.rotate(m_angle);
        // At angle 0 the arrow hangs below the centre.
        layer.drawPixmap(-m_arrow.width() / 2, m_radius, m_arrow);
        m_drawnAngle = m_angle;
        m_cacheValid = true;
    }
    QPainter painter(this);
    if (!m_cache.isNull())
        painter.drawPixmap(0, 0, m_cache);
    if (!m_north.isNull())
        painter.drawPixmap((width() - m_north.width()) / 2, (height() - m_north.height()) / 2, m_north);
}
