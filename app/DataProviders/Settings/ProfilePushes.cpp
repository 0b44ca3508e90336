#include "ProfilePushes.h"

#include "SettingsAccess.h"
#include "SettingsSchema.h"

#include <algorithm>
#include <iterator>

namespace ProfilePushes {
namespace {

using namespace SettingsSchema;

// The store's built-in settings (its own groups).
constexpr uint32_t kUnitOfMeasurement = 0x1B000101;
constexpr uint32_t kFixAcquiredEnabled = 0x1B000525;
constexpr uint32_t kFixLostEnabled = 0x1B000526;
constexpr uint32_t kXteEnabled = 0x1B000528;
constexpr uint32_t kXteDistance = 0x1B000529;
constexpr uint32_t kArrivalEnabled = 0x1B00052A;
constexpr uint32_t kArrivalDistance = 0x1B00052B;
constexpr uint32_t kWaypointEnabled = 0x1B00052C;
constexpr uint32_t kWaypointDistance = 0x1B00052D;
constexpr uint32_t kGeocacheEnabled = 0x1B00052E;
constexpr uint32_t kGeocacheDistance = 0x1B00052F;
constexpr uint32_t kPlaceEnabled = 0x1B000530;
constexpr uint32_t kPlaceDistance = 0x1B000531;
constexpr uint32_t kSunriseEnabled = 0x1B000532;
constexpr uint32_t kSunsetEnabled = 0x1B000533;
constexpr uint32_t kAnchorEnabled = 0x1B000537;
constexpr uint32_t kAnchorDistance = 0x1B000539;
constexpr uint32_t kTrackCollectMode = 0x1B000641;
constexpr uint32_t kTrackMinValue = 0x1B000642;

// Metres; position 0 of the distance list is "Off" and has none.
constexpr int32_t kDistance[] = {15, 15, 30, 75, 150, 300, 800, 1600};
constexpr int32_t kArrival[] = {6, 15, 30, 75, 150, 300, 800, 1600};
constexpr int32_t kLoggingSeconds[] = {1, 5, 10, 20, 60};
constexpr int32_t kLoggingMetres[] = {15, 30, 75, 150, 300, 800, 1600, 3200};

constexpr int32_t kLoggingByTime = 2;
constexpr int32_t kLoggingByDistance = 3;

template <size_t N>
int32_t Entry(const int32_t (&table)[N], int32_t position)
{
    return table[std::clamp<int32_t>(position, 0, static_cast<int32_t>(N) - 1)];
}

void Push(uint32_t id, int32_t value)
{
    WriteIntSetting(id, value, false);
}

// The proximity alarms: a distance when switched on, and the flag always.
void Proximity(const Writer& write, int32_t position, uint32_t enabled, uint32_t distance)
{
    if (position >= 1)
        write(distance, DistanceMetres(position));
    write(enabled, position >= 1 ? 1 : 0);
}

void FixAcquired(const Writer& write, const int32_t* values)
{
    write(kFixAcquiredEnabled, values[Key::ALARM_GPS_FIX_ACQUIRED]);
}

void FixLost(const Writer& write, const int32_t* values) { write(kFixLostEnabled, values[Key::ALARM_GPS_FIX_LOST]); }
void CrossTrack(const Writer& write, const int32_t* values)
{
    Proximity(write, values[Key::ALARM_OFF_COURSE], kXteEnabled, kXteDistance);
}

void Arrival(const Writer& write, const int32_t* values)
{
    const int32_t position = values[Key::ALARM_ARRIVAL_DISTANCE];
    if (position >= 0)
        write(kArrivalDistance, ArrivalMetres(position));
    write(kArrivalEnabled, values[Key::ALARM_ARRIVAL]);
}

void Waypoint(const Writer& write, const int32_t* values)
{
    Proximity(write, values[Key::ALARM_WAYPOINT_PROXIMITY], kWaypointEnabled, kWaypointDistance);
}

void Geocache(const Writer& write, const int32_t* values)
{
    Proximity(write, values[Key::ALARM_GEOCACHE_PROXIMITY], kGeocacheEnabled, kGeocacheDistance);
}

void Place(const Writer& write, const int32_t* values)
{
    Proximity(write, values[Key::ALARM_PLACE_PROXIMITY], kPlaceEnabled, kPlaceDistance);
}

void Sunrise(const Writer& write, const int32_t* values) { write(kSunriseEnabled, values[Key::ALARM_SUNRISE]); }
void Sunset(const Writer& write, const int32_t* values) { write(kSunsetEnabled, values[Key::ALARM_SUNSET]); }
void Anchor(const Writer& write, const int32_t* values)
{
    Proximity(write, values[Key::ALARM_ANCHOR], kAnchorEnabled, kAnchorDistance);
}

}  // namespace

int32_t DistanceMetres(int32_t position) { return Entry(kDistance, position); }
int32_t ArrivalMetres(int32_t position) { return Entry(kArrival, position); }
int32_t LoggingMetres(int32_t position) { return Entry(kLoggingMetres, position); }
int32_t LoggingSeconds(int32_t position) { return Entry(kLoggingSeconds, position); }

void FixAcquired(const int32_t* values) { FixAcquired(Push, values); }
void FixLost(const int32_t* values) { FixLost(Push, values); }
void CrossTrack(const int32_t* values) { CrossTrack(Push, values); }
void Arrival(const int32_t* values) { Arrival(Push, values); }
void Waypoint(const int32_t* values) { Waypoint(Push, values); }
void Geocache(const int32_t* values) { Geocache(Push, values); }
void Place(const int32_t* values) { Place(Push, values); }
void Sunrise(const int32_t* values) { Sunrise(Push, values); }
void Sunset(const int32_t* values) { Sunset(Push, values); }
void Anchor(const int32_t* values) { Anchor(Push, values); }

void AllAlarms(const int32_t* values) { AllAlarms(values, Push); }

void AllAlarms(const int32_t* values, const Writer& write)
{
    FixAcquired(write, values);
    FixLost(write, values);
    CrossTrack(write, values);
    Arrival(write, values);
    Waypoint(write, values);
    Geocache(write, values);
    Place(write, values);
    Sunrise(write, values);
    Sunset(write, values);
    Anchor(write, values);
}

void LoggingMode(const int32_t* values) { Push(kTrackCollectMode, values[Key::TRACK_LOGGING_MODE]); }

void LoggingInterval(const int32_t* values)
{
    const int32_t detail = values[Key::TRACK_LOGGING_MODE_DETAILED];
    if (values[Key::TRACK_LOGGING_MODE] == kLoggingByTime)
        Push(kTrackMinValue, LoggingSeconds(detail));
    else if (values[Key::TRACK_LOGGING_MODE] == kLoggingByDistance)
        Push(kTrackMinValue, LoggingMetres(detail));
}

void UnitOfMeasurement(const int32_t* values)
{
    Push(kUnitOfMeasurement, values[Key::DISTANCE_UNITS] == 0 ? 1 : 0);
}

}  // namespace ProfilePushes
