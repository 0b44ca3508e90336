#include "CPlayRecLogSettingsImp.h"

#include "ComManager.h"
#include "FileUtils.h"
#include "LdpCommandsManager.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"

namespace {

using namespace SettingsSchema;

constexpr uint32_t Id(int key) { return CurrentSettingId(key); }
constexpr int kLastLogNumber = 998;

const QString& LogFolder()
{
    static const QString folder = QStringLiteral("SDMMC");
    return folder;
}

}  // namespace

bool NextFreeLogName(QString& name)
{
    if (!DirectoryExists(LogFolder()))
        return false;
    for (int number = 1; number <= kLastLogNumber; ++number) {
        const QString candidate =
            LogFolder() + QStringLiteral("\\Log_%1.log").arg(number, 3, 10, QLatin1Char('0'));
        if (!FileExists(candidate)) {
            name = candidate;
            return true;
        }
    }
    return false;
}

CPlayRecLogSettingsImp::CPlayRecLogSettingsImp(QObject* parent)
    : CvnDataConsumer(MakeSettingItems({Id(Key::AUTO_PLAY_LOG), Id(Key::AUTO_RECORD_LOG), Id(Key::PLAY_LOG_NAME),
                                        Id(Key::RECORD_LOG_NAME), Id(Key::PLAY_LOG_ON_OFF),
                                        Id(Key::RECORD_LOG_ON_OFF), Id(Key::RE_PLAY_LOG), Id(Key::ROUTE_SIM_ON_OFF),
                                        Id(Key::ROUTE_SIM_SPEED_FACTOR)}))
{
    setParent(parent);
    SubscribeAll();
}

CPlayRecLogSettingsImp::~CPlayRecLogSettingsImp()
{
    UnsubscribeAll();
}

void CPlayRecLogSettingsImp::OnDataArrived(int dataId, int index)
{
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(static_cast<uint32_t>(dataId), index), value))
        return;
    switch (static_cast<int>(static_cast<uint32_t>(dataId) & 0xFF)) {
    case Key::AUTO_PLAY_LOG: m_autoPlayLog = value.GetInt(); break;
    case Key::RE_PLAY_LOG: m_rePlayLog = value.GetInt(); break;
    case Key::AUTO_RECORD_LOG: m_autoRecordLog = value.GetInt(); break;
    case Key::PLAY_LOG_ON_OFF: m_playLogOnOff = value.GetInt(); break;
    case Key::RECORD_LOG_ON_OFF: m_recordLogOnOff = value.GetInt(); break;
    case Key::PLAY_LOG_NAME: m_playLogName = SettingText(value); break;
    case Key::RECORD_LOG_NAME: m_recordLogName = SettingText(value); break;
    default: break;
    }
}

int CPlayRecLogSettingsImp::GetLogFileList(QStringList& list)
{
    ComManager files;
    return files.ListLogFiles(list);
}

void CPlayRecLogSettingsImp::SetAutoPlayLog(int value)
{
    WriteIntSetting(Id(Key::AUTO_PLAY_LOG), value, false);
}

void CPlayRecLogSettingsImp::SetRePlayLog(int value)
{
    WriteIntSetting(Id(Key::RE_PLAY_LOG), value, false);
}

void CPlayRecLogSettingsImp::SetAutoRecordLog(int value)
{
    WriteIntSetting(Id(Key::AUTO_RECORD_LOG), value, false);
}

void CPlayRecLogSettingsImp::StartLogPlay(const QString& file)
{
    m_playLogName = file;
    LdpCommandsManager commands;
    commands.StartPlayLog(file, m_rePlayLog != 0);
    commands.RestartPlayLog(m_rePlayLog != 0);
    WriteTextSetting(Id(Key::PLAY_LOG_NAME), file, false);
    WriteIntSetting(Id(Key::PLAY_LOG_ON_OFF), 1, false);
    WriteIntSetting(Id(Key::ROUTE_SIM_ON_OFF), 0, false);
}

QString CPlayRecLogSettingsImp::GetRecordLogName(bool fresh)
{
    QString name;
    if ((m_recordLogName.isEmpty() || fresh) && NextFreeLogName(name))
        SetRecordLogName(name);
    return m_recordLogName;
}

void CPlayRecLogSettingsImp::SetRecordLogName(const QString& name)
{
    m_recordLogName = name;
    WriteTextSetting(Id(Key::RECORD_LOG_NAME), name, false);
}

void CPlayRecLogSettingsImp::SetRecordLogOnOff(const QString& file)
{
    SetRecordLogName(file);
    WriteIntSetting(Id(Key::RECORD_LOG_ON_OFF), 1, false);
    LdpCommandsManager().StartRecordLog(file);
}

void CPlayRecLogSettingsImp::SetPlayLogOnOff()
{
    LdpCommandsManager().StopPlayLog();
    WriteIntSetting(Id(Key::PLAY_LOG_ON_OFF), 0, false);
}

void CPlayRecLogSettingsImp::StopLogRecord()
{
    WriteIntSetting(Id(Key::RECORD_LOG_ON_OFF), 0, false);
    // The stored name already names the next recording; none without a card.
    QString next;
    if (!NextFreeLogName(next))
        next.clear();
    SetRecordLogName(next);
    LdpCommandsManager().StopRecordLog();
}

// The recorder has no pause of its own: it stops, and Record later reopens the kept file, which
// the recorder appends to.
void CPlayRecLogSettingsImp::PauseLogRecord()
{
    WriteIntSetting(Id(Key::RECORD_LOG_ON_OFF), 2, false);
    LdpCommandsManager().StopRecordLog();
}

CMmSimulatorSettingsImp::CMmSimulatorSettingsImp(QObject* parent)
    : CvnDataConsumer(MakeSettingItems({Id(Key::ROUTE_SIM_ON_OFF), Id(Key::ROUTE_SIM_SPEED_FACTOR)}))
{
    setParent(parent);
    SubscribeAll();
}

CMmSimulatorSettingsImp::~CMmSimulatorSettingsImp()
{
    UnsubscribeAll();
}

void CMmSimulatorSettingsImp::OnDataArrived(int dataId, int index)
{
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(static_cast<uint32_t>(dataId), index), value))
        return;
    switch (static_cast<int>(static_cast<uint32_t>(dataId) & 0xFF)) {
    case Key::ROUTE_SIM_ON_OFF: m_simOn = value.GetInt(); break;
    case Key::ROUTE_SIM_SPEED_FACTOR: m_speedFactor = value.GetDouble(); break;
    default: break;
    }
}

void CMmSimulatorSettingsImp::StartRouteSim()
{
    LdpCommandsManager().StartRouteSimulation();
    m_simOn = 1;
    WriteIntSetting(Id(Key::ROUTE_SIM_ON_OFF), 1, false);
    WriteIntSetting(Id(Key::PLAY_LOG_ON_OFF), 0, false);
}

bool CMmSimulatorSettingsImp::RestartRouteSim()
{
    return LdpCommandsManager().RestartRouteSimulation();
}

void CMmSimulatorSettingsImp::SetRouteSimOnOff()
{
    LdpCommandsManager().StopRouteSimulation();
    m_simOn = 0;
    WriteIntSetting(Id(Key::ROUTE_SIM_ON_OFF), 0, false);
}

void CMmSimulatorSettingsImp::SetRouteSimSpeedFactor(double factor)
{
    LdpCommandsManager().SetRouteSimulationSpeed(factor);
    m_speedFactor = factor;
    WriteDoubleSetting(Id(Key::ROUTE_SIM_SPEED_FACTOR), factor, false);
}
