#include "cvnKeyButton.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kRoundRadius = 5;
const QColor kNormal(128, 128, 128, 100);
const QColor kPressed(236, 132, 38, 200);

}  // namespace

cvnKeyButton::cvnKeyButton(QWidget* parent) : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, &cvnKeyButton::keyClicked);
}

void cvnKeyButton::setButtonType(ButtonType type)
{
    m_buttonType = type;
    emit keyTypeChanged(type);
}

void cvnKeyButton::setKeyStringUpper(const QString& upper)
{
    m_upper = upper;
    emit keyStrUpperChanged(upper);
}

void cvnKeyButton::setKeyStringLower(const QString& lower)
{
    m_lower = lower;
    emit keyStrLowerChanged(lower);
}

void cvnKeyButton::setShiftState(bool on)
{
    m_shiftState = on;
    const QString current = currentString();
    if (!current.isEmpty() && m_charIndex < current.size())
        setText(current);
    update();
}

void cvnKeyButton::setHasFocus(bool on)
{
    m_hasFocus = on;
    update();
}

void cvnKeyButton::keyClicked()
{
    switch (m_buttonType) {
    case Control:
        emit clicked(static_cast<int>(m_keyCode));
        break;
    case Paging:
        if (!m_keys.isEmpty())
            emit clicked(m_keys);
        break;
    case Regular: {
        const QString current = currentString();
        if (!current.isEmpty() && m_charIndex < current.size())
            emit clicked(current);
        break;
    }
    }
}

QSize cvnKeyButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(3 * metrics.horizontalAdvance(QLatin1Char('X')), 2 * metrics.height());
}

void cvnKeyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool lit = isDown() || hasFocus() || m_hasFocus;
    painter.setBrush(lit ? kPressed : kNormal);
    painter.drawRoundedRect(rect(), kRoundRadius, kRoundRadius);
    if (!text().isEmpty()) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}

void cvnKeyButton::showEvent(QShowEvent* event)
{
    setShiftState(m_shiftState);
    QAbstractButton::showEvent(event);
}
