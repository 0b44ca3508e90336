#include "cvnKeyButton.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "CorvanaControls.h"

namespace {

QBrush Gradient(const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return QBrush(gradient);
}

}  // namespace

cvnKeyButton::cvnKeyButton(QWidget* parent)
    : QAbstractButton(parent),
      m_longPress(new QTimer(this)),
      m_normalBkgd(Gradient(CorvanaControls::IsKeypadNavigation() ? QColor(255, 237, 138, 100)
                                                                   : QColor(128, 128, 128, 100),
                            QColor(255, 255, 255, 100))),
      m_pressedBkgd(Gradient(QColor(236, 132, 38, 200), QColor(255, 255, 128, 200)))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_longPress->setSingleShot(true);
    connect(this, qOverload<bool>(&QAbstractButton::clicked), this, &cvnKeyButton::keyClicked);
    connect(m_longPress, &QTimer::timeout, this, &cvnKeyButton::theOtherCtrlKey);
    connect(m_longPress, &QTimer::timeout, this, &cvnKeyButton::popupExtChars);
    if (QObject* manager = CorvanaControls::GetSoundManager())
        connect(this, SIGNAL(playSound(QString)), manager, SLOT(onPlayWidgetSound(QString)));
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

QString cvnKeyButton::typedText() const
{
    const QString current = currentString();
    if (current.isEmpty() || m_charIndex >= current.size())
        return {};
    return m_hasExtChar ? current.mid(m_charIndex, 1) : current;
}

void cvnKeyButton::setShiftState(bool on)
{
    m_shiftState = on;
    const QString text = typedText();
    if (!text.isEmpty())
        setText(text);
    update();
}

void cvnKeyButton::setHasFocus(bool on)
{
    m_hasFocus = on;
    update();
}

QString cvnKeyButton::getExtChars() const
{
    return m_buttonType == Regular && m_hasExtChar ? currentString() : QString();
}

void cvnKeyButton::mousePressEvent(QMouseEvent* event)
{
    // A long press whose release missed the key never reached keyClicked: it must not
    // swallow the next press.
    m_longPressConsumed = false;
    m_longPress->start(kLongPressMilliseconds);
    QAbstractButton::mousePressEvent(event);
}

void cvnKeyButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPress->stop();
    QAbstractButton::mouseReleaseEvent(event);
}

void cvnKeyButton::theOtherCtrlKey()
{
    if (m_buttonType != Control || m_secondKeyCode == Qt::Key_unknown)
        return;
    m_longPressConsumed = true;
    emit clicked(static_cast<int>(m_secondKeyCode));
}

void cvnKeyButton::popupExtChars()
{
    if (m_buttonType == Regular && m_hasExtChar && !currentString().isEmpty()) {
        // The finger that asked for the variants lifts next: that must not type the main
        // character too (and close the pop-up it just opened).
        m_longPressConsumed = true;
        emit extendedChars(currentString());
    }
}

void cvnKeyButton::keyClicked()
{
    emit playSound(objectName());
    switch (m_buttonType) {
    case Control:
        if (m_longPressConsumed)
            m_longPressConsumed = false;
        else
            emit clicked(static_cast<int>(m_keyCode));
        break;
    case Paging:
        if (!m_keys.isEmpty())
            emit clicked(m_keys);
        break;
    case Regular: {
        const QString text = typedText();
        if (m_longPressConsumed)
            m_longPressConsumed = false;
        else if (!text.isEmpty())
            emit clicked(text);
        break;
    }
    }
    if (!m_desiredFocus.isEmpty())
        emit setFocusByName(m_desiredFocus);
}

QSize cvnKeyButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(3 * metrics.horizontalAdvance(QLatin1Char('X')), 2 * metrics.height())
        .expandedTo(m_normalBmp.size())
        .expandedTo(m_focusedBmp.size())
        .expandedTo(m_pressedBmp.size());
}

void cvnKeyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    const auto bitmapOr = [&](const QPixmap& bmp, const QBrush& brush) {
        if (!bmp.isNull()) {
            painter.drawPixmap(area, bmp);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawRoundedRect(area, m_roundRadius, m_roundRadius, Qt::AbsoluteSize);
    };
    const bool shiftLook = !CorvanaControls::IsKeypadNavigation() && m_buttonType == Control &&
                           m_keyCode == Qt::Key_Shift && m_shiftState && !m_toggledBmp.isNull();
    if (isDown())
        bitmapOr(m_pressedBmp, m_pressedBkgd);
    else if (shiftLook)
        painter.drawPixmap(area, m_toggledBmp);
    else if (hasFocus() || m_hasFocus)
        bitmapOr(m_focusedBmp, m_pressedBkgd);
    else
        bitmapOr(m_normalBmp, m_normalBkgd);

    if (!icon().isNull())
        painter.drawPixmap(area, icon().pixmap(size(), isEnabled() ? QIcon::Normal : QIcon::Disabled, QIcon::Off));

    if (!text().isEmpty()) {
        const QRect textArea = isDown() ? area.translated(m_clickedOffset) : area;
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(textArea, Qt::AlignCenter, text());
    }
}

void cvnKeyButton::showEvent(QShowEvent* event)
{
    setShiftState(m_shiftState);
    QAbstractButton::showEvent(event);
}
