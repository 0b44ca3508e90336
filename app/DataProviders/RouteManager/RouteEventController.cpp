#include "RouteEventController.h"

#include "CRouteManager.h"
#include "RoutingService.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnCSettingValue.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CRouteEventController", text); }

constexpr unsigned short kArrivalButtons = 16400;
constexpr unsigned short kYesNoButtons = 8204;
constexpr unsigned int kArrivalTimeoutMs = 10000;

}  // namespace

void CRouteEventController::SetRouteManager(CRouteManager* manager)
{
    if (manager == nullptr || manager == m_manager)
        return;
    if (m_manager != nullptr)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    connect(manager, &CRouteManager::sigVehicalTripCompleted, this, &CRouteEventController::OnVehicalTripCompleted);
    connect(manager, &CRouteManager::sigShortDistance, this, &CRouteEventController::OnShortDistance);
}

void CRouteEventController::OnVehicalTripCompleted(int routingMethod, bool destinationOnRoad)
{
    RouteManager::MessageBoxRequest request;
    if (destinationOnRoad) {
        // Stopped whatever the user does with the message.
        request.text = Tr("You Have Arrived");
        request.title = Tr("Arrival");
        request.buttons = kArrivalButtons;
        request.timeoutMs = kArrivalTimeoutMs;
        RouteManager::ExecMessageBox(request);
        if (m_manager != nullptr)
            m_manager->StopActiveRoute();
        return;
    }
    switch (routingMethod) {
    case 1:
        request.text = Tr("Pedestrian navigation has ended.<br>Continue point-to-point?");
        break;
    case 2:
        request.text = Tr("Bike navigation has ended.<br>Continue point-to-point?");
        break;
    default:
        request.text = Tr("Vehicle navigation has ended.<br>Continue point-to-point?");
        break;
    }
    request.title = Tr("Transition Point");
    request.buttons = kYesNoButtons;
    request.receiver = this;
    request.slot = SLOT(OnQueryTransitionPointResult(int));
    RouteManager::ExecMessageBox(request);
}

void CRouteEventController::OnQueryTransitionPointResult(int answer)
{
    if (m_manager != nullptr)
        m_manager->OnTransitionPointAnswer(answer == kYesAnswer);
}

void CRouteEventController::OnShortDistance(int)
{
    RouteManager::AskShortDistanceSwitch("CRouteEventController", this, SLOT(OnHandleShortDistance(int)));
}

void CRouteEventController::OnHandleShortDistance(int answer)
{
    if (answer == kYesAnswer && m_manager != nullptr)
        m_manager->GetCalculationManager()->SwitchToOffRoad();
}
