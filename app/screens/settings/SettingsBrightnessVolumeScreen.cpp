#include "SettingsBrightnessVolumeScreen.h"

#include "CorvanaControls.h"
#include "CvnHorizontalSlider.h"
#include "CvnIcon.h"
#include "CvnPushCheckBox.h"
#include "CvnScrollArea.h"
#include "ISystemSettings.h"
#include "ProductConfig.h"
#include "ScrollButtonsWidget.h"
#include "SettingsAccessors.h"
#include "ShellManager.h"
#include "UiHelpers.h"

#include <QComboBox>
#include <QPixmap>
#include <QScrollBar>

namespace {

constexpr char kBrightIcon[] = ":/Icons/i_Brightness.mif";
constexpr char kGreyBrightnessIcon[] = ":/Icons/i_brightness_gray.mif";
constexpr char kVolumeIcon[] = ":/Icons/i_Volume.mif";
constexpr char kMuteIcon[] = ":/Icons/i_Mute.mif";
// On every model but kind 0 the shell's least level is 10, which the slider shows as 0.
constexpr int kLeastShownLevel = 20;

SettingsBrightnessVolumeScreen* g_instance = nullptr;

template <typename T>
T* Child(const QWidget* screen, const char* name)
{
    return screen->findChild<T*>(QLatin1String(name));
}

void SetIcon(const QWidget* screen, const char* name, const char* path)
{
    if (auto* icon = Child<CvnIcon>(screen, name)) {
        icon->setImage(QPixmap(QLatin1String(path)));
        icon->update();
    }
}

ShellManager& Shell()
{
    return *ShellManager::singleton_t::Instance();
}

}  // namespace

SettingsBrightnessVolumeScreen::SettingsBrightnessVolumeScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
    g_instance = this;
}

SettingsBrightnessVolumeScreen::~SettingsBrightnessVolumeScreen()
{
    if (g_instance == this)
        g_instance = nullptr;
}

SettingsBrightnessVolumeScreen* SettingsBrightnessVolumeScreen::Instance()
{
    return g_instance;
}

void SettingsBrightnessVolumeScreen::OnLayoutLoaded()
{
    auto* scrollArea = Child<CvnScrollArea>(this, "scrollArea");
    if (scrollArea != nullptr)
        SetupScrollButtons(this, scrollArea);

    GetSettingsRef();
    ISystemSettings* system = GetSystemSettings();
    if (system != nullptr) {
        if (auto* volume = Child<CvnHorizontalSlider>(this, "sliderVolume"))
            volume->setValue(system->GetVolume());
        ShowVolumeIcon(system->GetVolume() == 0 || system->GetMute() != 0);
    }

    QObject* flow = Owner();
    if (flow != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnBrightnessVolumeBackClicked()));
    ConnectWidget(this, QStringLiteral("cbMute"), SIGNAL(clicked()), this, SLOT(OnMuteClicked()));
    ConnectWidget(this, QStringLiteral("comboBacklight"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedBacklightTimer(int)));
    ConnectWidget(this, QStringLiteral("sliderBrightness"), SIGNAL(valuechanged(int)), this,
                  SLOT(OnBrightnessChanged(int)));
    ConnectWidget(this, QStringLiteral("sliderVolume"), SIGNAL(valuechanged(int)), this, SLOT(OnVolumeChanged(int)));
    if (CorvanaControls::IsKeypadNavigation()) {
        // Vibrate and button sounds are touch-only choices.
        SetWidgetVisible(this, QStringLiteral("cbVibrate"), false);
        SetWidgetVisible(this, QStringLiteral("cbButtonSounds"), false);
        if (scrollArea != nullptr)
            scrollArea->verticalScrollBar()->hide();
    } else {
        ConnectWidget(this, QStringLiteral("cbVibrate"), SIGNAL(clicked()), this, SLOT(OnVibrateClicked()));
        ConnectWidget(this, QStringLiteral("cbButtonSounds"), SIGNAL(clicked()), this, SLOT(OnButtonSoundsClicked()));
    }

    Init(system);
    ReleaseSettingsRef();
}

void SettingsBrightnessVolumeScreen::Init(ISystemSettings* systemSettings)
{
    settings = systemSettings;
    if (settings == nullptr)
        return;
    FillComboBox(Child<QComboBox>(this, "comboBacklight"), settings->GetBacklightTimerNames(),
                 settings->GetBacklightTimer());
    if (auto* vibrate = Child<CvnPushCheckBox>(this, "cbVibrate"))
        vibrate->setChecked(settings->GetVibrate() != 0);
    if (auto* sounds = Child<CvnPushCheckBox>(this, "cbButtonSounds"))
        sounds->setChecked(settings->GetButtonSounds() != 0);
    RefreshControls();
}

void SettingsBrightnessVolumeScreen::RefreshControls()
{
    if (settings == nullptr)
        return;
    if (auto* brightness = Child<CvnHorizontalSlider>(this, "sliderBrightness")) {
        const int level = settings->GetBrightness();
        brightness->setValue(ProductConfig::GetModelKind() != 0 && level < kLeastShownLevel ? 0 : level);
    }
    if (auto* volume = Child<CvnHorizontalSlider>(this, "sliderVolume"))
        volume->setValue(settings->GetVolume());
    if (auto* mute = Child<CvnPushCheckBox>(this, "cbMute"))
        mute->setChecked(settings->GetMute() != 0);
}

void SettingsBrightnessVolumeScreen::SetBrightnessSlider(int level)
{
    if (auto* brightness = Child<CvnHorizontalSlider>(this, "sliderBrightness"))
        brightness->setValue(level);
}

void SettingsBrightnessVolumeScreen::ShowVolumeIcon(bool muted)
{
    SetIcon(this, "iconVolume", muted ? kMuteIcon : kVolumeIcon);
}

void SettingsBrightnessVolumeScreen::OnSelectedBacklightTimer(int index)
{
    if (settings == nullptr)
        return;
    settings->SetBacklightTimer(index);
    Shell().SetBacklightTimeout(index);
}

void SettingsBrightnessVolumeScreen::OnVolumeChanged(int volume)
{
    if (settings == nullptr)
        return;
    settings->SetVolume(volume);
    const bool muted = settings->GetMute() != 0;
    ShellManager& shell = Shell();
    // While muted the shell keeps 0 and no tone sounds; the volume waits for the unmute.
    shell.SetVolume(volume, muted);
    if (!muted)
        shell.SendValue(volume);
    ShowVolumeIcon(volume == 0 || muted);
    repaint();
}

void SettingsBrightnessVolumeScreen::OnBrightnessChanged(int level)
{
    if (settings == nullptr)
        return;
    SetBrightnessSlider(level);
    SetIcon(this, "iconBrightness", level == 0 ? kGreyBrightnessIcon : kBrightIcon);
    // The shell manager may limit the level; the slider stays where the user put it.
    settings->SetBrightness(Shell().SetBacklight(level, true));
    repaint();
}

void SettingsBrightnessVolumeScreen::OnMuteClicked()
{
    if (settings == nullptr)
        return;
    const bool muted = settings->GetMute() == 0;
    settings->SetMute(muted ? 1 : 0);
    const int volume = settings->GetVolume();
    ShowVolumeIcon(volume == 0 || muted);
    Shell().SetVolume(volume, muted);
    repaint();
}

void SettingsBrightnessVolumeScreen::OnVibrateClicked()
{
    if (settings == nullptr)
        return;
    // Stored only: the shell link does nothing with the vibrate choice.
    settings->SetVibrate(settings->GetVibrate() == 0 ? 1 : 0);
}

void SettingsBrightnessVolumeScreen::OnButtonSoundsClicked()
{
    if (settings == nullptr)
        return;
    settings->SetButtonSounds(settings->GetButtonSounds() == 0 ? 1 : 0);
}
