#include "CvnAnimationCtrl.h"

#include <QPainter>

CvnAnimationCtrl::CvnAnimationCtrl(QWidget* parent) : QWidget(parent) {}

CvnAnimationCtrl::~CvnAnimationCtrl()
{
    Stop();
}

void CvnAnimationCtrl::setImageList(const QStringList& images)
{
    m_imageList = images;
    if (!m_postponedLoading)
        LoadImagesFromList(images);
}

int CvnAnimationCtrl::framesNum() const
{
    return static_cast<int>(m_postponedLoading ? m_imageList.size() : m_frames.size());
}

void CvnAnimationCtrl::Start()
{
    if (m_state == Running || m_frames.size() < 2)
        return;
    m_state = Running;
    m_currentIndex = 0;
    m_currentFrame = m_frames.at(0);
    repaint();
    MyStartTimer(m_interval);
}

void CvnAnimationCtrl::Stop()
{
    if (m_state == Stopped)
        return;
    MyKillTimer();
    m_state = Stopped;
    // The first frame shows at the next paint.
    m_currentIndex = 0;
    m_currentFrame = m_frames.value(0);
}

void CvnAnimationCtrl::Pause()
{
    if (m_state != Running)
        return;
    m_state = Paused;
    MyKillTimer();
}

void CvnAnimationCtrl::Resume()
{
    if (m_state != Paused)
        return;
    m_state = Running;
    MyStartTimer(m_interval);
}

void CvnAnimationCtrl::setInterval(const int& milliseconds)
{
    if (milliseconds == 0 || milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    if (m_state == Running)
        MyStartTimer(m_interval);
}

void CvnAnimationCtrl::MyStartTimer(int milliseconds)
{
    MyKillTimer();
    m_timerId = startTimer(milliseconds);
}

void CvnAnimationCtrl::MyKillTimer()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

void CvnAnimationCtrl::ResetData()
{
    m_state = Stopped;
    if (m_frames.isEmpty()) {
        m_currentIndex = -1;
        m_currentFrame = QPixmap();
    } else {
        m_currentIndex = 0;
        m_currentFrame = m_frames.at(0);
    }
    m_timerId = 0;
}

void CvnAnimationCtrl::LoadImagesFromList(const QStringList& images)
{
    Stop();
    m_frames.clear();
    for (const QString& name : images) {
        QPixmap frame;
        if (frame.load(name))
            m_frames.append(frame);
    }
    ResetData();
    if (!m_currentFrame.isNull())
        setFixedSize(m_frames.at(0).size());
}

void CvnAnimationCtrl::NextFrame()
{
    const int count = static_cast<int>(m_frames.size());
    if (m_currentIndex + 1 < count) {
        ++m_currentIndex;
        m_currentFrame = m_frames.at(m_currentIndex);
    } else if (m_looped && count > 0) {
        m_currentIndex = 0;
        m_currentFrame = m_frames.at(0);
    } else {
        MyKillTimer();
        m_state = Stopped;
        m_currentIndex = count - 1;
    }
}

void CvnAnimationCtrl::timerEvent(QTimerEvent*)
{
    NextFrame();
    repaint();
}

void CvnAnimationCtrl::paintEvent(QPaintEvent*)
{
    if (m_currentIndex == -1)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_currentFrame);
}

void CvnAnimationCtrl::showEvent(QShowEvent* event)
{
    if (m_postponedLoading) {
        m_postponedLoading = false;
        LoadImagesFromList(m_imageList);
    }
    QWidget::showEvent(event);
}
