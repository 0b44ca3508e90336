#include "SettingsNightModeScreen.h"

#include "BusSettings.h"
#include "CvnPushRadioButton.h"
#include "ISystemSettings.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"

namespace {

CvnPushRadioButton* Button(const QWidget* screen, const char* name)
{
    return screen->findChild<CvnPushRadioButton*>(QLatin1String(name));
}

void Check(const QWidget* screen, const char* name)
{
    if (CvnPushRadioButton* button = Button(screen, name))
        button->setChecked(true);
}

// The value on the data bus, 0 when the settings store does not answer.
int BusNightMode()
{
    const auto value = ReadBusSetting(SettingsSchema::CurrentSettingId(SettingsSchema::Key::NIGHT_MODE));
    return value.has_value() ? value->GetInt() : 0;
}

}  // namespace

// The screen holds a settings reference for its life, so that the object it writes to stays.
SettingsNightModeScreen::SettingsNightModeScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
    GetSettingsRef();
}

SettingsNightModeScreen::~SettingsNightModeScreen() { ReleaseSettingsRef(); }

void SettingsNightModeScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner())
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, "1OnSettingsNightModeBackClicked()");
    for (const char* name : {"button_Auto", "button_ON", "button_OFF"})
        ConnectWidget(this, QLatin1String(name), SIGNAL(clicked()), this, SLOT(OnSettingsNightModeChanged()));
    const int nightMode = BusNightMode();
    GetSettingsRef();
    Init(GetSystemSettings(), nightMode);
    ReleaseSettingsRef();
}

void SettingsNightModeScreen::Init(ISystemSettings* systemSettings, int nightMode)
{
    settings = systemSettings;
    if (nightMode > kOn)
        Check(this, "button_Auto");
    else if (nightMode == kOn)
        Check(this, "button_ON");
    else if (nightMode == kOff)
        Check(this, "button_OFF");
}

void SettingsNightModeScreen::OnSettingsNightModeChanged()
{
    CvnPushRadioButton* on = Button(this, "button_ON");
    CvnPushRadioButton* off = Button(this, "button_OFF");
    if (on == nullptr || off == nullptr || settings == nullptr)
        return;
    settings->SetNightMode(off->isChecked() ? kOff : on->isChecked() ? kOn : kAutomatic);
}

void SettingsNightModeScreen::OnUpdate() {}
