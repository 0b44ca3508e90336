#include "cvnIconButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

cvnIconButton::cvnIconButton(QWidget* parent) : QAbstractButton(parent), m_baseFont(font()), m_captionFont(font())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void cvnIconButton::setFont(const QFont& font)
{
    QWidget::setFont(font);
    m_baseFont = font;
    updateText();
}

const QPixmap& cvnIconButton::stateBitmap() const
{
    // A state without its own bitmap shows the normal one.
    if (isDown() && !m_pressed.isNull())
        return m_pressed;
    if (hasFocus() && !m_focused.isNull())
        return m_focused;
    return m_normal;
}

void cvnIconButton::updateText()
{
    m_captionFont = m_baseFont;
    if (!m_showText || text().isEmpty())
        return;
    const int captionWidth = QFontMetrics(m_captionFont).horizontalAdvance(text());
    const double ratio = captionWidth > 0 ? std::clamp(double(width()) / captionWidth, 0.0, 1.0) : 1.0;
    const int points = static_cast<int>(m_captionFont.pointSizeF() * ratio);
    if (points > 0)
        m_captionFont.setPointSize(points);
    QRect caption = QFontMetrics(m_captionFont).boundingRect(text());
    caption.moveCenter(QPoint(width() / 2, height() - caption.height() / 2));
    m_captionRect = caption;
}

void cvnIconButton::resizeEvent(QResizeEvent*)
{
    const QPixmap& state = stateBitmap();
    const QSize background = state.size().scaled(size(), Qt::KeepAspectRatio);
    m_backgroundRect = QRect(QPoint((width() - background.width()) / 2, 0), background);
    if (state.width() > 0) {
        const double scale = double(width()) / state.width();
        QRect icon(QPoint(0, 0), QSize(static_cast<int>(m_icon.width() * scale), static_cast<int>(m_icon.height() * scale)));
        icon.moveCenter(m_backgroundRect.center());
        m_iconRect = icon;
    }
    updateText();
}

void cvnIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPoint offset = isDown() ? m_clickedOffset : QPoint(0, 0);
    const QPixmap& state = stateBitmap();
    if (!state.isNull())
        painter.drawPixmap(m_backgroundRect.translated(offset), state);
    if (!m_icon.isNull())
        painter.drawPixmap(m_iconRect.translated(offset), m_icon);
    if (m_showText && !text().isEmpty()) {
        painter.setFont(m_captionFont);
        painter.drawText(m_captionRect.translated(offset), Qt::AlignCenter, text());
    }
}

QSize cvnIconButton::sizeHint() const
{
    QSize hint(40, 40);
    for (const QPixmap* bitmap : {&m_normal, &m_focused, &m_pressed})
        hint = hint.expandedTo(bitmap->size());
    const QSize caption = QFontMetrics(m_captionFont).boundingRect(text()).size();
    if (caption.height() > 0) {
        hint.rheight() += caption.height();
        hint = hint.expandedTo(caption);
    }
    return hint;
}
