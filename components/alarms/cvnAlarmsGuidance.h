// The point-to-point guidance record as the alarms component reads it (item CVN_ID_P2P_GUIDANCE).
#pragma once

#include "cvnOffRoadGuidanceData.h"

// Whether the record describes a running guidance: only then are its alarms checked.
inline bool cvnAlarmsGuidanceActive(const cvnOffRoadGuidanceData_t& guidance) { return guidance.valid != 0; }
