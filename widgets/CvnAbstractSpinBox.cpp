#include "CvnAbstractSpinBox.h"

#include <QPalette>

#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"

CvnAbstractSpinBox::CvnAbstractSpinBox(QWidget* parent)
    : QWidget(parent),
      m_upArrow(new CvnPushButton(this)),
      m_downArrow(new CvnPushButton(this)),
      m_background(new CvnIcon(this)),
      m_valueText(nullptr),
      m_highlight(new QWidget(m_background))
{
    m_highlight->resize(0, 0);
    m_highlight->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, m_highlightColor);
    m_highlight->setPalette(palette);
    m_highlight->setBackgroundRole(QPalette::Window);
    m_valueText = new CvnTextBox(m_background);
    connect(m_upArrow, qOverload<bool>(&QAbstractButton::clicked), this, &CvnAbstractSpinBox::onArrowUp);
    connect(m_downArrow, qOverload<bool>(&QAbstractButton::clicked), this, &CvnAbstractSpinBox::onArrowDown);
    m_valueText->setAlignment(Qt::AlignCenter);
    m_valueText->setContent(QString());
    m_valueText->setFontPixelSize(kDefaultFontPixelSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The arrows and the background (with the text and highlight) are children.
CvnAbstractSpinBox::~CvnAbstractSpinBox() = default;

const QPixmap& CvnAbstractSpinBox::upArrowNormal() const
{
    return m_upArrow->normal();
}

void CvnAbstractSpinBox::setUpArrowNormal(const QPixmap& image)
{
    m_upArrow->setNormal(image);
    m_upArrow->resizeToImage();
    m_laidOut = false;
    layoutSpinBox();
}

const QPixmap& CvnAbstractSpinBox::upArrowPressed() const
{
    return m_upArrow->pressed();
}

void CvnAbstractSpinBox::setUpArrowPressed(const QPixmap& image)
{
    m_upArrow->setPressed(image);
}

const QPixmap& CvnAbstractSpinBox::downArrowNormal() const
{
    return m_downArrow->normal();
}

void CvnAbstractSpinBox::setDownArrowNormal(const QPixmap& image)
{
    m_downArrow->setNormal(image);
    m_downArrow->resizeToImage();
    m_laidOut = false;
    layoutSpinBox();
}

const QPixmap& CvnAbstractSpinBox::downArrowPressed() const
{
    return m_downArrow->pressed();
}

void CvnAbstractSpinBox::setDownArrowPressed(const QPixmap& image)
{
    m_downArrow->setPressed(image);
}

const QPixmap& CvnAbstractSpinBox::background() const
{
    return m_background->image();
}

void CvnAbstractSpinBox::setBackground(const QPixmap& image)
{
    m_background->setImage(image);
    m_background->resizeToImage();
    m_laidOut = false;
    layoutSpinBox();
}

void CvnAbstractSpinBox::setInitValue(int value)
{
    m_initValue = value;
    showValue();
}

void CvnAbstractSpinBox::showValue()
{
    m_valueText->setContent(valueToBePrinted());
}

void CvnAbstractSpinBox::setBounds(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

int CvnAbstractSpinBox::fontSize() const
{
    return m_valueText ? m_valueText->fontPixelSize() : -1;
}

void CvnAbstractSpinBox::setFontSize(int pixelSize)
{
    m_valueText->setFontPixelSize(pixelSize);
}

void CvnAbstractSpinBox::setHighlightPosition(const QPoint& position)
{
    m_highlightPosition = position;
    m_highlight->move(position);
    update();
}

void CvnAbstractSpinBox::setHighlightSize(const QSize& size)
{
    m_highlightSize = size;
    m_highlight->resize(size);
    update();
}

void CvnAbstractSpinBox::setHighlightColor(const QColor& color)
{
    m_highlightColor = color;
    QPalette palette;
    palette.setColor(QPalette::Window, color);
    m_highlight->setPalette(palette);
    update();
}

void CvnAbstractSpinBox::setContentMargin(int margin)
{
    m_laidOut = false;
    m_contentMargin = margin;
    update();
}

void CvnAbstractSpinBox::OnUpArrow()
{
    m_upArrow->click();
}

void CvnAbstractSpinBox::OnDownArrow()
{
    m_downArrow->click();
}

QSize CvnAbstractSpinBox::sizeHint() const
{
    return size();
}

void CvnAbstractSpinBox::onArrowUp()
{
    step(true);
}

void CvnAbstractSpinBox::onArrowDown()
{
    step(false);
}

void CvnAbstractSpinBox::step(bool up)
{
    setFocus();
    if (m_locked)
        return;
    if (up) {
        if (m_initValue < m_maximum)
            ++m_initValue;
        else if (m_cyclic)
            m_initValue = m_minimum;
    } else {
        if (m_initValue > m_minimum)
            --m_initValue;
        else if (m_cyclic)
            m_initValue = m_maximum;
    }
    showValue();
    if (m_blocking)
        m_locked = true;
    emit valueChanging(m_initValue);
}

void CvnAbstractSpinBox::paintEvent(QPaintEvent*)
{
    layoutSpinBox();
    if (hasFocus()) {
        m_highlight->show();
        m_highlight->raise();
    } else {
        m_highlight->hide();
        m_highlight->lower();
    }
}

void CvnAbstractSpinBox::layoutSpinBox()
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    m_valueText->resize(m_background->size());
}
