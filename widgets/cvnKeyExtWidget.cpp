#include "cvnKeyExtWidget.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>

#include "CorvanaControls.h"
#include "CvnFlowLayout.h"
#include "cvnKeyButton.h"

namespace {

QBrush DefaultBackground()
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(255, 255, 255, 128));
    gradient.setColorAt(0.5, QColor(255, 255, 255, 200));
    gradient.setColorAt(1, QColor(255, 255, 255, 128));
    return QBrush(gradient);
}

}  // namespace

cvnKeyExtWidget::cvnKeyExtWidget(QWidget* parent)
    : QWidget(parent), m_layout(new CvnFlowLayout(-1, -1, -1)), m_background(DefaultBackground())
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_layout->setContentsMargins(m_roundRadius, m_roundRadius, m_roundRadius, m_roundRadius);
    m_layout->setSpacing(m_spacing);
    setLayout(m_layout);
}

void cvnKeyExtWidget::setRoundRadius(int radius)
{
    m_roundRadius = radius;
    if (m_layout)
        m_layout->setContentsMargins(radius, radius, radius, radius);
}

void cvnKeyExtWidget::setSpacing(int spacing)
{
    m_spacing = spacing;
    if (m_layout)
        m_layout->setSpacing(spacing);
}

void cvnKeyExtWidget::setExtChars(const QString& chars)
{
    clearButtons();
    for (const QChar c : chars)
        addChar(QString(c));
}

void cvnKeyExtWidget::addChar(const QString& c)
{
    auto* key = new cvnKeyButton(this);
    key->setKeyStringLower(c);
    QFont keyFont = font();
    keyFont.setPointSize(kKeyPointSize);
    key->setFont(keyFont);
    connect(key, qOverload<const QString&>(&cvnKeyButton::clicked), this, &cvnKeyExtWidget::clicked);
    if (CorvanaControls::IsKeypadNavigation()) {
        key->setRoundRadius(0);
        key->setGeometry(kKeypadKeyStep * static_cast<int>(m_buttons.size()) + kKeypadKeyLeft, kKeypadKeyTop,
                         kKeypadKeyWidth, kKeypadKeyHeight);
    } else if (m_layout) {
        m_layout->addWidget(key);
    }
    m_buttons.append(key);
}

void cvnKeyExtWidget::clearButtons()
{
    for (const QPointer<cvnKeyButton>& key : std::as_const(m_buttons)) {
        if (key)
            disconnect(key, qOverload<const QString&>(&cvnKeyButton::clicked), this, &cvnKeyExtWidget::clicked);
    }
    // The key widgets stay children of the pop-up; only their layout places go.
    if (m_layout) {
        while (QLayoutItem* item = m_layout->takeAt(0))
            delete item;
    }
    m_buttons.clear();
}

QList<cvnKeyButton*> cvnKeyExtWidget::keys() const
{
    QList<cvnKeyButton*> alive;
    for (const QPointer<cvnKeyButton>& key : m_buttons) {
        if (key)
            alive.append(key);
    }
    return alive;
}

int cvnKeyExtWidget::focusedIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i) && m_buttons.at(i)->isHasFocus())
            return i;
    }
    return -1;
}

void cvnKeyExtWidget::processKey(int key)
{
    const int count = static_cast<int>(m_buttons.size());
    switch (key) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return: {
        const int focused = focusedIndex();
        if (focused >= 0)
            m_buttons.at(focused)->click();
        if (count > 0 && m_buttons.first())
            m_buttons.first()->setHasFocus(true);
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (count == 0)
            break;
        const int focused = focusedIndex();
        int next = 0;
        if (focused >= 0) {
            m_buttons.at(focused)->setHasFocus(false);
            next = key == Qt::Key_Left ? (focused + count - 1) % count : (focused + 1) % count;
        }
        if (m_buttons.at(next))
            m_buttons.at(next)->setHasFocus(true);
        break;
    }
    default:
        return;
    }
    update();
}

QSize cvnKeyExtWidget::sizeHint() const
{
    return m_layout ? m_layout->sizeHint() : QWidget::sizeHint();
}

void cvnKeyExtWidget::mouseReleaseEvent(QMouseEvent*)
{
    close();
}

void cvnKeyExtWidget::closeEvent(QCloseEvent* event)
{
    emit closing();
    QWidget::closeEvent(event);
}

void cvnKeyExtWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_normalXBmp.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(rect(), m_roundRadius, m_roundRadius);
    } else {
        painter.drawPixmap(rect(), m_normalXBmp);
    }
    painter.end();
    QWidget::paintEvent(event);
}
