#include "WptOptionsScreen.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "ICommonSettings.h"
#include "SettingsServices.h"
#include "ToolsUIServer.h"
#include "UIFlowMngr.h"
#include "WptPageChildren.h"

namespace {

using WptPage::Child;
using WptPage::ShowChild;

// The open map set can route (false with none open).
bool MapSetRoutes()
{
    return GetSettingsServices().GetMapDisplayState() != 0;
}

void SetItems(CvnComboBox* combo, const QStringList& names, int index)
{
    if (combo == nullptr)
        return;
    combo->clear();
    combo->addItems(names);
    if (index >= 0 && index < names.size())
        combo->setCurrentIndex(index);
}

}  // namespace

WptOptionsScreen::WptOptionsScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint)
    : WptDataScreen(owner, parent, std::move(waypoint))
{
}

WptOptionsScreen::~WptOptionsScreen() = default;

void WptOptionsScreen::OnLayoutLoaded()
{
    WptDataScreen::OnLayoutLoaded();
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnWptOptionsBackClick()));
        ConnectClicked(this, QStringLiteral("btnTitle"), flow, SLOT(OnWptOptionsBackClick()));
        ConnectClicked(this, QStringLiteral("btnDelete"), flow, SLOT(OnWaypointDelete()));
        ConnectClicked(this, QStringLiteral("btnMenu"), flow, SLOT(OnContextMenuClick()));
        ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnPreviewOnMap()));
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnWaypointGo()));
    }
    if (auto* type = Child<CvnComboBox>(this, "cmbRouteType"))
        connect(type, qOverload<int>(&QComboBox::activated), this, &WptOptionsScreen::OnActivatedRouteType);
    if (auto* method = Child<CvnComboBox>(this, "cmbRouteMethod"))
        connect(method, qOverload<int>(&QComboBox::activated), this, &WptOptionsScreen::OnActivatedRouteMethod);
    ConnectClicked(this, QStringLiteral("btnOptions"), this, SLOT(OnOptionsClicked()));
}

void WptOptionsScreen::SetWaypointOptions(const Waypoints::IWaypointPtr& waypoint, bool creation,
                                          ICommonSettings* settings)
{
    ShowChild(this, "statusBarButtonsView", !creation);
    ShowChild(this, "statusBarButtonsWptCreation", creation);
    if (!creation && waypoint) {
        if (auto* source = Child<CvnTextArea>(this, "txtWaypointSource"))
            source->setPlainText(waypoint->GetFilePath());
    }
    SetWaypoint(waypoint);
    m_settings = settings;
    if (MapSetRoutes() && m_settings != nullptr) {
        const int method = m_settings->GetRoutingMethod();
        SetItems(Child<CvnComboBox>(this, "cmbRouteType"), m_settings->GetRoutingMethodNames(), method);
        SetItems(Child<CvnComboBox>(this, "cmbRouteMethod"), m_settings->GetVehicleRoutingNames(),
                 m_settings->GetVehicleRouting());
        ShowChild(this, "cmbRouteType", true);
        ShowRoutingMethod(method);
    } else {
        ShowChild(this, "cmbRouteType", false);
        ShowChild(this, "cmbRouteMethod", false);
    }
}

void WptOptionsScreen::ShowRoutingMethod(int method)
{
    if (!MapSetRoutes())
        return;
    ShowChild(this, "cmbRouteMethod", method == kVehicleMethod);
    if (auto* icon = Child<CvnStatusIndicator>(this, "iconOptions"))
        icon->setStatus(method + 1);
}

void WptOptionsScreen::OnActivatedRouteType(int method)
{
    ShowRoutingMethod(method);
    if (m_settings != nullptr)
        m_settings->SetRoutingMethod(method);
}

void WptOptionsScreen::OnActivatedRouteMethod(int vehicleRouting)
{
    if (m_settings != nullptr)
        m_settings->SetVehicleRouting(vehicleRouting);
}

void WptOptionsScreen::OnOptionsClicked()
{
    UIFlowMngr* settings = ShowActiveProfileSettings();
    if (settings == nullptr)
        return;
    settings->show();
    hide();
    // Back here when the profile's settings go.
    connect(settings, &QObject::destroyed, this, &QWidget::show, Qt::UniqueConnection);
}
