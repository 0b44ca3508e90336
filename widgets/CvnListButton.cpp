#include "CvnListButton.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdlib>

#include "CvnDelayTimer.h"

CvnListButton::CvnListButton(QWidget* parent) : CvnPushButton(parent)
{
    if (parent)
        setFocusProxy(parent);
}

void CvnListButton::onListItemClicked()
{
    click();
}

void CvnListButton::onDelayedMousePress()
{
    if (m_released)
        return;
    const QPoint moved = pos() - m_pressGeometryPos;
    if (std::abs(moved.x()) > kCarryLimit || std::abs(moved.y()) > kCarryLimit)
        return;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QAbstractButton::mousePressEvent(&press);
}

bool CvnListButton::isInScrollableList() const
{
    for (QObject* ancestor = parent(); ancestor && ancestor->isWidgetType(); ancestor = ancestor->parent()) {
        if (auto* list = qobject_cast<QListWidget*>(ancestor)) {
            const QScrollBar* bar = list->verticalScrollBar();
            return bar && bar->minimum() != bar->maximum();
        }
    }
    return false;
}

void CvnListButton::mousePressEvent(QMouseEvent* event)
{
    m_inScrollable = isInScrollableList();
    if (m_inScrollable) {
        m_pressGeometryPos = pos();
        m_released = false;
        CorvanaControls::GetDelayTimer().Start(kLongPressMs, this, SLOT(onDelayedMousePress()));
        SetState(QStyle::State_Selected);
        repaint();
    } else {
        QAbstractButton::mousePressEvent(event);
    }
    propagate(event);
}

void CvnListButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_released = true;
    QMouseEvent outside = releaseOutside(*event);
    QAbstractButton::mouseReleaseEvent(&outside);
    propagate(event);
    // The row touched last keeps the focused look.
    SetState(QStyle::State_HasFocus);
    repaint();
}

void CvnListButton::mouseMoveEvent(QMouseEvent* event)
{
    // Moves belong to the list, which scrolls with them.
    event->ignore();
}
