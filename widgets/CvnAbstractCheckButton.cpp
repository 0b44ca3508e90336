#include "CvnAbstractCheckButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "CorvanaControls.h"

CvnAbstractCheckButton::CvnAbstractCheckButton(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (QObject* manager = CorvanaControls::GetSoundManager()) {
        connect(this, qOverload<bool>(&QAbstractButton::clicked), this, &CvnAbstractCheckButton::onClicked);
        connect(this, SIGNAL(clicked(QString)), manager, SLOT(onPlayWidgetSound(QString)));
    }
}

CvnAbstractCheckButton::~CvnAbstractCheckButton() = default;

void CvnAbstractCheckButton::onClicked()
{
    emit clicked(objectName());
}

QSize CvnAbstractCheckButton::minimumSizeHint() const
{
    if (m_pushStyle)
        return QWidget::minimumSizeHint();
    QSize result(-1, -1);
    QRect box = QRect(m_markPosition, m_uncheckedImg.size()).united(QRect(m_markPosition, m_checkedImg.size()));
    for (const QObject* child : children()) {
        if (!child->isWidgetType())
            continue;
        box = box.united(static_cast<const QWidget*>(child)->geometry());
        result = box.size();
    }
    return result;
}

void CvnAbstractCheckButton::propagate(QEvent* event) const
{
    if (m_eventPropagation)
        event->ignore();
}

void CvnAbstractCheckButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    propagate(event);
}

void CvnAbstractCheckButton::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    propagate(event);
}

void CvnAbstractCheckButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    propagate(event);
}

void CvnAbstractCheckButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        break;
    default:
        QAbstractButton::keyPressEvent(event);
        break;
    }
    propagate(event);
}

void CvnAbstractCheckButton::keyReleaseEvent(QKeyEvent* event)
{
    QAbstractButton::keyReleaseEvent(event);
    propagate(event);
}

void CvnAbstractCheckButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    propagate(event);
}

void CvnAbstractCheckButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    propagate(event);
}

const QPixmap& CvnAbstractCheckButton::markFor(bool checked) const
{
    return checked && !m_checkedImg.isNull() ? m_checkedImg : m_uncheckedImg;
}

void CvnAbstractCheckButton::paintMark(const QPixmap& mark)
{
    QPainter painter(this);
    painter.drawPixmap(isDown() ? m_markPosition + m_markShift : m_markPosition, mark);
}

void CvnAbstractCheckButton::paintEvent(QPaintEvent*)
{
    paintMark(markFor(isChecked()));
}
