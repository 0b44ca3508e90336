#include "cvnLDPGpsAtherosControl.h"

#include <cstdio>

namespace {
constexpr const char* kUnknownFirmware = "GPS firmware version unknown";
}

cvnLDPGpsAtherosControl::cvnLDPGpsAtherosControl(const cvnLDPPortConfig_t& port, const cvnLDPGpsSettings_t& settings,
                                                 const std::atomic<int>& recorderState, cvnRecorder* recorder)
    : cvnLDPGpsControl(port, settings, recorderState, recorder)
{
    std::snprintf(m_info.firmware, sizeof m_info.firmware, "%s", kUnknownFirmware);
}

int cvnLDPGpsAtherosControl::Open()
{
    if (IsOpen()) {
        return 1;
    }
    BusyScope busy(*this);
    if (!InitializeCOMPort()) {
        return 0;
    }
    const int awake = WriteNmeaCommand("$PUNV,WAKEUP");
    SetEngineMode(m_port.engineMode);
    char text[64];
    std::snprintf(text, sizeof text, "$PUNV,CONFIG,00,0000,0,1000,%u,23D", static_cast<unsigned>(m_port.baudRate));
    const int configured = WriteNmeaCommand(text);
    if (awake == 0 || configured == 0) {
        return 0;
    }
    EnableStaticNavigation(m_settings.VehicleNavUseStaticNavigation != 0 ? 1 : 0);
    return 1;
}

void cvnLDPGpsAtherosControl::Close()
{
    BusyScope busy(*this);
    if (!IsOpen()) {
        return;
    }
    WriteNmeaCommand("$PUNV,SLEEP");
    ClosePort();
}

int cvnLDPGpsAtherosControl::SetNavigationMode(int type)
{
    return SetNavigationModeByProfile(type);
}

int cvnLDPGpsAtherosControl::SetEngineMode(int mode)
{
    BusyScope busy(*this);
    int result = 0;
    if (mode == m_engineMode) {
        result = IsOpen() ? 1 : Open();
    } else if (mode == 1) {
        Close();
        m_engineMode = 1;
        result = InitializeCOMPort() ? 1 : 0;
    } else if (mode == 2 || mode == 3) {
        result = 1;
    }
    if (result != 0) {
        m_info.engineMode = mode;
    }
    return result;
}

int cvnLDPGpsAtherosControl::Restart(int factory)
{
    BusyScope busy(*this);
    return WriteNmeaCommand(factory != 0 ? "$PUNV,START,FACTORY" : "$PUNV,START,COLD");
}

int cvnLDPGpsAtherosControl::EnableStaticNavigation(int on)
{
    BusyScope busy(*this);
    return WriteNmeaCommand(on != 0 ? "$PUNV,CONFIG,17,30,1.3,120,600,0" : "$PUNV,CONFIG,17,0,0,120,600,0");
}
