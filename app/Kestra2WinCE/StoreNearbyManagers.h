// Search Nearby's reach into the user's stored objects: the waypoints, geocaches and routes data
// managers and the tracks data provider run its nearest-first queries, the store's manager
// answers where a point lies. Made fresh for each search, so it never outlives the store it
// reads; without an open store every query finds nothing.
#pragma once

#include "SearchNearbyServices.h"

#include <memory>

std::shared_ptr<SearchNearby::IUserDataManagers> CreateStoreNearbyManagers();

// The program's maker: installed at start-up once the store's manager exists, removed before
// it goes.
void InstallStoreNearbyManagers();
void RemoveStoreNearbyManagers();
