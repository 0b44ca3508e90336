#include "CvnHorizontalSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

#include "CorvanaControls.h"

CvnHorizontalSlider::CvnHorizontalSlider(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true);
    if (QObject* manager = CorvanaControls::GetSoundManager())
        connect(this, SIGNAL(clicked(QString)), manager, SLOT(onPlayWidgetSound(QString)));
}

void CvnHorizontalSlider::setValue(const int& value)
{
    if (value < 0 || value > kMaximum || value == m_value)
        return;
    const int up = value + value % kStep;
    m_value = up - up % kStep;
    emit valuechanged(m_value);
    repaint();
}

int CvnHorizontalSlider::stepsTo(QPoint point) const
{
    const int distance = m_horizontal ? point.x() - m_fillOrigin.x() : m_fillOrigin.y() - point.y();
    const int cell = m_horizontal ? m_filler.width() : m_filler.height();
    if (cell <= 0)
        return m_value / kStep;
    return distance / cell + (distance % cell > 1 ? 1 : 0);
}

void CvnHorizontalSlider::paintEvent(QPaintEvent*)
{
    if (m_grad.isNull())
        return;
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int steps = m_value / kStep;
    const QPoint bar((w - m_grad.width()) / 2, (h - m_grad.height()) / 2);
    painter.drawPixmap(bar, m_grad);
    const QPixmap& pointer = hasFocus() && !m_sliderFocus.isNull() ? m_sliderFocus : m_slider;
    const bool filled = !m_filler.isNull() && m_value > 0;
    if (m_horizontal) {
        m_fillOrigin = bar + QPoint(m_barXShift, m_barYShift);
        if (steps > 0 && !m_filler.isNull()) {
            for (int i = 0; i < steps; ++i)
                painter.drawPixmap(m_fillOrigin + QPoint(i * m_filler.width(), 0), m_filler);
        }
        if (!pointer.isNull()) {
            const int x = m_fillOrigin.x() - pointer.width() / 2 + (filled ? m_filler.width() * m_value / kStep : 0) +
                          m_pointerXShift;
            const int y = m_pointerYShift + (h - pointer.height()) / 2;
            m_pointerRect = QRect(QPoint(x, y), pointer.size());
            painter.drawPixmap(x, y, pointer);
        }
        if (!m_minus.isNull() && !m_plus.isNull()) {
            m_minusRect = QRect(QPoint(m_minusXShift, m_minusYShift), m_minus.size());
            m_plusRect = QRect(QPoint(w - m_plus.width() - m_plusXShift, m_plusYShift), m_plus.size());
        }
    } else {
        m_fillOrigin = QPoint(bar.x() + m_barXShift, h + m_barYShift - bar.y());
        if (steps > 0 && !m_filler.isNull()) {
            for (int i = 0; i < steps; ++i)
                painter.drawPixmap(m_fillOrigin - QPoint(0, m_filler.height() * (i + 1)), m_filler);
        }
        if (!pointer.isNull()) {
            const int x = m_pointerXShift + (w - pointer.width()) / 2;
            const int y = m_fillOrigin.y() - pointer.height() / 2 -
                          (filled ? m_filler.height() * m_value / kStep : 0) + m_pointerYShift;
            m_pointerRect = QRect(QPoint(x, y), pointer.size());
            painter.drawPixmap(x, y, pointer);
        }
        if (!m_minus.isNull() && !m_plus.isNull()) {
            m_minusRect = QRect(QPoint(m_minusXShift, h + m_minusYShift - m_minus.height()), m_minus.size());
            m_plusRect = QRect(QPoint(m_plusXShift, m_plusYShift), m_plus.size());
        }
    }
    if (!m_minus.isNull() && !m_plus.isNull()) {
        painter.drawPixmap(m_minusRect.topLeft(), m_minus);
        painter.drawPixmap(m_plusRect.topLeft(), m_plus);
    }
}

void CvnHorizontalSlider::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!m_slider.isNull()) {
        const int pw = m_pointerRect.width();
        const int ph = m_pointerRect.height();
        const QRect grab = m_horizontal ? m_pointerRect.adjusted(-pw, 0, 2 * pw, 0)
                                        : m_pointerRect.adjusted(0, -ph, 0, 2 * ph);
        if (grab.contains(at))
            m_dragging = true;
        else
            m_pressPosition = at;
    }
    m_lastPosition = at;
    QWidget::mousePressEvent(event);
}

void CvnHorizontalSlider::mouseReleaseEvent(QMouseEvent* event)
{
    emit clicked(objectName());
    const QPoint at = event->position().toPoint();
    // Ended here too: a drag that ends on minus or plus must not go on with the next press.
    m_dragging = false;
    if (!m_minus.isNull() && m_minusRect.contains(at)) {
        setValue(m_value - kStep);
        return;
    }
    if (!m_plus.isNull() && m_plusRect.contains(at)) {
        setValue(m_value + kStep);
        return;
    }
    if (!m_filler.isNull()) {
        const int along = m_horizontal ? at.x() - m_pressPosition.x() : at.y() - m_pressPosition.y();
        if (std::abs(along) <= kTapSlop) {
            const int steps = stepsTo(at);
            if (steps != m_value / kStep)
                setValue(kStep * steps);
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void CvnHorizontalSlider::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragging && event->buttons() != Qt::NoButton) {
        const QRect zone = m_horizontal ? rect().adjusted(0, -height(), 0, 2 * height())
                                        : rect().adjusted(-width(), 0, 2 * width(), 0);
        if (!zone.contains(at)) {
            m_dragging = false;
            event->ignore();
        } else {
            const int steps = stepsTo(at);
            if (steps != m_value / kStep)
                setValue(kStep * steps);
            const QPoint moved = at - m_lastPosition;
            const int along = std::abs(m_horizontal ? moved.x() : moved.y());
            const int across = std::abs(m_horizontal ? moved.y() : moved.x());
            // Mostly across the slider: the parent may scroll.
            if (along > across)
                event->accept();
            else
                event->ignore();
        }
    } else {
        event->ignore();
    }
    m_lastPosition = at;
}

void CvnHorizontalSlider::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left)
        setValue(m_value - kStep);
    else if (event->key() == Qt::Key_Right)
        setValue(m_value + kStep);
    QWidget::keyReleaseEvent(event);
}
