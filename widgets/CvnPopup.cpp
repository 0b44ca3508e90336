#include "CvnPopup.h"

#include <QPainter>
#include <algorithm>

CvnPopup::CvnPopup(QWidget* parent) : QWidget(parent) {}

void CvnPopup::takeWidth(const QPixmap& picture)
{
    if (m_popupWidth == 0)
        m_popupWidth = picture.width();
}

void CvnPopup::setImageTop(const QPixmap& picture)
{
    m_imageTop = picture;
    takeWidth(picture);
}

void CvnPopup::setImageFill(const QPixmap& picture)
{
    m_imageFill = picture;
    takeWidth(picture);
}

void CvnPopup::setImageBottom(const QPixmap& picture)
{
    m_imageBottom = picture;
    takeWidth(picture);
}

void CvnPopup::setClientAreaHeight(int height)
{
    m_clientAreaHeight = std::min(height, clientMaxHeight());
}

int CvnPopup::clientMaxHeight() const
{
    int height = geometry().height() - 2 * m_verticalMargins;
    if (!m_imageTop.isNull())
        height -= m_imageTop.height();
    if (!m_imageBottom.isNull())
        height += m_footerShift - m_imageBottom.height();
    return height;
}

QRect CvnPopup::panelRect() const
{
    int height = m_clientAreaHeight + 2 * m_verticalMargins;
    if (!m_imageTop.isNull())
        height += m_imageTop.height();
    if (!m_imageBottom.isNull())
        height += m_imageBottom.height() - m_footerShift;
    const QRect area = geometry();
    return QRect(area.left() + (area.width() - m_popupWidth) / 2, area.top() + (area.height() - height) / 2,
                 m_popupWidth, height);
}

QRect CvnPopup::clientRect() const
{
    QRect client = panelRect();
    if (!m_imageTop.isNull())
        client.setTop(client.top() + m_imageTop.height() + m_verticalMargins);
    if (!m_imageBottom.isNull())
        client.setBottom(client.bottom() + m_footerShift - m_imageBottom.height());
    client.setBottom(client.bottom() - m_verticalMargins);
    return client;
}

void CvnPopup::UseScreenshotBkgd(QWidget* source)
{
    m_useScreenshot = true;
    m_screenshotSource = source;
    prepareScreenshot();
}

void CvnPopup::prepareScreenshot()
{
    if (!m_screenshot.isNull() || !m_screenshotSource)
        return;
    const QRect own = rect();
    m_screenshot = m_screenshotSource->window()->grab(QRect(m_screenshotSource->pos(), own.size()));
    if (!m_imageBkgndBrush.isNull()) {
        QPainter painter(&m_screenshot);
        painter.fillRect(own, QBrush(m_imageBkgndBrush));
    }
}

void CvnPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    if (!m_screenshot.isNull())
        painter.drawPixmap(0, 0, m_screenshot);
    else if (!m_imageBkgndBrush.isNull())
        painter.fillRect(geometry(), QBrush(m_imageBkgndBrush));

    m_popupRect = panelRect();
    QPoint at = m_popupRect.topLeft();
    if (!m_imageTop.isNull()) {
        painter.drawPixmap(at, m_imageTop);
        at.ry() += m_imageTop.height();
    }
    if (!m_imageFill.isNull()) {
        QRect fill = m_popupRect;
        fill.setTop(at.y());
        if (!m_imageBottom.isNull())
            fill.setBottom(fill.top() + 2 * m_verticalMargins + m_clientAreaHeight - m_footerShift);
        painter.setBrushOrigin(fill.topLeft());
        painter.fillRect(fill, QBrush(m_imageFill));
        at = QPoint(fill.left(), fill.bottom() + 1);
    }
    if (!m_imageBottom.isNull())
        painter.drawPixmap(at, m_imageBottom);
}
