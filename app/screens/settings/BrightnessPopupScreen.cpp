#include "BrightnessPopupScreen.h"

#include "CorvanaControls.h"
#include "CvnHorizontalSlider.h"
#include "CvnIcon.h"
#include "ExecMessageBoxFlow.h"
#include "IAlarmClockSettings.h"
#include "ISystemSettings.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "SettingsBrightnessVolumeScreen.h"
#include "ShellManager.h"
#include "TescaBaseScreen.h"
#include "TescaMainFrame.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>

namespace {

constexpr char kBrightIcon[] = ":/Icons/i_Brightness.mif";
constexpr char kGreyBrightnessIcon[] = ":/Icons/i_brightness_gray.mif";
constexpr char kVolumeIcon[] = ":/Icons/i_Volume.mif";
constexpr char kMuteIcon[] = ":/Icons/i_Mute.mif";
constexpr char kPowerOffIcon[] = ":Icons/i_off.mif";
constexpr char kSuspendIcon[] = ":Icons/i_ActiveSuspend.mif";
constexpr char kSleepIcon[] = ":Icons/i_sleep.mif";
constexpr int kNoTimeout = -1;
constexpr int kSuspendNoticeMs = 1000;
constexpr int kSuspendingPopupMs = 4000;
constexpr unsigned kOkButton = 1;
constexpr int kMessageTimeoutMs = 600000;
// The slider shows a stored level below this as 0 on models other than kind 0.
constexpr int kLeastShownLevel = 20;
// No power-event sink is registered on this system, so the active-suspend manager never
// refuses.
constexpr bool kActiveSuspendAllowed = true;

BrightnessPopupLiteScreen* g_liteInstance = nullptr;
BrightnessPopupScreen* g_instance = nullptr;

template <typename T>
T* Child(const QWidget* popup, const char* name)
{
    return popup->findChild<T*>(QLatin1String(name));
}

void Connect(QWidget* popup, const char* name, const char* signal, const char* slot)
{
    if (QWidget* child = Child<QWidget>(popup, name))
        QObject::connect(child, signal, popup, slot);
}

void SetIcon(const QWidget* popup, const char* name, const char* path)
{
    if (auto* icon = Child<CvnIcon>(popup, name)) {
        icon->setImage(QPixmap(QLatin1String(path)));
        icon->update();
    }
}

void ShowBrightnessIcon(const QWidget* popup, int level)
{
    SetIcon(popup, "iconBrightness", level > 0 ? kBrightIcon : kGreyBrightnessIcon);
}

void SetSlider(const QWidget* popup, const char* name, int value)
{
    if (auto* slider = Child<CvnHorizontalSlider>(popup, name))
        slider->setValue(value);
}

void HideVolume(QWidget* popup)
{
    for (const char* name : {"iconVolume", "lblVolume", "sliderVolume"})
        TescaBaseScreen::SetWidgetVisible(popup, QLatin1String(name), false);
}

ShellManager& Shell()
{
    return *ShellManager::singleton_t::Instance();
}

// The pop-up owns the hardware keys: no press reaches any widget while it lives.
bool SwallowsKeyPress(const QEvent* event)
{
    return event->type() == QEvent::KeyPress;
}

// Left and Right work the brightness first.
void FocusBrightnessOnSideKey(QWidget* popup, const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)
        return;
    auto* slider = Child<CvnHorizontalSlider>(popup, "sliderBrightness");
    if (slider != nullptr && !slider->hasFocus())
        slider->setFocus();
}

// The notice stays until the device is off.
void PowerOff(const QString& text)
{
    new TescaInfoPopup(TescaMainFrame::Instance(), text, QLatin1String(kPowerOffIcon), nullptr, 0, kNoTimeout);
    Shell().PowerOff();
}

}  // namespace

// ---- The lite pop-up ------------------------------------------------------------------

BrightnessPopupLiteScreen::BrightnessPopupLiteScreen(QWidget* parent) : CvnPopupHandler(parent)
{
    SetLayoutName(QStringLiteral("BrightnessPopupScreen"));
    g_liteInstance = this;
}

BrightnessPopupLiteScreen::~BrightnessPopupLiteScreen()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    if (g_liteInstance == this)
        g_liteInstance = nullptr;
}

BrightnessPopupLiteScreen* BrightnessPopupLiteScreen::Instance()
{
    return g_liteInstance;
}

void BrightnessPopupLiteScreen::OnLayoutLoaded()
{
    Connect(this, "btnClose", SIGNAL(clicked()), SLOT(close()));
    Connect(this, "sliderBrightness", SIGNAL(valuechanged(int)), SLOT(OnBrightnessChanged(int)));
    // Before the settings exist there is no volume to change.
    HideVolume(this);
    Connect(this, "btnPowerOff", SIGNAL(clicked()), SLOT(OnPowerOffClicked()));
    SetLevel(level);
    QCoreApplication::instance()->installEventFilter(this);
}

void BrightnessPopupLiteScreen::SetLevel(int value)
{
    level = value;
    if (!IsLayoutLoaded())
        return;
    for (const char* name : {"btnConnectToPC", "btnSuspend", "btnSleep"})
        TescaBaseScreen::SetWidgetVisible(this, QLatin1String(name), false);
    SetSlider(this, "sliderBrightness", level);
}

void BrightnessPopupLiteScreen::OnBrightnessChanged(int value)
{
    Shell().SetBacklightLevel(value);
    ShowBrightnessIcon(this, value);
    repaint();
}

void BrightnessPopupLiteScreen::OnPowerOffClicked()
{
    PowerOff(tr("Powering off..."));
    close();
}

bool BrightnessPopupLiteScreen::eventFilter(QObject* watched, QEvent* event)
{
    return SwallowsKeyPress(event) || CvnPopupHandler::eventFilter(watched, event);
}

void BrightnessPopupLiteScreen::keyReleaseEvent(QKeyEvent* event)
{
    FocusBrightnessOnSideKey(this, event);
    CvnPopupHandler::keyReleaseEvent(event);
}

void BrightnessPopupLiteScreen::focusInEvent(QFocusEvent* event)
{
    CvnPopupHandler::focusInEvent(event);
    if (QWidget* first = FindNextFocus(nullptr, Qt::Key_Down))
        first->setFocus();
}

void BrightnessPopupLiteScreen::closeEvent(QCloseEvent* event)
{
    if (g_liteInstance == this)
        g_liteInstance = nullptr;
    CvnPopupHandler::closeEvent(event);
}

// ---- The full pop-up ------------------------------------------------------------------

BrightnessPopupScreen::BrightnessPopupScreen(QWidget* parent) : CvnPopupHandler(parent)
{
    g_instance = this;
    // A screen that takes the focus while this pop-up is up gives it back to the pop-up.
    SetShownBrightnessPopup(this);
}

BrightnessPopupScreen::~BrightnessPopupScreen()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    if (g_instance == this)
        g_instance = nullptr;
    if (ShownBrightnessPopup() == this)
        SetShownBrightnessPopup(nullptr);
}

BrightnessPopupScreen* BrightnessPopupScreen::Instance()
{
    return g_instance;
}

void BrightnessPopupScreen::OnLayoutLoaded()
{
    Connect(this, "btnClose", SIGNAL(clicked()), SLOT(close()));
    Connect(this, "sliderBrightness", SIGNAL(valuechanged(int)), SLOT(OnBrightnessChanged(int)));
    if (CorvanaControls::IsKeypadNavigation())
        HideVolume(this);
    else
        Connect(this, "sliderVolume", SIGNAL(valuechanged(int)), SLOT(OnVolumeChanged(int)));
    Connect(this, "btnConnectToPC", SIGNAL(clicked()), SLOT(OnConnectToPcClicked()));
    Connect(this, "btnSuspend", SIGNAL(clicked()), SLOT(OnSuspendClicked()));
    Connect(this, "btnPowerOff", SIGNAL(clicked()), SLOT(OnPowerOffClicked()));
    Connect(this, "btnSleep", SIGNAL(clicked()), SLOT(OnSleepClicked()));

    ShellManager& shell = Shell();
    batteryLevel = shell.BatteryPercent();
    usbConnected = shell.IsUsbConnected();
    connect(&shell, &ShellManager::SigPowerChange, this, &BrightnessPopupScreen::OnPowerChange, Qt::UniqueConnection);
    connect(&shell, &ShellManager::SigUSBConnected, this, &BrightnessPopupScreen::OnUSBConnected, Qt::UniqueConnection);
    connect(&shell, &ShellManager::SigBatteryDoorClosed, this, &BrightnessPopupScreen::OnBatteryDoorClosed,
            Qt::UniqueConnection);
    if (systemSettings != nullptr && alarmSettings != nullptr)
        Init(systemSettings, alarmSettings);
    else
        UpdateButtons();
    QCoreApplication::instance()->installEventFilter(this);
}

void BrightnessPopupScreen::Init(ISystemSettings* system, IAlarmClockSettings* alarms)
{
    initializing = true;
    systemSettings = system;
    alarmSettings = alarms;
    if (!IsLayoutLoaded())
        return;
    if (systemSettings != nullptr) {
        const int level = systemSettings->GetBrightness();
        SetSlider(this, "sliderBrightness",
                  ProductConfig::GetModelKind() != 0 && level < kLeastShownLevel ? 0 : level);
        SetSlider(this, "sliderVolume", systemSettings->GetVolume());
    }
    alarmEnabled = false;
    if (alarmSettings != nullptr) {
        const int count = alarmSettings->GetAlarmCount();
        for (int i = 0; i < count && !alarmEnabled; ++i) {
            const AlarmClockItem* alarm = alarmSettings->GetAlarm(i);
            alarmEnabled = alarm != nullptr && alarm->GetEnabled();
        }
    }
    UpdateButtons();
    if (!CorvanaControls::IsKeypadNavigation() && systemSettings != nullptr)
        SetIcon(this, "iconVolume",
                systemSettings->GetVolume() == 0 || systemSettings->GetMute() != 0 ? kMuteIcon : kVolumeIcon);
    initializing = false;
}

bool BrightnessPopupScreen::BatteryAllowsSuspend() const
{
    return batteryLevel >= kLeastSuspendBattery && batteryLevel < kNoBatteryReading;
}

void BrightnessPopupScreen::UpdateButtons()
{
    TescaBaseScreen::SetWidgetVisible(this, QStringLiteral("btnConnectToPC"), usbConnected);
    TescaBaseScreen::SetWidgetVisible(this, QStringLiteral("btnSleep"), alarmEnabled);
    TescaBaseScreen::SetWidgetVisible(this, QStringLiteral("btnSuspend"),
                                      !usbConnected && kActiveSuspendAllowed && BatteryAllowsSuspend());
}

void BrightnessPopupScreen::OnPowerChange(int, unsigned char, unsigned char percent)
{
    batteryLevel = percent;
    UpdateButtons();
}

void BrightnessPopupScreen::OnUSBConnected(bool connected)
{
    usbConnected = connected;
    UpdateButtons();
}

void BrightnessPopupScreen::OnBatteryDoorClosed(bool)
{
    UpdateButtons();
}

void BrightnessPopupScreen::OnBrightnessChanged(int value)
{
    ShowBrightnessIcon(this, value);
    const int applied = Shell().SetBacklight(value, true);
    if (systemSettings != nullptr)
        systemSettings->SetBrightness(applied);
    repaint();
}

void BrightnessPopupScreen::OnVolumeChanged(int value)
{
    if (systemSettings == nullptr)
        return;
    systemSettings->SetVolume(value);
    bool muted = systemSettings->GetMute() != 0;
    // The user's move unmutes; filling the slider does not.
    if (!initializing && muted) {
        systemSettings->SetMute(0);
        muted = false;
    }
    SetIcon(this, "iconVolume", value == 0 || muted ? kMuteIcon : kVolumeIcon);
    Shell().SetVolume(value, muted);
}

void BrightnessPopupScreen::OnConnectToPcClicked()
{
    Shell().SetUsbMode(0);  // mass storage
    close();
}

void BrightnessPopupScreen::OnSuspendClicked()
{
    if (BatteryAllowsSuspend() && Shell().IsBatteryDoorClosed()) {
        if (CorvanaControls::IsKeypadNavigation()) {
            // The suspend starts once the notice has gone.
            auto* notice = new TescaInfoPopup(TescaMainFrame::Instance(), tr("Suspending..."),
                                              QLatin1String(kSuspendIcon), nullptr, 0, kSuspendNoticeMs);
            connect(notice, &QObject::destroyed, &Shell(), &ShellManager::OnActiveSuspend);
        } else {
            new SuspendingPopup(tr("Suspending..."), QLatin1String(kSuspendIcon));
            Shell().SuspendQuiet();
        }
        close();
        return;
    }
    if (inSuspendMessage)
        return;
    inSuspendMessage = true;
    if (isHidden())
        show();
    QPointer<BrightnessPopupScreen> self(this);
    ShowMessage(this, tr("Cannot activate Suspend"), kOkButton, kMessageTimeoutMs);
    // The power button may have closed the pop-up while the box showed.
    if (self == nullptr)
        return;
    setFocus();
    inSuspendMessage = false;
}

void BrightnessPopupScreen::OnPowerOffClicked()
{
    PowerOff(tr("Powering off..."));
    close();
}

void BrightnessPopupScreen::OnSleepClicked()
{
    new SuspendingPopup(tr("Sleeping..."), QLatin1String(kSleepIcon));
    Shell().Suspend();
    close();
}

void BrightnessPopupScreen::OnInfoPopupClosed(int action)
{
    ShellManager& shell = Shell();
    switch (action) {
    case 1: shell.SuspendQuiet(); break;
    case 2: shell.PowerOff(); break;
    case 3: shell.Suspend(); break;
    default: break;
    }
    close();
}

bool BrightnessPopupScreen::eventFilter(QObject* watched, QEvent* event)
{
    return SwallowsKeyPress(event) || CvnPopupHandler::eventFilter(watched, event);
}

void BrightnessPopupScreen::keyReleaseEvent(QKeyEvent* event)
{
    FocusBrightnessOnSideKey(this, event);
    CvnPopupHandler::keyReleaseEvent(event);
}

void BrightnessPopupScreen::focusInEvent(QFocusEvent* event)
{
    CvnPopupHandler::focusInEvent(event);
    if (QWidget* first = FindNextFocus(nullptr, Qt::Key_Down))
        first->setFocus();
}

void BrightnessPopupScreen::closeEvent(QCloseEvent* event)
{
    if (SettingsBrightnessVolumeScreen* screen = SettingsBrightnessVolumeScreen::Instance()) {
        screen->RefreshControls();
        screen->update();
    }
    if (g_instance == this)
        g_instance = nullptr;
    if (ShownBrightnessPopup() == this)
        SetShownBrightnessPopup(nullptr);
    CvnPopupHandler::closeEvent(event);
}

// ---- The suspending notice ------------------------------------------------------------

SuspendingPopup::SuspendingPopup(const QString& text, const QString& iconPath)
    : TescaInfoPopup(TescaMainFrame::Instance(), text, iconPath, nullptr, 0, kSuspendingPopupMs)
{
    connect(ShellManager::singleton_t::Instance(), &ShellManager::SigPrepareForSuspend, this,
            &SuspendingPopup::OnPrepareForSuspend);
}

void SuspendingPopup::OnPrepareForSuspend()
{
    close();
}
