// The alarm-clock list of CURRENT_SETTINGS, stored as one escaped text, kept sorted by each apply.
#pragma once

#include <QObject>
#include <QString>

#include <vector>

#include "CvnDataConsumer.h"
#include "IAlarmClockSettings.h"

// The stored text of the list, and the list read back from one (parts that do not read are
// skipped).
QString AlarmClockText(const std::vector<AlarmClockItem>& alarms);
std::vector<AlarmClockItem> ParseAlarmClockText(const QString& text);

class CAlarmClockSettingsImp : public CvnDataConsumer, public IAlarmClockSettings {
    Q_OBJECT
    Q_INTERFACES(IAlarmClockSettings)

public:
    explicit CAlarmClockSettingsImp(int selected = -1, QObject* parent = nullptr);
    ~CAlarmClockSettingsImp() override;

    void ConnectSettingsChanged(const QObject* receiver, const char* member) override;
    int GetAlarmCount() override { return static_cast<int>(m_alarms.size()); }
    AlarmClockItem* GetAlarm(int index) override;
    int AddAlarm(int type) override;
    bool RemoveAlarm(int index) override;
    bool SelectAlarm(int index) override;
    int GetAlarmClockSettings() override { return m_selected; }
    void SetAlarmClockSettings(bool apply) override;
    void CancelEdit() override;
    bool IsAddedAlarm() override { return m_added != -1 && m_added == m_selected; }
    QStringList GetChimeNames() override;
    QString GetAlarmTimeText(const AlarmClockItem& alarm) override;

signals:
    void SettingsChanged();

public slots:
    void OnDataArrived(int dataId, int index);

private:
    bool IsIndex(int index) const { return index >= 0 && index < GetCount(); }
    int GetCount() const { return static_cast<int>(m_alarms.size()); }
    QString DefaultName(int type) const;

    std::vector<AlarmClockItem> m_alarms;
    int32_t m_selected = -1;
    int32_t m_added = -1;
    AlarmClockItem m_editCopy;
};
