// The five alarm checkers as the start-up creates them: fix, guidance, sun, anchor and
// geofence, each installed where the alarms component finds it. Called on the start-up and
// shutdown path while that component is not running.
#pragma once

// Creates the checkers that do not exist yet, in that order.
void CreateAlarmChecks();
// Removes and destroys them in the reverse order; their accessors give null afterwards.
void DestroyAlarmChecks();
