#include "CvnScrollArea.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "CorvanaControls.h"

CvnScrollArea::CvnScrollArea(QWidget* parent) : QScrollArea(parent)
{
    QPalette transparent = palette();
    transparent.setBrush(QPalette::Base, Qt::NoBrush);
    setPalette(transparent);
    setFrameShape(QFrame::NoFrame);
    if (QScrollBar* bar = verticalScrollBar()) {
        bar->setStyleSheet(CorvanaControls::GetVerticalScrollBarStyleSheet());
        bar->setSingleStep(0);
    }
    EnableKinetic(true);
}

void CvnScrollArea::scrollToTop()
{
    if (QScrollBar* bar = verticalScrollBar())
        bar->setSliderPosition(bar->minimum());
}

void CvnScrollArea::scrollToBottom()
{
    if (QScrollBar* bar = verticalScrollBar())
        bar->setSliderPosition(bar->maximum());
}

void CvnScrollArea::onScrollPage(int nPageCount)
{
    if (QScrollBar* bar = verticalScrollBar())
        bar->setValue(std::clamp(bar->value() + nPageCount * bar->pageStep(), bar->minimum(), bar->maximum()));
}

void CvnScrollArea::mousePressEvent(QMouseEvent* event)
{
    m_kineticY = event->position().toPoint().y();
    OnMousePressed(event);
    QScrollArea::mousePressEvent(event);
}

void CvnScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    OnMouseReleased(event);
}

void CvnScrollArea::mouseDoubleClickEvent(QMouseEvent*)
{
}

void CvnScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMoved(event);
}

QPoint CvnScrollArea::KineticCurrentPosition() const
{
    return QPoint(0, m_kineticY);
}

void CvnScrollArea::KineticClick(const QPoint& position)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(position), viewport()->mapToGlobal(QPointF(position)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QScrollArea::mouseReleaseEvent(&release);
}

void CvnScrollArea::KineticStart(const QPoint& position)
{
    m_kineticY = position.y();
}

bool CvnScrollArea::KineticScroll(const QPoint& position)
{
    const int d = position.y() - m_kineticY;
    m_kineticY = position.y();
    if (QScrollBar* bar = verticalScrollBar())
        bar->setValue(std::clamp(bar->value() + d, bar->minimum(), bar->maximum()));
    return true;
}

void CvnScrollArea::KineticStop(const QPoint& position)
{
    m_kineticY = position.y();
}
