#include "CvnStatusIndicator.h"

#include <QDebug>
#include <QPainter>
#include <algorithm>

namespace {

const QSize kEmptySize(20, 20);

}  // namespace

CvnStatusIndicator::CvnStatusIndicator(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CvnStatusIndicator::setImages(const QStringList& fileNames)
{
    m_images = fileNames;
    loadPictures();
}

void CvnStatusIndicator::loadPictures()
{
    m_pictures.clear();
    m_pictures.reserve(m_images.size());
    for (const QString& name : std::as_const(m_images)) {
        QPixmap picture(name);
        if (picture.isNull())
            qDebug().noquote() << "Cannot load image for CvnStatusIndicator: " + name;
        else
            m_pictures.append(picture);
    }
    m_maxStatus = int(m_pictures.size());
}

void CvnStatusIndicator::setStatus(int status)
{
    m_status = status < 1 ? 1 : std::min(status, m_maxStatus);
    repaint();
}

bool CvnStatusIndicator::autoChangeStatus(bool up)
{
    const int before = m_status;
    if (up && m_status < m_maxStatus)
        ++m_status;
    else if (!up && m_status > 1)
        --m_status;
    if (m_status == before)
        return false;
    repaint();
    return true;
}

QPixmap CvnStatusIndicator::getImage() const
{
    if (m_status < 1 || m_status > m_pictures.size())
        return QPixmap();
    return m_pictures[m_status - 1];
}

QSize CvnStatusIndicator::sizeHint() const
{
    return m_maxStatus < 1 ? kEmptySize : m_pictures.front().size();
}

void CvnStatusIndicator::paintEvent(QPaintEvent*)
{
    const QPixmap picture = getImage();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(width() / 2 - picture.width() / 2, height() / 2 - picture.height() / 2, picture);
}

void CvnStatusIndicator::showEvent(QShowEvent* event)
{
    if (m_pictures.isEmpty() && !m_images.isEmpty())
        loadPictures();
    QWidget::showEvent(event);
}
