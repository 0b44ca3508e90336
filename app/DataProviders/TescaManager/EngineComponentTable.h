// The table of engine components that the component manager drives, in the order in which it
// initialises them: saved settings, location data with the GPS link, navigation information,
// alarms, NMEA output. Built once at start-up, before the application object: building the
// location-data row asks the system manager for the ini path, so the system manager exists
// from then on. The components are created, not started.
#pragma once

// 0; -1 when the table holds its settings row already or a row could not be entered. A component that
// cannot be allocated leaves its row with a null component.
int FillEngineComponentTable();
