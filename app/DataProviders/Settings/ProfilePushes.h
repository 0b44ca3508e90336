// The store's built-in settings that the alarm component and the active-track logic read,
// pushed from the 59 integer values of the active profile (by key index).
#pragma once

#include <cstdint>
#include <functional>

namespace ProfilePushes {

constexpr int kValueCount = 59;

void FixAcquired(const int32_t* values);
void FixLost(const int32_t* values);
void CrossTrack(const int32_t* values);
void Arrival(const int32_t* values);
void Waypoint(const int32_t* values);
void Geocache(const int32_t* values);
void Place(const int32_t* values);
void Sunrise(const int32_t* values);
void Sunset(const int32_t* values);
void Anchor(const int32_t* values);
// In the order fix acquired, fix lost, cross-track, arrival, waypoint, geocache, place,
// sunrise, sunset, anchor.
void AllAlarms(const int32_t* values);
// The same writes, each handed to write (setting identifier, value) instead of the store: a
// settings file made before the first start holds what the profile would push.
using Writer = std::function<void(uint32_t id, int32_t value)>;
void AllAlarms(const int32_t* values, const Writer& write);
void LoggingMode(const int32_t* values);
void LoggingInterval(const int32_t* values);
// The unit of measurement of the store (1 for kilometres and metres, else 0).
void UnitOfMeasurement(const int32_t* values);

// The metres of a distance position (1 to 7), of an arrival position (0 to 7), of a
// logging-by-distance position (0 to 7) and the seconds of a logging-by-time position
// (0 to 4); negative positions give the first entry, positions past the end the last.
int32_t DistanceMetres(int32_t position);
int32_t ArrivalMetres(int32_t position);
int32_t LoggingMetres(int32_t position);
int32_t LoggingSeconds(int32_t position);

}  // namespace ProfilePushes
