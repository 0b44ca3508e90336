#include "CvnBacking.h"

#include <QPainter>

CvnBacking::CvnBacking(QWidget* parent) : QWidget(parent) {}

CvnBacking::~CvnBacking() = default;

void CvnBacking::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 128));
    painter.drawRoundedRect(rect(), kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
}
