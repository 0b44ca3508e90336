#include "VideoTestScreen.h"

#include "UiClock.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Left to right, from white down in steps of 35.
constexpr int kGreyLevels[VideoTestScreen::kBarCount] = {255, 220, 185, 150, 115, 80, 45};
constexpr Qt::GlobalColor kColours[VideoTestScreen::kBarCount] = {
    Qt::black, Qt::yellow, Qt::magenta, Qt::cyan, Qt::red, Qt::green, Qt::blue,
};

}  // namespace

VideoTestScreen::VideoTestScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true), m_timer(GetUiClock().CreateTimer([this] { OnTimer(); }))
{
    if (ownerFlow != nullptr)
        connect(this, SIGNAL(sigVideoTestBackClicked()), ownerFlow, SLOT(OnVideoTestBackClicked()));
}

VideoTestScreen::~VideoTestScreen() = default;

void VideoTestScreen::StartTest()
{
    if (!IsLayoutLoaded())
        return;
    m_timer->Start(kPeriodMs);
    m_phase = 0;
    update();
}

void VideoTestScreen::OnLayoutLoaded() { StartTest(); }

void VideoTestScreen::OnLayoutUnloading() { m_timer->Stop(); }

void VideoTestScreen::OnTimer()
{
    const int phase = m_phase++;
    if (phase == 1) {
        m_timer->Stop();
        emit sigVideoTestBackClicked();
        return;
    }
    repaint();
}

void VideoTestScreen::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_timer->Stop();
    emit sigVideoTestBackClicked();
}

void VideoTestScreen::paintEvent(QPaintEvent*)
{
    // The columns right of the seventh bar, when the width is not a multiple of seven, stay
    // unpainted.
    const int w = width();
    const int h = height();
    const int barWidth = w / kBarCount;
    QPainter painter(this);
    for (int i = 0; i < kBarCount; ++i) {
        const QColor colour = m_phase == 0 ? QColor(kGreyLevels[i], kGreyLevels[i], kGreyLevels[i])
                                           : QColor(kColours[i]);
        painter.setBrush(QBrush(colour, Qt::SolidPattern));
        painter.drawRect(QRect(w * i / kBarCount, 0, barWidth, h));
    }
}
