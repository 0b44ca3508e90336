#include "RouteSimulationMenuScreen.h"

#include "CvnCheckBox.h"
#include "IMmSimulatorSettings.h"

#include <QCoreApplication>

namespace {

constexpr const char* kSpeedBoxes[] = {"chkSpeed_10", "chkSpeed_15", "chkSpeed_20"};

QString Tr(const char* text) { return QCoreApplication::translate("RouteSimulationMenuScreen", text); }

}  // namespace

RouteSimulationMenuScreen::RouteSimulationMenuScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, false)
{
}

RouteSimulationMenuScreen::~RouteSimulationMenuScreen() = default;

void RouteSimulationMenuScreen::SetMmSimulatorSettings(IMmSimulatorSettings* settings)
{
    m_settings = settings;
}

void RouteSimulationMenuScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner()) {
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnRouteSimulationBackClicked()));
        ConnectWidget(this, QStringLiteral("btnRestart"), SIGNAL(clicked()), flow, SLOT(OnReStartRouteSimulation()));
    }
    ConnectWidget(this, QStringLiteral("chkSpeed_10"), SIGNAL(clicked(bool)), this, SLOT(OnSpeed10Changed(bool)));
    ConnectWidget(this, QStringLiteral("chkSpeed_15"), SIGNAL(clicked(bool)), this, SLOT(OnSpeed15Changed(bool)));
    ConnectWidget(this, QStringLiteral("chkSpeed_20"), SIGNAL(clicked(bool)), this, SLOT(OnSpeed20Changed(bool)));
    ConnectWidget(this, QStringLiteral("btnStart"), SIGNAL(clicked()), this, SLOT(OnStartRouteSimulationClicked()));
    ConnectWidget(this, QStringLiteral("btnStop"), SIGNAL(clicked()), this, SLOT(OnStopRouteSimulationClicked()));
    if (m_settings == nullptr)
        return;
    const double factor = m_settings->GetRouteSimSpeedFactor();
    const char* chosen = factor > 1.5 ? "chkSpeed_20" : factor > 1.0 ? "chkSpeed_15" : "chkSpeed_10";
    for (const char* name : kSpeedBoxes) {
        if (auto* box = findChild<CvnCheckBox*>(QLatin1String(name)))
            box->setChecked(qstrcmp(name, chosen) == 0);
    }
    UpdateByState();
}

void RouteSimulationMenuScreen::ChooseSpeed(const char* chosen, bool checked, double factor)
{
    if (checked) {
        for (const char* name : kSpeedBoxes) {
            if (qstrcmp(name, chosen) == 0)
                continue;
            if (auto* box = findChild<CvnCheckBox*>(QLatin1String(name)))
                box->setChecked(false);
        }
        emit sigSetSpeedFactor(factor);
    }
    // A tap on the checked box unchecks it: it stays the choice.
    if (auto* box = findChild<CvnCheckBox*>(QLatin1String(chosen)))
        box->setChecked(true);
}

void RouteSimulationMenuScreen::OnSpeed10Changed(bool checked) { ChooseSpeed("chkSpeed_10", checked, 1.0); }
void RouteSimulationMenuScreen::OnSpeed15Changed(bool checked) { ChooseSpeed("chkSpeed_15", checked, 1.5); }
void RouteSimulationMenuScreen::OnSpeed20Changed(bool checked) { ChooseSpeed("chkSpeed_20", checked, 2.0); }

void RouteSimulationMenuScreen::UpdateByState()
{
    const bool on = m_settings != nullptr && m_settings->IsRouteSimOn();
    SetWidgetShown(this, QStringLiteral("btnStart"), !on);
    SetWidgetShown(this, QStringLiteral("btnRestart"), on);
    SetWidgetShown(this, QStringLiteral("btnStop"), on);
    SetWidgetText(this, QStringLiteral("labelCurrentStatus"), on ? Tr("Simulation") : Tr("No Simulation"));
}

void RouteSimulationMenuScreen::OnStartRouteSimulationClicked()
{
    emit sigStartRouteSimulation();
    UpdateByState();
}

void RouteSimulationMenuScreen::OnStopRouteSimulationClicked()
{
    emit sigStopRouteSimulation();
    UpdateByState();
}
