#include "SettingsRouteOptionsScreen.h"

#include "ICommonSettings.h"
#include "SettingsAccessors.h"
#include "UiHelpers.h"

#include <QComboBox>

SettingsRouteOptionsScreen::SettingsRouteOptionsScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

SettingsRouteOptionsScreen::~SettingsRouteOptionsScreen() = default;

void SettingsRouteOptionsScreen::OnLayoutLoaded()
{
    // The flow listens to Back() itself.
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(Back()));
    ConnectWidget(this, QStringLiteral("comboRoutingMethod"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedRoutingMethod(int)));
    ConnectWidget(this, QStringLiteral("comboVehicleRouting"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedVehicleRouting(int)));
    GetSettingsRef();
    Init(GetCommonSettings());
    ReleaseSettingsRef();
}

void SettingsRouteOptionsScreen::Init(ICommonSettings* settings)
{
    m_settings = settings;
    if (m_settings == nullptr)
        return;
    if (auto* combo = findChild<QComboBox*>(QStringLiteral("comboRoutingMethod")))
        FillComboBox(combo, m_settings->GetRoutingMethodNames(), m_settings->GetRoutingMethod());
    if (auto* combo = findChild<QComboBox*>(QStringLiteral("comboVehicleRouting")))
        FillComboBox(combo, m_settings->GetVehicleRoutingNames(), m_settings->GetVehicleRouting());
}

void SettingsRouteOptionsScreen::OnSelectedRoutingMethod(int row)
{
    if (m_settings != nullptr && row >= 0)
        m_settings->SetRoutingMethod(row);
}

void SettingsRouteOptionsScreen::OnSelectedVehicleRouting(int row)
{
    if (m_settings != nullptr && row >= 0)
        m_settings->SetVehicleRouting(row);
}
