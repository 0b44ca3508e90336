#include "CvnTextBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ControlsLanguage.h"
#include "CorvanaControls.h"
#include "fitFontToWidth.h"

namespace {

// Word-wrapped text is laid out in a box this tall to measure it.
constexpr int kWrapLayoutHeight = 2000;
constexpr qreal kCornerRadius = 5.0;
const QColor kPressedTop(236, 132, 38, 200);
const QColor kPressedBottom(255, 255, 128, 200);
const QColor kIdleTop(128, 128, 128, 100);
const QColor kIdleBottom(255, 255, 255, 100);

// Qt's default stretch (AnyStretch) draws the font at its normal width.
bool IsUnstretched(const QFont& font)
{
    return font.stretch() == QFont::Unstretched || font.stretch() == QFont::AnyStretch;
}

}  // namespace

CvnTextBox::CvnTextBox(QWidget* parent) : QLabel(parent) {}

void CvnTextBox::setContent(const QString& text)
{
    m_content = text;
    m_elided = false;
    updateText();
}

void CvnTextBox::setFontPixelSize(int pixelSize)
{
    m_fontPixelSize = pixelSize;
    QFont sized = font();
    sized.setFamily(QApplication::font().family());
    if (pixelSize > 0)
        sized.setPixelSize(pixelSize);
    // Qt 4's value 128 of the style strategy.
    sized.setStyleStrategy(QFont::PreferAntialias);
    setFont(sized);
    // An elided text is elided again for the new size.
    m_elided = false;
    updateText();
}

void CvnTextBox::setEllipsis(bool on)
{
    m_elided = false;
    m_ellipsis = on;
    updateText();
}

void CvnTextBox::setEditBox(bool on)
{
    m_editBox = on;
    m_elided = false;
    updateText();
}

void CvnTextBox::setIsClickable(bool on)
{
    m_isClickable = on;
    QObject* sounds = CorvanaControls::GetSoundManager();
    if (on && sounds)
        connect(this, SIGNAL(clicked(QString)), sounds, SLOT(onPlayWidgetSound(QString)), Qt::UniqueConnection);
}

void CvnTextBox::setFont(const QFont& font)
{
    QWidget::setFont(CorvanaControls::FontForCurrentLanguage(font));
}

void CvnTextBox::restoreFont()
{
    const QFont current = font();
    const bool sizeDiffers = m_fontPixelSize > 0 && current.pixelSize() != m_fontPixelSize;
    if (!sizeDiffers && IsUnstretched(current))
        return;
    QFont restored(current);
    restored.setFamily(QApplication::font().family());
    if (m_fontPixelSize > 0)
        restored.setPixelSize(m_fontPixelSize);
    restored.setStretch(QFont::Unstretched);
    setFont(restored);
}

QSize CvnTextBox::wrappedTextSize() const
{
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, width(), kWrapLayoutHeight), Qt::TextWordWrap, m_content);
    return QSize(bounds.width(), bounds.height() - 2);
}

void CvnTextBox::fitWrapped()
{
    restoreFont();
    setText(m_content);
    int pixelSize = m_fontPixelSize;
    while (wrappedTextSize().height() > height() && pixelSize > m_minFontPixelSize) {
        QFont smaller = font();
        smaller.setPixelSize(--pixelSize);
        setFont(smaller);
    }
    const int textWidth = wrappedTextSize().width();
    if (textWidth > width() && width() >= 1) {
        QFont narrower = font();
        narrower.setStretch(std::max(width() * 100 / textWidth, m_maxFontStretch));
        setFont(narrower);
    }
}

void CvnTextBox::updateText()
{
    if (m_content.isEmpty()) {
        if (!text().isEmpty())
            clear();
        return;
    }
    if (m_editBox) {
        // The end of a text too long for the box stays in view.
        const Qt::Alignment horizontal =
            fontMetrics().horizontalAdvance(m_content) > width() ? Qt::AlignRight : Qt::AlignLeft;
        const Qt::Alignment wanted = (alignment() & ~Qt::AlignHorizontal_Mask) | horizontal;
        if (wanted != alignment())
            setAlignment(wanted);
        setText(m_content);
        return;
    }
    if (hasScaledContents()) {
        restoreFont();
        QString shortened;
        setFont(fitFontToWidth(font(), m_content, width(), m_minFontPixelSize, m_maxFontStretch, shortened));
        m_elided = !shortened.isEmpty();
        setText(m_elided ? shortened : m_content);
        return;
    }
    if (m_ellipsis && !m_elided) {
        m_elided = true;
        setText(fontMetrics().elidedText(m_content, Qt::ElideRight, width()));
        return;
    }
    if (wordWrap()) {
        fitWrapped();
        return;
    }
    setText(m_content);
}

void CvnTextBox::resizeEvent(QResizeEvent* event)
{
    m_elided = false;
    updateText();
    QLabel::resizeEvent(event);
}

bool CvnTextBox::isInside(const QMouseEvent& event) const
{
    return geometry().contains(mapToParent(event.position().toPoint()));
}

void CvnTextBox::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (m_isClickable && event->button() == Qt::LeftButton) {
        m_pressed = true;
        repaint();
    }
}

void CvnTextBox::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (m_isClickable && isInside(*event) != m_pressed) {
        m_pressed = !m_pressed;
        repaint();
    }
}

void CvnTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_isClickable && event->button() == Qt::LeftButton) {
        m_pressed = false;
        repaint();
        if (isInside(*event)) {
            emit clicked(objectName());
            emit clicked();
        }
    }
    QLabel::mouseReleaseEvent(event);
}

void CvnTextBox::paintEvent(QPaintEvent* event)
{
    if (m_isClickable) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_pressed ? kPressedTop : kIdleTop);
        gradient.setColorAt(1.0, m_pressed ? kPressedBottom : kIdleBottom);
        painter.setBrush(gradient);
        painter.drawRoundedRect(rect(), kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
    }
    QLabel::paintEvent(event);
}
