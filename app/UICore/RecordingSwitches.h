// Switches of the track and trip recording, and the few bus values the screens read at once.
// Each switch writes the settings the interface reads, then sends the command the
// navigation-information component acts on, so that a failed send still leaves the settings
// describing the requested state. Switches return 0, else the failing send's or write's code.
// Interface thread; the settings store and the sends are thread-safe.
#pragma once

#include "UgdsObjects.h"

#include <cstdint>
#include <string_view>

namespace RecordingIds {
// Settings (current-settings section).
constexpr uint32_t kTrackRecordingStarted = 0x1B001193;
constexpr uint32_t kTrackRecordingPaused = 0x1B001194;
constexpr uint32_t kTripRecordingStarted = 0x1B001195;
constexpr uint32_t kBacktrackMode = 0x1B001196;
constexpr uint32_t kTripAverageTimeToFind = 0x1B00119A;   // text "total(count)"
constexpr uint32_t kTrackAverageTimeToFind = 0x1B00119B;  // text "total(count)"
// Commands of the navigation-information component.
constexpr uint32_t kStopTrack = 0x04002000;
constexpr uint32_t kStartTrack = 0x04002001;
constexpr uint32_t kClearTrack = 0x04002002;
constexpr uint32_t kPauseTrack = 0x04002004;
constexpr uint32_t kResumeTrack = 0x04002005;
constexpr uint32_t kTripSwitch = 0x04002007;
constexpr uint32_t kTripReset = 0x04001001;
// The trip values the reset clears: times, distance, maximum and moving speeds.
constexpr uint32_t kTripResetMask = 0xF;
// The position feed.
constexpr uint32_t kPosition = 0x02000003;
}  // namespace RecordingIds

// Readers: false when the setting cannot be read.
bool IsTrackRecordingStarted();
bool IsTrackRecordingPaused();
bool IsTripRecordingStarted();
bool IsBacktrackMode();
// total / count of a text setting "total(count)"; 0 unless both parse and both are non-zero.
unsigned GetAverageFromSetting(uint32_t settingId);
// The same of such a text however it was read (leading blanks and tabs are skipped).
unsigned AverageOfText(std::u16string_view text);

// The current position (degrees, metres); zeros when it cannot be read.
struct CurrentPosition {
    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = 0.0;
};
CurrentPosition GetCurrentPosition();
void GetCurrentLonLat(double& longitude, double& latitude);

// A point of a stored track: store units, GPS seconds and a word whose upper 24 bits hold the
// elevation in 1/256 m (signed) above 8 bits of flags.
struct StoreTrackPoint {
    uint32_t lon = 0;
    uint32_t lat = 0;
    uint32_t time = 0;
    uint32_t elevation = 0;
};
void GetCurrentStorePoint(UgdsStorePoint_t& point);
void GetCurrentTrackPoint(StoreTrackPoint& point);

int StartTrackRecording();
int PauseTrackRecording();
int ResumeTrackRecording();
int StartBacktrack();
int ClearBacktrack();
// Pauses a running, unpaused track; with a trip running the track stays tied to it
// (backtrack mode). 0 without doing anything otherwise.
int PauseActiveTrack();
// Deletes the active track (-1 when the store refuses), resets the trip values and the two
// averages.
int ResetTrip();
int StartTripRecording(bool reset);
// -1 when the active route cannot be stopped.
int StopTripRecording();
