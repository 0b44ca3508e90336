// Replay and recording of positioning logs: the service menu's log player and recorder.
#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

class IPlayRecLogSettings {
public:
    virtual int GetLogFileList(QStringList& list) = 0;
    virtual int GetAutoPlayLog() = 0;
    virtual void SetAutoPlayLog(int value) = 0;
    virtual int GetRePlayLog() = 0;
    virtual void SetRePlayLog(int value) = 0;
    virtual int GetAutoRecordLog() = 0;
    virtual void SetAutoRecordLog(int value) = 0;
    virtual QString GetPlayLogName() = 0;
    virtual void StartLogPlay(const QString& file) = 0;
    virtual QString GetRecordLogName(bool fresh) = 0;
    virtual void SetRecordLogOnOff(const QString& file) = 0;
    virtual void SetPlayLogOnOff() = 0;
    virtual void StopLogRecord() = 0;
    virtual void PauseLogRecord() = 0;
    virtual bool IsLogPlaying() = 0;
    virtual int GetRecordLogOnOff() = 0;

    virtual ~IPlayRecLogSettings() = default;
};

Q_DECLARE_INTERFACE(IPlayRecLogSettings, "Kestra2.IPlayRecLogSettings")
