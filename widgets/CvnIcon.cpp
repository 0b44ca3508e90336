#include "CvnIcon.h"

#include <QPainter>
#include <algorithm>

CvnIcon::CvnIcon(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CvnIcon::resizeToImage()
{
    if (m_image.isNull())
        resize(0, 0);
    else if (m_image.width() > 0 && m_image.height() > 0)
        resize(m_image.size());
}

void CvnIcon::resizeImageToIcon()
{
    if (!m_image.isNull() && m_image.size() != size())
        m_image = m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void CvnIcon::rotate(float angle)
{
    if (!m_rotatable) {
        m_rotatable = true;
        const int side = static_cast<int>(1.5 * std::max(width(), height()));
        resize(side, side);
        move(pos() - QPoint(side / 2 - m_image.width() / 2, side / 2 - m_image.height() / 2));
    }
    m_angle = angle;
    update();
}

QSize CvnIcon::sizeHint() const
{
    return m_image.size();
}

void CvnIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_rotatable) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QPointF centre(width() / 2.0, height() / 2.0);
        painter.translate(centre);
        painter.rotate(m_angle);
        painter.translate(-centre);
    }
    painter.drawPixmap(width() / 2 - m_image.width() / 2, height() / 2 - m_image.height() / 2, m_image);
}
