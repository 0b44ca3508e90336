#include "LdpCommandsManager.h"

#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSerialBuffer.h"
#include "cvnIntValue.h"
#include "cvnHost.h"

namespace {

bool SendFlag(uint32_t id, bool value)
{
    cvnCDataItem<cvnIntValue_t> item(id, true);
    item.Record().m_value = value ? 1 : 0;
    return cvnCManager::SendData(&item) == 0;
}

bool SendLog(uint32_t id, const QString& path, bool repeat)
{
    cvnCDataItem<cvnLdpLogCommand_t> item(id, true);
    item.Record().path = path.left(static_cast<int>(cvnLdpLogCommand_t::kMaxPathChars)).toStdU16String();
    item.Record().repeat = repeat ? 1 : 0;
    return cvnCManager::SendData(&item) == 0;
}

}  // namespace

int cvnLdpLogCommand_t::Serialize(cvnCSerialBuffer& buffer) const
{
    if (buffer.WriteText(cvnHost::ToUtf8(path)) != 0)
        return -1;
    return buffer.Write(&repeat, 4);
}

int cvnLdpLogCommand_t::DeSerialize(cvnCSerialBuffer& buffer)
{
    std::string text;
    int32_t flag = 0;
    if (buffer.ReadText(text) != 0 || buffer.Read(&flag, 4) != 0)
        return -1;
    path = cvnHost::ToUtf16(text).substr(0, kMaxPathChars);
    repeat = flag;
    return 0;
}

bool LdpCommandsManager::SetGpsPower(bool on)
{
    const bool delivered = SendFlag(on ? kGpsOn : kGpsOff, on);
    SendFlag(on ? kGpsOnNotice : kGpsOffNotice, on);
    return delivered;
}

bool LdpCommandsManager::SetSbas(bool on) { return SendFlag(on ? kSbasOn : kSbasOff, on); }

bool LdpCommandsManager::StartRecordLog(const QString& path) { return SendLog(kStartRecordLog, path, false); }

bool LdpCommandsManager::StartPlayLog(const QString& path, bool repeat)
{
    SendFlag(kStopPlayLog, true);
    return SendLog(kStartPlayLog, path, repeat);
}

bool LdpCommandsManager::SetPlayLogRepeat(bool repeat) { return SendFlag(kPlayLogRepeat, repeat); }
