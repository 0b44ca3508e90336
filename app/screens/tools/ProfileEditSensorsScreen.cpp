#include "ProfileEditSensorsScreen.h"

#include "SettingsAccessors.h"
#include "ToolsFlowMngr.h"
#include "UiHelpers.h"

#include <QComboBox>

namespace {

// The compass list's first entry, "On".
constexpr int kCompassOn = 0;

}  // namespace

ProfileEditSensorsScreen::ProfileEditSensorsScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

ProfileEditSensorsScreen::~ProfileEditSensorsScreen() = default;

void ProfileEditSensorsScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::Sensors,
                        [](QWidget* flow) -> TescaBaseScreen* { return new ProfileEditSensorsScreen(flow, flow); });
}

void ProfileEditSensorsScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnProfileEditSensorsBackClicked()));
    ConnectWidget(this, QStringLiteral("comboCompass"), SIGNAL(activated(int)), this,
                  SLOT(OnElectronicCompassOnOff(int)));
    ConnectWidget(this, QStringLiteral("comboBarometer"), SIGNAL(activated(int)), this, SLOT(OnBarometerOnOff(int)));
    ConnectWidget(this, QStringLiteral("comboSpeedThresh"), SIGNAL(activated(int)), this, SLOT(OnSpeedThresh(int)));
    ConnectWidget(this, QStringLiteral("btnApplyToAll"), SIGNAL(clicked()), this, SLOT(OnApplyToAllProfilesClicked()));
    GetSettingsRef();
    SetProfileSettings(GetProfileSettings());
    ReleaseSettingsRef();
}

void ProfileEditSensorsScreen::SetProfileSettings(IProfileSettings* profileSettings)
{
    m_settings.Set(profileSettings);
    IProfileSettings* profile = Settings();
    if (!IsLayoutLoaded() || profile == nullptr)
        return;
    ShowProfileIcon(this, profile);
    const int compass = profile->GetElectronicCompass();
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboCompass")), profile->GetElectronicCompassNames(),
                 compass);
    ShowSpeedThreshold(compass);
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboBarometer")), profile->GetBarometerNames(),
                 profile->GetBarometer());
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboSpeedThresh")),
                 profile->GetCompassSpeedThresholdNames(), profile->GetCompassSpeedThresholdIndex());
}

void ProfileEditSensorsScreen::ShowSpeedThreshold(int compassIndex)
{
    const bool shown = compassIndex == kCompassOn;
    SetWidgetVisible(this, QStringLiteral("comboSpeedThresh"), shown);
    SetWidgetVisible(this, QStringLiteral("lblSpeedThresh"), shown);
}

void ProfileEditSensorsScreen::OnApplyToAllProfilesClicked()
{
    if (IProfileSettings* profile = Settings())
        profile->ApplySensorsToAllProfiles();
}

void ProfileEditSensorsScreen::OnBarometerOnOff(int index)
{
    if (IProfileSettings* profile = Settings())
        profile->SetBarometer(index);
}

void ProfileEditSensorsScreen::OnSpeedThresh(int index)
{
    // The settings keep both the entry and its speed.
    if (IProfileSettings* profile = Settings())
        profile->SetCompassSpeedThreshold(index);
}

void ProfileEditSensorsScreen::OnElectronicCompassOnOff(int index)
{
    IProfileSettings* profile = Settings();
    if (profile == nullptr)
        return;
    profile->SetElectronicCompass(index);
    ShowSpeedThreshold(index);
}
