#include "cvnLDPGpsCentralityControl.h"

#include <cstdio>

#include "cvnNMEAParser.h"
#include "cvnPositionData.h"

namespace {
constexpr const char* kUnknownFirmware = "GPS firmware version unknown";
}

cvnLDPGpsCentralityControl::cvnLDPGpsCentralityControl(const cvnLDPPortConfig_t& port,
                                                       const cvnLDPGpsSettings_t& settings,
                                                       const std::atomic<int>& recorderState, cvnRecorder* recorder)
    : cvnLDPGpsControl(port, settings, recorderState, recorder)
{
    std::snprintf(m_info.firmware, sizeof m_info.firmware, "%s", kUnknownFirmware);
}

int cvnLDPGpsCentralityControl::Open()
{
    if (IsOpen()) {
        return 1;
    }
    BusyScope busy(*this);
    if (!InitializeCOMPort()) {
        return 0;
    }
    SetEngineMode(m_port.engineMode);
    return WriteNmeaCommand("$PPLMN,1,0,1,1,0,1,0,0");
}

int cvnLDPGpsCentralityControl::SetNavigationMode(int type)
{
    return SetNavigationModeByProfile(type);
}

int cvnLDPGpsCentralityControl::SetEngineMode(int mode)
{
    BusyScope busy(*this);
    const char* first = nullptr;
    const char* second = nullptr;
    if (mode == 2) {
        first = "$PPLMB,24,1";
        second = "$PPLMC,87,2";
    } else if (mode == 1) {
        first = "$PPLMB,24,0";
        second = "$PPLMC,87,3";
    } else {
        return 0;
    }
    if (WriteNmeaCommand(first) == 0 || WriteNmeaCommand(second) == 0) {
        return 0;
    }
    m_engineMode = mode;
    m_info.engineMode = mode;
    return 1;
}

int cvnLDPGpsCentralityControl::ApplyNavigationProfile(int profile)
{
    BusyScope busy(*this);
    return WriteNmeaCommand(profile == 1 ? "$PPLMC,36,0" : "$PPLMC,36,1");
}

int cvnLDPGpsCentralityControl::SetAidingData(const cvnPositionData_t& position, uint16_t, double)
{
    // Runs on the component's thread and writes without the busy marker.
    char text[64];
    std::snprintf(text, sizeof text, "$PPLMP,%.4f,%.4f", DegreesToNmea(position.latitude),
                  DegreesToNmea(position.longitude));
    return WriteNmeaCommand(text);
}

int cvnLDPGpsCentralityControl::Restart(int)
{
    BusyScope busy(*this);
    if (WriteNmeaCommand("$PPLMG,0") == 0) {
        return 0;
    }
    PauseWakeably(kRestartPauseMs);
    return WriteNmeaCommand("$PPLMG,3");
}
