// The positioning component's commands as the settings objects send them. The positioning
// commands' own owner installs its functions later; until then the default sends each command
// on the data bus, and tests install a recorder.
#pragma once

#include <QString>

#include <cstdint>

class IPositioningCommands {
public:
    virtual ~IPositioningCommands() = default;

    // Each is true when the positioning component took the command.
    virtual bool StartLogPlay(const QString& file, bool replay) = 0;  // 0x02004003
    virtual bool SetLogReplay(bool replay) = 0;                       // 0x02004005
    virtual bool StopLogPlay() = 0;                                   // 0x02004004
    virtual bool StartLogRecord(const QString& file) = 0;             // 0x02004001
    virtual bool StopLogRecord() = 0;                                 // 0x02004002
    virtual bool StartRouteSim() = 0;                                 // 0x02005001
    virtual bool StopRouteSim() = 0;                                  // 0x02005002
    virtual bool SendRouteSimCommand() = 0;                           // 0x02005003
    virtual bool SetRouteSimSpeed(double factor) = 0;                 // 0x02005004
};

namespace PositioningCommandIds {
constexpr uint32_t kStartLogRecord = 0x02004001;
constexpr uint32_t kStopLogRecord = 0x02004002;
constexpr uint32_t kStartLogPlay = 0x02004003;
constexpr uint32_t kStopLogPlay = 0x02004004;
constexpr uint32_t kLogReplay = 0x02004005;
constexpr uint32_t kStartRouteSim = 0x02005001;
constexpr uint32_t kStopRouteSim = 0x02005002;
constexpr uint32_t kRouteSimCommand = 0x02005003;
constexpr uint32_t kRouteSimSpeed = 0x02005004;
}  // namespace PositioningCommandIds

// Not owned; null brings back the data-bus default.
void SetPositioningCommands(IPositioningCommands* commands);
IPositioningCommands& GetPositioningCommands();
