#include "ProfileEditAlarmsScreen.h"

#include "Qt4Values.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "ToolsFlowMngr.h"
#include "UiHelpers.h"

#include <QComboBox>
#include <QPixmap>

namespace {

// The combos in the order the page fills them, with their lists and values.
const ProfileComboRow kControls[] = {
    {kNoProfileKey, "comboOffCourse", &IProfileSettings::GetAlarmOffCourseNames,
     &IProfileSettings::GetAlarmOffCourse, nullptr},
    {kNoProfileKey, "comboArrival", &IProfileSettings::GetAlarmArrivalNames,
     &IProfileSettings::GetAlarmArrival, nullptr},
    {kNoProfileKey, "comboArrivalDistance", &IProfileSettings::GetAlarmArrivalDistanceNames,
     &IProfileSettings::GetAlarmArrivalDistance, nullptr},
    {kNoProfileKey, "comboWaypointProximity", &IProfileSettings::GetAlarmWaypointProximityNames,
     &IProfileSettings::GetAlarmWaypointProximity, nullptr},
    {kNoProfileKey, "comboGeocacheProximity", &IProfileSettings::GetAlarmGeocacheProximityNames,
     &IProfileSettings::GetAlarmGeocacheProximity, nullptr},
    {kNoProfileKey, "comboPlaceProximity", &IProfileSettings::GetAlarmPlaceProximityNames,
     &IProfileSettings::GetAlarmPlaceProximity, nullptr},
    {kNoProfileKey, "comboGPSFixAcquired", &IProfileSettings::GetAlarmGpsFixAcquiredNames,
     &IProfileSettings::GetAlarmGpsFixAcquired, nullptr},
    {kNoProfileKey, "comboGPSFixLost", &IProfileSettings::GetAlarmGpsFixLostNames,
     &IProfileSettings::GetAlarmGpsFixLost, nullptr},
    {kNoProfileKey, "comboAnchor", &IProfileSettings::GetAlarmAnchorNames, &IProfileSettings::GetAlarmAnchor, nullptr},
    {kNoProfileKey, "comboAlarmTone", &IProfileSettings::GetAlarmToneNames, &IProfileSettings::GetAlarmTone, nullptr},
    {kNoProfileKey, "comboAlarmVolume", &IProfileSettings::GetAlarmVolumeNames,
     &IProfileSettings::GetAlarmVolume, nullptr},
};

}  // namespace

ProfileEditAlarmsScreen::ProfileEditAlarmsScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

ProfileEditAlarmsScreen::~ProfileEditAlarmsScreen() = default;

void ProfileEditAlarmsScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::ProfileAlarms,
                        [](QWidget* flow) -> TescaBaseScreen* { return new ProfileEditAlarmsScreen(flow, flow); });
}

void ProfileEditAlarmsScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnProfileEditAlarmsBackClicked()));
    const struct {
        const char* combo;
        const char* slot;
    } always[] = {
        {"comboOffCourse", SLOT(OnSelectedOffCourse(int))},
        {"comboArrival", SLOT(OnSelectedArrival(int))},
        {"comboArrivalDistance", SLOT(OnSelectedArrivalDistance(int))},
        {"comboGeocacheProximity", SLOT(OnSelectedGeocacheProximity(int))},
        {"comboPlaceProximity", SLOT(OnSelectedPlaceProximity(int))},
        {"comboGPSFixAcquired", SLOT(OnSelectedGPSFixAcquired(int))},
        {"comboGPSFixLost", SLOT(OnSelectedGPSFixLost(int))},
        {"comboAnchor", SLOT(OnSelectedAnchor(int))},
        {"comboAlarmTone", SLOT(OnSelectedAlarmTone(int))},
        {"comboAlarmVolume", SLOT(OnSelectedAlarmVolume(int))},
    };
    for (const auto& c : always)
        ConnectWidget(this, QLatin1String(c.combo), SIGNAL(activated(int)), this, c.slot);
    ConnectWidget(this, QStringLiteral("btnApplyToAll"), SIGNAL(clicked()), this, SLOT(OnApplyToAllProfilesClicked()));
    // The one combo the page can do without.
    if (findChild<QWidget*>(QStringLiteral("comboWaypointProximity")) != nullptr)
        ConnectWidget(this, QStringLiteral("comboWaypointProximity"), SIGNAL(activated(int)), this,
                      SLOT(OnSelectedWaypointProximity(int)));
    SetWidgetVisible(this, QStringLiteral("iconProfile"), false);
    // Up and Down walk the page's column, not out of it into the bar below.
    SetUpDownInScrollAreaOnly(true);
    GetSettingsRef();
    SetProfileSettings(GetProfileSettings());
    ReleaseSettingsRef();
}

void ProfileEditAlarmsScreen::SetProfileSettings(IProfileSettings* profileSettings)
{
    m_settings.Set(profileSettings);
    IProfileSettings* profile = Settings();
    if (!IsLayoutLoaded() || profile == nullptr)
        return;
    ShowProfileIcon(this, profile);
    FillAllComboRows(this, profile, kControls);
}

// The settings skip an unchanged alarm themselves; the tone and volume are written anyway.
void ProfileEditAlarmsScreen::OnSelectedOffCourse(int index) { Write(&IProfileSettings::SetAlarmOffCourse, index); }
void ProfileEditAlarmsScreen::OnSelectedArrival(int index) { Write(&IProfileSettings::SetAlarmArrival, index); }
void ProfileEditAlarmsScreen::OnSelectedArrivalDistance(int index)
{
    Write(&IProfileSettings::SetAlarmArrivalDistance, index);
}
void ProfileEditAlarmsScreen::OnSelectedWaypointProximity(int index)
{
    Write(&IProfileSettings::SetAlarmWaypointProximity, index);
}
void ProfileEditAlarmsScreen::OnSelectedGeocacheProximity(int index)
{
    Write(&IProfileSettings::SetAlarmGeocacheProximity, index);
}
void ProfileEditAlarmsScreen::OnSelectedPlaceProximity(int index)
{
    Write(&IProfileSettings::SetAlarmPlaceProximity, index);
}
void ProfileEditAlarmsScreen::OnSelectedGPSFixAcquired(int index)
{
    Write(&IProfileSettings::SetAlarmGpsFixAcquired, index);
}
void ProfileEditAlarmsScreen::OnSelectedGPSFixLost(int index) { Write(&IProfileSettings::SetAlarmGpsFixLost, index); }
void ProfileEditAlarmsScreen::OnSelectedAnchor(int index) { Write(&IProfileSettings::SetAlarmAnchor, index); }
void ProfileEditAlarmsScreen::OnSelectedAlarmTone(int index) { Write(&IProfileSettings::SetAlarmTone, index); }
void ProfileEditAlarmsScreen::OnSelectedAlarmVolume(int index) { Write(&IProfileSettings::SetAlarmVolume, index); }

void ProfileEditAlarmsScreen::OnApplyToAllProfilesClicked()
{
    if (IProfileSettings* profile = Settings())
        profile->ApplyAlarmsToAllProfiles();
}

void ProfileEditAlarmsScreen::OnContextMenu()
{
    auto* menu = new TescaContextMenu(qobject_cast<QWidget*>(Owner()));
    menu->AddItem(QPixmap(Qt4::ResourcePath(QStringLiteral(":Icons/i_MenuIcon_ApplyToAllProfiles.mif"))),
                  tr("Apply to All Profiles"), this, "1OnApplyToAllProfilesClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}
