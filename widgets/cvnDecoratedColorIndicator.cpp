#include "cvnDecoratedColorIndicator.h"

#include <QPainter>

void cvnDecoratedColorIndicator::setBkgAlphaImage(const QPixmap& picture)
{
    m_alpha = picture;
    if (!picture.isNull()) {
        setMinimumSize(picture.size());
        setMaximumSize(picture.size());
    }
}

void cvnDecoratedColorIndicator::setDecorateImage(const QPixmap& picture)
{
    m_decoration = picture;
    update();
}

void cvnDecoratedColorIndicator::setColor(uint rgb)
{
    cvnColorIndicatorCtrl::setColor(rgb);
    GenerateImage();
    update();
}

void cvnDecoratedColorIndicator::GenerateImage()
{
    if (m_generated.isNull())
        return;
    m_generated.fill(Qt::transparent);
    QPainter painter(&m_generated);
    DrawColor(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawPixmap(0, 0, m_alpha);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(width() / 2 - m_decoration.width() / 2, height() / 2 - m_decoration.height() / 2, m_decoration);
}

void cvnDecoratedColorIndicator::resizeEvent(QResizeEvent*)
{
    if (size() != m_generated.size()) {
        m_generated = QPixmap(size());
        GenerateImage();
        update();
    }
}

void cvnDecoratedColorIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_generated.isNull())
        DrawColor(&painter);
    else
        painter.drawPixmap(0, 0, m_generated);
}
