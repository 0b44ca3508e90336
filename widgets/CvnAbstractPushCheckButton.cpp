#include "CvnAbstractPushCheckButton.h"

#include <QPainter>

#include "CorvanaControls.h"

CvnAbstractPushCheckButton::CvnAbstractPushCheckButton(QWidget* parent) : CvnAbstractCheckButton(parent)
{
    SetShiftCheckboxOnPress(m_shiftOnPress);
    m_pushStyle = true;
}

CvnAbstractPushCheckButton::~CvnAbstractPushCheckButton() = default;

void CvnAbstractPushCheckButton::setNormal(const QPixmap& img)
{
    m_normal = img;
    if (m_pushStyle) {
        setMinimumSize(img.size());
        setMaximumSize(img.size());
        resize(img.size());
    }
}

void CvnAbstractPushCheckButton::setPressed(const QPixmap& img)
{
    m_pressed = img;
    if (CorvanaControls::IsKeypadNavigation() && m_focused.isNull())
        m_focused = img;
}

void CvnAbstractPushCheckButton::setShiftOnPress(const QPoint& shift)
{
    m_shiftOnPress = shift;
    SetShiftCheckboxOnPress(shift);
}

void CvnAbstractPushCheckButton::MoveChildren(const QPoint& offset)
{
    for (QObject* child : children()) {
        if (child->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(child);
            widget->move(widget->geometry().topLeft() + offset);
        }
    }
}

void CvnAbstractPushCheckButton::paintEvent(QPaintEvent*)
{
    const QPixmap* background = &m_normal;
    if (isDown() || m_forcedState.testFlag(QStyle::State_Selected)) {
        if (!m_pressed.isNull())
            background = &m_pressed;
        if (!m_childrenShifted) {
            MoveChildren(m_shiftOnPress);
            m_childrenShifted = true;
        }
    } else {
        if (m_childrenShifted) {
            MoveChildren(-m_shiftOnPress);
            m_childrenShifted = false;
        }
        if (!isEnabled()) {
            if (!m_disabled.isNull())
                background = &m_disabled;
        } else if ((hasFocus() || m_forcedState.testFlag(QStyle::State_HasFocus)) && !m_focused.isNull()) {
            background = &m_focused;
        }
    }
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, *background);
    }
    paintMark(markFor(isChecked()));
}
