#include "RouteDetailsMapLinks.h"

#include "ScreenLinks.h"

namespace RouteDetailsMap {

UIFlowMngr* Preview(QWidget* caller, const RouteManager::IRoutePtr& route, const char* cancelSlot)
{
    return MainMapFlowPreviewOnMap(caller, route, cancelSlot);
}

UIFlowMngr* PickPoints(QWidget* caller, const char* pointSlot, const char* confirmSlot, const char* cancelSlot)
{
    return MainMapFlowGetMultiPointsFromMap(caller, nullptr, pointSlot, confirmSlot, cancelSlot);
}

void Disconnect(QObject* receiver) { MainMapFlowDisconnect(receiver); }

void Show(QWidget* caller) { MainMapFlowShow(caller); }

void EndShowArea() { MainMapFlowEndShowAreaOnMap(); }

UIFlowMngr* PickWaypoint(QObject* receiver, const char* slot) { return StartWaypointSelection(receiver, slot); }

UIFlowMngr* PickGeocache(QObject* receiver, const char* slot) { return StartGeocacheSelection(receiver, slot); }

}  // namespace RouteDetailsMap
