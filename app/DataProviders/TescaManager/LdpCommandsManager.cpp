#include "LdpCommandsManager.h"

#include "bvErrorLog.h"
#include "cvnCBoolData.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCommandParams.h"
#include "cvnIntValue.h"
#include "cvnLDPRecords.h"
#include "cvnPositioningCommand.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

constexpr const char* kSource = "LdpCommandsManager";

// -1 until the first road mode names one.
std::atomic<int> g_guidedRoute{-1};

using TextCommandItem = cvnCDataItem<cvnCommandParams_t>;
using ValueCommandItem = cvnCDataItem<cvnSimulationParams_t>;
using EmptyCommandItem = cvnCDataItem<cvnPositioningCommand_t>;

bool Send(uint32_t id, cvnData& item) { return cvnCManager::SendDataTo(id, &item) == 0; }

bool SendText(uint32_t id, int32_t flag = 0)
{
    TextCommandItem item(id, true);
    item.Record().mode = flag;
    return Send(id, item);
}

// The path up to its terminator, or nothing when it leaves no room for one.
bool PathFits(const QString& path, std::u16string& units)
{
    units = path.toStdU16String();
    units.resize(std::min(units.size(), units.find(u'\0')));
    if (units.size() >= cvnCommandParams_t::kPathChars) {
        bvErrorLog_Write(kSource, __LINE__, "Log file path too long for the command");
        return false;
    }
    return true;
}

bool SendPath(uint32_t id, const std::u16string& units, int32_t flag)
{
    TextCommandItem item(id, true);
    std::copy(units.begin(), units.end(), item.Record().path);
    item.Record().mode = flag;
    return Send(id, item);
}

}  // namespace

bool LdpCommandsManager::SetGpsOnOff(bool on)
{
    // The notice has no receiver in this system; its result says nothing.
    cvnCBoolData notice(on ? kGpsOnNotice : kGpsOffNotice, true);
    cvnCManager::SendData(&notice);
    return SendText(on ? kGpsOn : kGpsOff);
}

bool LdpCommandsManager::SetSbasOnOff(bool on) { return SendText(on ? kSbasOn : kSbasOff); }

bool LdpCommandsManager::SetInitialPosition(double latitude, double longitude, double third)
{
    TextCommandItem item(kInitialPosition, true);
    item.Record().longitude = longitude;
    item.Record().latitude = latitude;
    item.Record().altitude = third;
    return Send(kInitialPosition, item);
}

bool LdpCommandsManager::StartRecordLog(const QString& path)
{
    std::u16string units;
    return PathFits(path, units) && SendPath(kStartRecordLog, units, 0);
}

bool LdpCommandsManager::StopRecordLog() { return SendText(kStopRecordLog); }

bool LdpCommandsManager::StartPlayLog(const QString& path, bool repeat)
{
    std::u16string units;
    if (!PathFits(path, units))
        return false;
    StopPlayLog();
    return SendPath(kStartPlayLog, units, repeat ? 1 : 0);
}

bool LdpCommandsManager::StopPlayLog() { return SendText(kStopPlayLog); }

bool LdpCommandsManager::RestartPlayLog(bool repeat) { return SendText(kRestartPlayLog, repeat ? 1 : 0); }

bool LdpCommandsManager::PlayLogForward() { return SendText(kPlayLogForward); }

bool LdpCommandsManager::PlayLogBack() { return SendText(kPlayLogBack); }

bool LdpCommandsManager::StartRouteSimulation() { return SendText(kStartRouteSimulation); }

bool LdpCommandsManager::StopRouteSimulation()
{
    EmptyCommandItem item(kStopRouteSimulation, true);
    return Send(kStopRouteSimulation, item);
}

bool LdpCommandsManager::RestartRouteSimulation()
{
    ValueCommandItem item(kRestartRouteSimulation, true);
    return Send(kRestartRouteSimulation, item);
}

bool LdpCommandsManager::SetRouteSimulationSpeed(double factor)
{
    ValueCommandItem item(kRouteSimulationSpeed, true);
    item.Record().speedFactor = static_cast<float>(factor);
    return Send(kRouteSimulationSpeed, item);
}

bool LdpCommandsManager::SetRoadMode(int guided, int onRoad)
{
    if (guided != -1 && g_guidedRoute.exchange(guided) != guided)
        SetGuidedRouteFlag(guided != 0);
    bool sent = SetMapMatchingOnOff(onRoad != 0);
    if (g_guidedRoute.load() > 0)
        sent = SetMapMatchingMode(kModeGuided);
    else if (onRoad > 0)
        sent = SetMapMatchingMode(kModeOnRoad);
    return sent;
}

void LdpCommandsManager::ResetForTest() { g_guidedRoute.store(-1); }

bool LdpCommandsManager::SetGuidedRouteFlag(bool on)
{
    // The data ID alone carries the value.
    const uint32_t id = on ? kGuidedRouteOn : kGuidedRouteOff;
    cvnCBoolData item(id, true);
    return Send(id, item);
}

bool LdpCommandsManager::SetMapMatchingOnOff(bool on) { return SendText(on ? kMapMatchingOn : kMapMatchingOff); }

bool LdpCommandsManager::SetMapMatchingMode(int mode)
{
    cvnCDataItem<cvnIntValue_t> item(kMapMatchingMode, true);
    item.Record().m_value = mode;
    return Send(kMapMatchingMode, item);
}
