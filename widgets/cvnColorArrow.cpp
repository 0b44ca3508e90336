#include "cvnColorArrow.h"

#include <QPainter>
#include <cstdlib>

cvnColorArrow::cvnColorArrow(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {}

cvnColorArrow::~cvnColorArrow() = default;

void cvnColorArrow::setGreenNeedle(const QPixmap& needle) { m_greenNeedle = needle; }
void cvnColorArrow::setYellowNeedle(const QPixmap& needle) { m_yellowNeedle = needle; }
void cvnColorArrow::setRedNeedle(const QPixmap& needle) { m_redNeedle = needle; }
void cvnColorArrow::setBlueNeedle(const QPixmap& needle) { m_blueNeedle = needle; }

int cvnColorArrow::steering()
{
    if (m_bearing > 180)
        m_bearing -= 360;
    if (m_heading > 180)
        m_heading -= 360;
    int d = m_bearing - m_heading;
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return std::abs(d);
}

void cvnColorArrow::drawArrow(QPainter& painter, QPoint& position)
{
    if (!m_steeringActive) {
        painter.drawPixmap(position, m_blueNeedle);
        return;
    }
    const int a = steering();
    if (a <= 90)
        mixArrows(m_greenNeedle, m_yellowNeedle, a * 255 / 90, painter, position);
    else
        mixArrows(m_yellowNeedle, m_redNeedle, (a - 90) * 255 / 90, painter, position);
}

void cvnColorArrow::mixArrows(QPixmap& base, QPixmap& overlay, int alpha, QPainter& painter, QPoint& position)
{
    QPixmap faded(overlay.size());
    faded.fill(Qt::transparent);
    {
        QPainter fade(&faded);
        fade.setRenderHint(QPainter::Antialiasing, true);
        fade.setCompositionMode(QPainter::CompositionMode_Source);
        fade.drawPixmap(0, 0, overlay);
        fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        fade.fillRect(faded.rect(), QColor(0, 0, 0, alpha));
    }
    painter.drawPixmap(position, base);
    painter.drawPixmap(position, faded);
}
