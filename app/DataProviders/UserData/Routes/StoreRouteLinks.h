// The stored routes and the address book as the go-to point list and the recent destinations
// see them. Main installs them once the user-data manager exists and removes them before it goes.
#pragma once

#include "RouteObjectLinks.h"

namespace UserDataObjects {

// A stored route's points by their names, read when asked; null when the store has no such route.
GotoRouteLinks::IRoutesDataManagerPtr MakeStoreRoutesLink();
// The previous destinations of the address book: found by name, symbol and position, refreshed
// by their time, new ones with their position as the home address.
RecentDestinationLinks::IAddressBookDataManagerPtr MakeStoreRecentDestinationsLink();

void InstallStoreRouteLinks();
// Removes both makers.
void RemoveStoreRouteLinks();

}  // namespace UserDataObjects
