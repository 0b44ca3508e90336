#include "CompassCalibrateScreen.h"

#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"

#include <QPixmap>
#include <QTimer>

namespace {

constexpr int kPollMs = 1000;
constexpr const char* kCompassPicture = ":/Icons/i_Compass_red.mif";

}  // namespace

CompassCalibrateScreen::CompassCalibrateScreen(QWidget* parent, QObject* ownerFlow)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

CompassCalibrateScreen::~CompassCalibrateScreen() = default;

void CompassCalibrateScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SLOT(OnCalibrateCompassBreak()));
    SetAnimation(false);
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("icon_4")))
        icon->setImage(QPixmap(QLatin1String(kCompassPicture)));
    SetAnimation(true);
    DropTimer();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CompassCalibrateScreen::OnCompassCalibrationTimer);
    m_timer->start(kPollMs);
}

void CompassCalibrateScreen::OnLayoutUnloading()
{
    DropTimer();
}

void CompassCalibrateScreen::DropTimer()
{
    if (m_timer == nullptr)
        return;
    m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
}

void CompassCalibrateScreen::OnCalibrateCompassBreak()
{
    DropTimer();
    emit back();
}

void CompassCalibrateScreen::OnCompassCalibrationTimer()
{
    // No compass sensor reports a calibration state on this device: nothing to follow yet.
}

bool CompassCalibrateScreen::SetAnimation(bool on)
{
    auto* animation = findChild<CvnAnimationCtrl*>(QStringLiteral("AnimationCtrl"));
    if (animation == nullptr)
        return false;
    if (on) {
        animation->Start();
        animation->show();
    } else {
        animation->hide();
        animation->Stop();
    }
    return true;
}
