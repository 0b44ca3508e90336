#include "SettingsPowerScreen.h"

#include "ISystemSettings.h"
#include "SettingsAccessors.h"
#include "SettingsWidgets.h"
#include "ShellManager.h"
#include "UiHelpers.h"

namespace {

ShellManager& Shell() { return *ShellManager::singleton_t::Instance(); }

}  // namespace

// The screen holds a settings reference for its life, so that the object it writes to stays.
SettingsPowerScreen::SettingsPowerScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
    GetSettingsRef();
}

SettingsPowerScreen::~SettingsPowerScreen() { ReleaseSettingsRef(); }

void SettingsPowerScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner())
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, "1OnPowerBackClicked()");
    ConnectWidget(this, QStringLiteral("comboSuspendTimer"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedSuspendTimer(int)));
    ConnectWidget(this, QStringLiteral("comboPowerOffTimer"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedPowerOffTimer(int)));
    ConnectWidget(this, QStringLiteral("comboBatteryType"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedBatteryType(int)));
    GetSettingsRef();
    Init(GetSystemSettings());
    ReleaseSettingsRef();
}

void SettingsPowerScreen::Init(ISystemSettings* systemSettings)
{
    settings = systemSettings;
    if (settings == nullptr)
        return;
    FillComboBox(ScreenCombo(this, "comboSuspendTimer"), settings->GetSuspendTimerNames(), settings->GetSuspendTimer());
    FillComboBox(ScreenCombo(this, "comboPowerOffTimer"), settings->GetPoweroffTimerNames(), settings->GetPoweroffTimer());
    FillComboBox(ScreenCombo(this, "comboBatteryType"), settings->GetBatteryTypeNames(), settings->GetBatteryType());
}

// The row is stored; the shell manager turns it into seconds or the battery code.
void SettingsPowerScreen::OnSelectedSuspendTimer(int index)
{
    if (settings == nullptr)
        return;
    settings->SetSuspendTimer(index);
    Shell().SetSuspendTimeout(index);
}

void SettingsPowerScreen::OnSelectedPowerOffTimer(int index)
{
    if (settings == nullptr)
        return;
    settings->SetPoweroffTimer(index);
    Shell().SetPowerOffTimeout(index);
}

void SettingsPowerScreen::OnSelectedBatteryType(int index)
{
    if (settings == nullptr)
        return;
    settings->SetBatteryType(index);
    Shell().SetBatteryType(index);
}
