#include "PositioningCommands.h"

#include "LdpCommandsManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSerialBuffer.h"
#include "cvnIntValue.h"

namespace {

using namespace PositioningCommandIds;

// The speed factor's record: the double as 8 bytes.
class SpeedFactor : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override { return buffer.Write(&m_value, 8); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return buffer.Read(&m_value, 8); }

    double m_value = 1.0;
};

bool SendFlag(uint32_t id, bool value)
{
    cvnCDataItem<cvnIntValue_t> item(id, true);
    item.Record().m_value = value ? 1 : 0;
    return cvnCManager::SendData(&item) == 0;
}

bool SendLog(uint32_t id, const QString& file, bool replay)
{
    cvnCDataItem<cvnLdpLogCommand_t> item(id, true);
    item.Record().path = file.left(static_cast<int>(cvnLdpLogCommand_t::kMaxPathChars)).toStdU16String();
    item.Record().repeat = replay ? 1 : 0;
    return cvnCManager::SendData(&item) == 0;
}

class BusPositioningCommands : public IPositioningCommands {
public:
    bool StartLogPlay(const QString& file, bool replay) override { return SendLog(kStartLogPlay, file, replay); }
    bool SetLogReplay(bool replay) override { return SendFlag(kLogReplay, replay); }
    bool StopLogPlay() override { return SendFlag(kStopLogPlay, true); }
    bool StartLogRecord(const QString& file) override { return SendLog(kStartLogRecord, file, false); }
    bool StopLogRecord() override { return SendFlag(kStopLogRecord, true); }
    bool StartRouteSim() override { return SendFlag(kStartRouteSim, true); }
    bool StopRouteSim() override { return SendFlag(kStopRouteSim, true); }
    bool SendRouteSimCommand() override { return SendFlag(kRouteSimCommand, true); }
    bool SetRouteSimSpeed(double factor) override
    {
        cvnCDataItem<SpeedFactor> item(kRouteSimSpeed, true);
        item.Record().m_value = factor;
        return cvnCManager::SendData(&item) == 0;
    }
};

IPositioningCommands* g_commands = nullptr;

}  // namespace

void SetPositioningCommands(IPositioningCommands* commands)
{
    g_commands = commands;
}

IPositioningCommands& GetPositioningCommands()
{
    static BusPositioningCommands bus;
    return g_commands != nullptr ? *g_commands : bus;
}
