// The routing engine's routing-parameter readers: the endpoint search's area settings, then
// the route profile table, read for every map set after its own routing configuration.
#pragma once

// Appends both readers to the map engine's reader list, in that order; the map-database handle
// manager calls it once at start-up through its hook.
void RegisterRoutingConfigReaders();
