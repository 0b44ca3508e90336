#include "RecordingSwitches.h"

#include "ActiveTrackRecorder.h"
#include "BusSettings.h"
#include "MapServiceLinks.h"
#include "NavInfoTripReset.h"
#include "UgdsApi.h"
#include "cvnCBoolData.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnGpsWeek.h"
#include "cvnPVTData.h"
#include "cvnSavedSettingsComponent.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

using namespace RecordingIds;

constexpr uint32_t kTrackKind = static_cast<uint32_t>(UGDS_Object_e::Track);
constexpr double kSecondsPerWeek = 604800.0;
constexpr double kElevationUnitsPerMetre = 256.0;
// The elevation field is 24 bits, signed.
constexpr double kMinElevationUnits = -8388608.0;
constexpr double kMaxElevationUnits = 8388607.0;

bool SettingIsSet(uint32_t id)
{
    const std::optional<cvnCSettingValue> value = ReadBusSetting(id);
    return value && value->GetInt() != 0;
}

int WriteSetting(uint32_t id, const cvnCSettingValue& value)
{
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    return store != nullptr ? store->SetValue(id, value) : -1;
}

int WriteFlag(uint32_t id, bool on) { return WriteSetting(id, cvnCSettingValue(static_cast<int32_t>(on ? 1 : 0))); }

// The meaning of these commands lies in the data ID alone: a one-byte item of value 0.
int SendCommand(uint32_t id)
{
    cvnCBoolData item(id, true);
    return cvnCManager::SendDataTo(id, &item);
}

int SendTripSwitch(bool on)
{
    cvnCDataItem<ActiveTrackRecordingState> item(kTripSwitch, true);
    item.Record().state = 1;
    item.Record().flag = on ? 1 : 0;
    return cvnCManager::SendDataTo(kTripSwitch, &item);
}

// A decimal number of at most 32 bits at the front of the text; the position after it.
std::optional<uint32_t> ParseUnsigned(std::u16string_view text, size_t& at)
{
    const size_t start = at;
    uint64_t number = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        number = number * 10 + (text[at] - u'0');
        if (number > UINT32_MAX)
            return std::nullopt;
        ++at;
    }
    if (at == start)
        return std::nullopt;
    return static_cast<uint32_t>(number);
}

bool ReadPosition(cvnPVTData_t& record)
{
    cvnCDataItem<cvnPVTData_t> item(kPosition, true);
    if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
        return false;
    item.GetRecord(record);
    item.Unlock();
    return true;
}

}  // namespace

bool IsTrackRecordingStarted() { return SettingIsSet(kTrackRecordingStarted); }
bool IsTrackRecordingPaused() { return SettingIsSet(kTrackRecordingPaused); }
bool IsTripRecordingStarted() { return SettingIsSet(kTripRecordingStarted); }
bool IsBacktrackMode() { return SettingIsSet(kBacktrackMode); }

unsigned GetAverageFromSetting(uint32_t settingId)
{
    const std::optional<cvnCSettingValue> value = ReadBusSetting(settingId);
    if (!value || value->GetKind() != cvnCSettingValue::kString || value->GetText() == nullptr)
        return 0;
    return AverageOfText(value->GetText());
}

unsigned AverageOfText(std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    const std::optional<uint32_t> total = ParseUnsigned(text, at);
    if (!total || at >= text.size() || text[at] != u'(')
        return 0;
    ++at;
    const std::optional<uint32_t> count = ParseUnsigned(text, at);
    if (!count || *total == 0 || *count == 0)
        return 0;
    return *total / *count;
}

CurrentPosition GetCurrentPosition()
{
    cvnPVTData_t record;
    if (!ReadPosition(record))
        return {};
    return {record.position.longitude, record.position.latitude, record.position.altitude};
}

void GetCurrentLonLat(double& longitude, double& latitude)
{
    const CurrentPosition position = GetCurrentPosition();
    longitude = position.longitude;
    latitude = position.latitude;
}

void GetCurrentStorePoint(UgdsStorePoint_t& point)
{
    const CurrentPosition position = GetCurrentPosition();
    UgdsApi::LatToStoreUnits(point, position.latitude);
    UgdsApi::LonToStoreUnits(point, position.longitude);
}

void GetCurrentTrackPoint(StoreTrackPoint& point)
{
    cvnPVTData_t record;
    if (!ReadPosition(record))
        record = cvnPVTData_t();
    UgdsStorePoint_t store;
    UgdsApi::LatToStoreUnits(store, record.position.latitude);
    UgdsApi::LonToStoreUnits(store, record.position.longitude);
    point.lon = store.lon;
    point.lat = store.lat;
    // Both conversions are bounded first: a missing altitude (-2e20) or a damaged time would
    // not fit their words.
    const double seconds = std::isfinite(record.time.secondsOfWeek)
                               ? std::clamp(record.time.secondsOfWeek, 0.0, kSecondsPerWeek)
                               : 0.0;
    point.time = cvnGpsWeekToSeconds(record.time.gpsWeek, static_cast<int32_t>(seconds));
    const double units = std::isfinite(record.position.altitude)
                             ? std::clamp(std::trunc(record.position.altitude * kElevationUnitsPerMetre),
                                          kMinElevationUnits, kMaxElevationUnits)
                             : 0.0;
    point.elevation = static_cast<uint32_t>(static_cast<int32_t>(units)) << 8;
}

int StartTrackRecording()
{
    WriteFlag(kTrackRecordingStarted, true);
    WriteFlag(kTrackRecordingPaused, false);
    return SendCommand(kStartTrack);
}

int PauseTrackRecording()
{
    WriteFlag(kTrackRecordingPaused, true);
    return SendCommand(kPauseTrack);
}

int ResumeTrackRecording()
{
    WriteFlag(kTrackRecordingPaused, false);
    return SendCommand(kResumeTrack);
}

int StartBacktrack()
{
    WriteFlag(kBacktrackMode, true);
    return StartTrackRecording();
}

int ClearBacktrack()
{
    WriteFlag(kBacktrackMode, false);
    return ResumeTrackRecording();
}

int PauseActiveTrack()
{
    if (!IsTrackRecordingStarted() || IsTrackRecordingPaused())
        return 0;
    const int paused = PauseTrackRecording();
    if (paused != 0 || !IsTripRecordingStarted())
        return paused;
    return WriteFlag(kBacktrackMode, true);
}

int ResetTrip()
{
    const uint32_t activeTrack = UgdsIds::kActiveTrack;
    IUserDataStoreLink* store = GetUserDataStoreLink();
    if (store == nullptr || store->DeleteObjects(kTrackKind, &activeTrack, 1) != 1)
        return -1;
    cvnCDataItem<NavInfoTripReset> reset(kTripReset, true);
    reset.Record().mask = kTripResetMask;
    if (const int sent = cvnCManager::SendDataTo(kTripReset, &reset); sent != 0)
        return sent;
    const cvnCSettingValue none(u"0(0)");
    WriteSetting(kTrackAverageTimeToFind, none);
    WriteSetting(kTripAverageTimeToFind, none);
    return 0;
}

int StartTripRecording(bool reset)
{
    SendTripSwitch(true);
    WriteFlag(kTripRecordingStarted, true);
    if (reset)
        ResetTrip();
    return StartBacktrack();
}

int StopTripRecording()
{
    SendTripSwitch(false);
    if (const int written = WriteFlag(kTripRecordingStarted, false); written != 0)
        return written;
    IRouteManagerLink* routes = GetRouteManagerLink();
    if (routes != nullptr && routes->StopActiveRoute() == 0)
        return -1;
    return ClearBacktrack();
}
