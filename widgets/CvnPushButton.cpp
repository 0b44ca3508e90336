#include "CvnPushButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

#include "CorvanaControls.h"

CvnPushButton::CvnPushButton(QWidget* parent) : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (QObject* sounds = CorvanaControls::GetSoundManager()) {
        connect(this, SIGNAL(clicked()), this, SLOT(onClicked()));
        connect(this, SIGNAL(clicked(QString)), sounds, SLOT(onPlayWidgetSound(QString)));
    }
}

void CvnPushButton::setPressed(const QPixmap& picture)
{
    m_pressed = picture;
    if (CorvanaControls::IsKeypadNavigation() && m_focused.isNull())
        m_focused = picture;
}

void CvnPushButton::resizeToImage()
{
    QSize size = m_normal.isNull() ? QSize() : m_normal.size();
    for (const QPixmap* picture : {&m_pressed, &m_focused, &m_disabled}) {
        if (!picture->isNull())
            size = size.expandedTo(picture->size());
    }
    if (size.width() < 1 || size.height() < 1)
        return;
    setMinimumSize(size);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
}

QSize CvnPushButton::sizeHint() const
{
    return m_normal.isNull() ? QAbstractButton::sizeHint() : m_normal.size();
}

void CvnPushButton::onClicked()
{
    emit clicked(objectName());
}

void CvnPushButton::propagate(QEvent* event) const
{
    if (m_eventPropagation)
        event->ignore();
}

QMouseEvent CvnPushButton::releaseOutside(const QMouseEvent& event)
{
    return QMouseEvent(event.type(), QPointF(-1, -1), event.scenePosition(), event.globalPosition(), event.button(),
                       event.buttons(), event.modifiers(), event.pointingDevice());
}

void CvnPushButton::mousePressEvent(QMouseEvent* event)
{
    m_pressOrigin = event->globalPosition().toPoint() - event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
    propagate(event);
}

void CvnPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint origin = event->globalPosition().toPoint() - event->position().toPoint();
    const QPoint carried = origin - m_pressOrigin;
    if (std::abs(carried.x()) > kCarryLimit || std::abs(carried.y()) > kCarryLimit) {
        QMouseEvent outside = releaseOutside(*event);
        QAbstractButton::mouseReleaseEvent(&outside);
    } else {
        QAbstractButton::mouseReleaseEvent(event);
    }
    propagate(event);
}

void CvnPushButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    propagate(event);
}

void CvnPushButton::keyPressEvent(QKeyEvent* event)
{
    QAbstractButton::keyPressEvent(event);
    propagate(event);
}

void CvnPushButton::keyReleaseEvent(QKeyEvent* event)
{
    QAbstractButton::keyReleaseEvent(event);
    propagate(event);
}

void CvnPushButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    propagate(event);
}

void CvnPushButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    propagate(event);
}

void CvnPushButton::shiftChildren(const QPoint& by)
{
    for (QObject* child : children()) {
        if (child->isWidgetType()) {
            QWidget* widget = static_cast<QWidget*>(child);
            widget->move(widget->pos() + by);
        }
    }
}

void CvnPushButton::paintEvent(QPaintEvent*)
{
    const QPixmap* picture = &m_normal;
    if (!isEnabled()) {
        if (!m_disabled.isNull())
            picture = &m_disabled;
    } else if (hasFocus() || m_forcedState.testFlag(QStyle::State_HasFocus)) {
        if (!m_focused.isNull())
            picture = &m_focused;
    }

    if (isDown() || m_forcedState.testFlag(QStyle::State_Selected)) {
        if (!m_pressed.isNull())
            picture = &m_pressed;
        if (!m_childrenShifted) {
            shiftChildren(m_shiftOnPress);
            m_childrenShifted = true;
        }
    } else if (m_childrenShifted) {
        shiftChildren(-m_shiftOnPress);
        m_childrenShifted = false;
    }

    if (picture->isNull())
        return;
    QPainter painter(this);
    // Halves round down, also for a picture larger than the button.
    painter.drawPixmap((width() - picture->width()) >> 1, (height() - picture->height()) >> 1, *picture);
}
