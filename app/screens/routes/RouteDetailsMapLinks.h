// The map flow's and the waypoint area's entry functions as the route details flow calls them. The map side names the
// route being built by a type of its own, which the route interfaces' type cannot meet in one
// file: this file alone sees the map's, and hands the map no route data (the map redraws the
// route on RoutePointAdded()).
#pragma once

#include "IRoute.h"

class QObject;
class QWidget;
class UIFlowMngr;

namespace RouteDetailsMap {

UIFlowMngr* Preview(QWidget* caller, const RouteManager::IRoutePtr& route, const char* cancelSlot);
UIFlowMngr* PickPoints(QWidget* caller, const char* pointSlot, const char* confirmSlot, const char* cancelSlot);
void Disconnect(QObject* receiver);
void Show(QWidget* caller);
void EndShowArea();
// The waypoint area's pickers: the chosen object's identifier to the receiver's slot.
UIFlowMngr* PickWaypoint(QObject* receiver, const char* slot);
UIFlowMngr* PickGeocache(QObject* receiver, const char* slot);

}  // namespace RouteDetailsMap
