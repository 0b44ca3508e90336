// The hook through which the map-database handle manager registers the routing engine's
// routing-parameter readers (RegisterRoutingConfigReaders), called once after the engine's set
// of maps is created and before the maps open. The platform cannot link the routing engine, so
// start-up installs the hook; without one nothing is registered.
#pragma once

using RoutingReadersHook = void (*)();

// Replaces the installed hook; null removes it.
void InstallRoutingReadersHook(RoutingReadersHook hook);
// Calls the installed hook, if any.
void CallRoutingReadersHook();
