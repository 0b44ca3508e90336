#include "AudioTestScreen.h"

#include "CorvanaControls.h"
#include "ISystemSettings.h"
#include "ShellManager.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

constexpr int kTickMs = 1000;
constexpr int kSteps = 4;
// The volume the test starts at, and by touch the volume added with each step.
constexpr int kVolumeStep = 25;
// The shell's tone levels under keypad navigation: 40, 60, 80, 100.
constexpr int kFirstToneLevel = 40;
constexpr int kToneLevelStep = 20;
// Bar i: left 20 + 55 i, width 35, height 50 + 50 i, all standing on y = 300.
constexpr int kBarLeft = 20;
constexpr int kBarPitch = 55;
constexpr int kBarWidth = 35;
constexpr int kBarGrowth = 50;
constexpr int kBarBase = 300;

ShellManager* Shell() { return ShellManager::singleton_t::Instance(); }

}  // namespace

AudioTestScreen::AudioTestScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true), m_timer(GetUiClock().CreateTimer([this] { OnTimer(); }))
{
    if (ownerFlow != nullptr)
        connect(this, SIGNAL(sigAudioTestBackClicked()), ownerFlow, SLOT(OnAudioTestBackClicked()));
}

AudioTestScreen::~AudioTestScreen() = default;

void AudioTestScreen::Start(ISystemSettings* settings)
{
    m_settings = settings;
    if (!IsLayoutLoaded())
        return;
    m_timer->Start(kTickMs);
    m_step = 0;
    Shell()->SetVolume(kVolumeStep, false);
}

void AudioTestScreen::Stop()
{
    m_timer->Stop();
    RestoreUserVolume();
}

void AudioTestScreen::RestoreUserVolume()
{
    // Without the settings there is no volume of the user's to give back.
    if (m_settings != nullptr)
        Shell()->SetVolume(m_settings->GetVolume(), m_settings->GetMute() != 0);
}

void AudioTestScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnOk"), this, SLOT(OnAudioTestOkClicked()));
    if (CorvanaControls::IsKeypadNavigation())
        SetWidgetVisible(this, QStringLiteral("btnOk"), false);
    Start(m_settings);
}

void AudioTestScreen::OnLayoutUnloading() { Stop(); }

void AudioTestScreen::OnAudioTestOkClicked()
{
    Stop();
    emit sigAudioTestBackClicked();
}

void AudioTestScreen::OnTimer()
{
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    if (m_step < kSteps) {
        if (keypad) {
            Shell()->SendValue(kFirstToneLevel + kToneLevelStep * m_step);
        } else if (QObject* sounds = CorvanaControls::GetSoundManager()) {
            InvokeBySignature(sounds, "1onPlayWidgetSound(QString)", Q_ARG(QString, QString()));
        }
    }
    ++m_step;
    if (!keypad) {
        if (m_step >= kSteps) {
            RestoreUserVolume();
            m_timer->Stop();
        } else {
            Shell()->SetVolume(kVolumeStep * m_step, false);
        }
    } else if (m_step > kSteps) {
        m_timer->Stop();
        m_step = kSteps;
        Stop();
        emit sigAudioTestBackClicked();
        return;
    }
    repaint();
}

void AudioTestScreen::paintEvent(QPaintEvent* event)
{
    TescaBaseScreen::paintEvent(event);
    QPainter painter(this);
    for (int i = 0; i < m_step && i < kSteps; ++i) {
        const int height = kBarGrowth + kBarGrowth * i;
        painter.fillRect(QRect(kBarLeft + kBarPitch * i, kBarBase - height, kBarWidth, height), Qt::white);
    }
}
