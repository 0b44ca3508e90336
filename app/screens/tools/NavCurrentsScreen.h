// The screen of a tidal current station: the station's header and its current-speed graph
// around the chosen moment, with time, date, speed and direction at the graph's cursor and the
// icons of the current's turns.
#pragma once

#include "TideStationScreen.h"

class INavCurrentProfile;

class NavCurrentsScreen : public TideStationScreen {
    Q_OBJECT
public:
    NavCurrentsScreen(QObject* ownerFlow, QWidget* parent);
    ~NavCurrentsScreen() override;

public slots:
    void OnDateUpdated();
    void OnItemUpdated();
    void OnPanning(int delta);
    void OnCursorPosChanged(int index);

protected:
    QDateTime ProfileDateTime() override;
    int NowIndex() override;
    void CursorTexts(int index, QString* date, QString* time) override;
    QString ValueText(int index) override;
    int DirectionStatus(int index) override;
    void PrepareGraph(cvnSimpleGraphView* graph) override;
    void RunDateUpdated() override { OnDateUpdated(); }
    void RunItemUpdated() override { OnItemUpdated(); }

private:
    INavCurrentProfile* m_profile = nullptr;
};
