// The log player and recorder settings, and the route simulator's, of CURRENT_SETTINGS. Replay
// and simulation exclude each other in the stored state: starting one stores the other as off
// (the positioning component itself stops whichever was running).
#pragma once

#include <QObject>
#include <QString>

#include "CvnDataConsumer.h"
#include "IMmSimulatorSettings.h"
#include "IPlayRecLogSettings.h"

// The first free "SDMMC\Log_%03d.log" name, 001 to 998; false without the card's folder or when
// every name is taken.
bool NextFreeLogName(QString& name);

class CPlayRecLogSettingsImp : public CvnDataConsumer, public IPlayRecLogSettings {
    Q_OBJECT
    Q_INTERFACES(IPlayRecLogSettings)

public:
    explicit CPlayRecLogSettingsImp(QObject* parent = nullptr);
    ~CPlayRecLogSettingsImp() override;

    int GetLogFileList(QStringList& list) override;
    int GetAutoPlayLog() override { return m_autoPlayLog; }
    void SetAutoPlayLog(int value) override;
    int GetRePlayLog() override { return m_rePlayLog; }
    void SetRePlayLog(int value) override;
    int GetAutoRecordLog() override { return m_autoRecordLog; }
    void SetAutoRecordLog(int value) override;
    QString GetPlayLogName() override { return m_playLogName; }
    void StartLogPlay(const QString& file) override;
    QString GetRecordLogName(bool fresh) override;
    void SetRecordLogOnOff(const QString& file) override;
    void SetPlayLogOnOff() override;
    void StopLogRecord() override;
    void PauseLogRecord() override;
    bool IsLogPlaying() override { return m_playLogOnOff > 0; }
    int GetRecordLogOnOff() override { return m_recordLogOnOff; }

public slots:
    void OnDataArrived(int dataId, int index);

private:
    void SetRecordLogName(const QString& name);

    int32_t m_autoPlayLog = -1;
    int32_t m_rePlayLog = -1;
    int32_t m_autoRecordLog = -1;
    int32_t m_playLogOnOff = -1;
    int32_t m_recordLogOnOff = -1;
    QString m_playLogName;
    QString m_recordLogName;
};

class CMmSimulatorSettingsImp : public CvnDataConsumer, public IMmSimulatorSettings {
    Q_OBJECT
    Q_INTERFACES(IMmSimulatorSettings)

public:
    explicit CMmSimulatorSettingsImp(QObject* parent = nullptr);
    ~CMmSimulatorSettingsImp() override;

    void StartRouteSim() override;
    bool RestartRouteSim() override;
    void SetRouteSimOnOff() override;
    void SetRouteSimSpeedFactor(double factor) override;
    bool IsRouteSimOn() override { return m_simOn > 0; }
    double GetRouteSimSpeedFactor() override { return m_speedFactor; }

public slots:
    void OnDataArrived(int dataId, int index);

private:
    int32_t m_simOn = -1;
    double m_speedFactor = 1.0;
};
