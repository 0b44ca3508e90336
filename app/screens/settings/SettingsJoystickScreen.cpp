#include "SettingsJoystickScreen.h"

#include "CvnPushRadioButton.h"
#include "ISystemSettings.h"

namespace {

constexpr int kAddWaypoint = 0;
constexpr int kShowDashboard = 1;

}  // namespace

SettingsJoystickScreen::SettingsJoystickScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

void SettingsJoystickScreen::Init(ISystemSettings* systemSettings, int joystickMode)
{
    settings = systemSettings;
    mode = joystickMode;
    if (!IsLayoutLoaded())
        return;
    if (auto* waypoint = findChild<CvnPushRadioButton*>(QStringLiteral("button_Wpt")); waypoint && mode == kAddWaypoint)
        waypoint->setChecked(true);
    if (auto* dashboard = findChild<CvnPushRadioButton*>(QStringLiteral("button_Dashboard"));
        dashboard && mode == kShowDashboard)
        dashboard->setChecked(true);
}

void SettingsJoystickScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner())
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnJoystickBackClicked()));
    ConnectWidget(this, QStringLiteral("button_Wpt"), SIGNAL(clicked()), this, SLOT(OnSettingsJoystickModeChanged()));
    ConnectWidget(this, QStringLiteral("button_Dashboard"), SIGNAL(clicked()), this,
                  SLOT(OnSettingsJoystickModeChanged()));
    Init(settings, mode);
}

void SettingsJoystickScreen::OnSettingsJoystickModeChanged()
{
    if (settings == nullptr)
        return;
    auto* waypoint = findChild<CvnPushRadioButton*>(QStringLiteral("button_Wpt"));
    auto* dashboard = findChild<CvnPushRadioButton*>(QStringLiteral("button_Dashboard"));
    const bool toDashboard = dashboard != nullptr && dashboard->isChecked() && !(waypoint != nullptr && waypoint->isChecked());
    settings->SetJoystickMode(toDashboard ? kShowDashboard : kAddWaypoint);
}
