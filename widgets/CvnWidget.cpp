#include "CvnWidget.h"

#include <QPainter>

CvnWidget::CvnWidget(QWidget* parent) : QWidget(parent) {}

void CvnWidget::paintEvent(QPaintEvent*)
{
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}
