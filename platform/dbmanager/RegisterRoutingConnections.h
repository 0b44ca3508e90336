// Registers the routing subsystem's connection objects with the engine's routing
// configuration; called once right after the engine's set of maps is created. Defined by
// routing and guidance; until it is built the tests supply a stand-in.
#pragma once

void RegisterRoutingConnections();
