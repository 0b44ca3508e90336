// The list of the alarm clock's alarms, one row each. A tap on a row opens the editor through
// the tools flow, or, in a row that has a state-toggle zone, switches the alarm on or off and
// saves the list at once.
#pragma once

#include "TescaBaseScreen.h"

class CvnList;
class IAlarmClockSettings;
class QListWidgetItem;

class AlarmClockListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    AlarmClockListScreen(QObject* owner, QWidget* parent);
    ~AlarmClockListScreen() override;

    // Keeps the settings and builds the rows again; each time the list is shown or changed.
    void FillList(IAlarmClockSettings* settings);
    void UpdatePageLabel();
    IAlarmClockSettings* Settings() const { return m_settings; }

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    // The tools flow's makers of the list and the editor.
    static void InstallMakers();

signals:
    void AlarmClockItemSelected(int row);

public slots:
    void OnItemClicked(QListWidgetItem* item);
    void OnScrollValueChanged(int value);
    // The tools flow's call, by signature.
    void Fill(IAlarmClockSettings* settings) { FillList(settings); }

protected:
    void changeEvent(QEvent* event) override;

private:
    CvnList* List() const;

    IAlarmClockSettings* m_settings = nullptr;
};
