// The routing library's maneuver services for the location data processing.
#pragma once

#include "cvnIManeuverGenerator.h"

// Installs the services in the process's slot (at start-up, before positioning runs).
void cvnMG_InstallRoutingServices();
