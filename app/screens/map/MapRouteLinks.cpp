#include "MapRouteLinks.h"

namespace {
IMapRouteLink* g_routeLink = nullptr;
}

void SetMapRouteLink(IMapRouteLink* link) { g_routeLink = link; }

IMapRouteLink* GetMapRouteLink() { return g_routeLink; }
