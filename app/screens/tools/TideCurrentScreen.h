// The screen of a tide station: the station's header and its tide-height graph around the
// chosen moment, with time, date, height and whether the water rises or falls at the graph's
// cursor.
#pragma once

#include "TideStationScreen.h"

class INavTideProfile;

class TideCurrentScreen : public TideStationScreen {
    Q_OBJECT
public:
    // The direction indicator's statuses: its first picture rising water, its second falling.
    static constexpr int kRising = 1;
    static constexpr int kFalling = 2;

    TideCurrentScreen(QObject* ownerFlow, QWidget* parent);
    ~TideCurrentScreen() override;

public slots:
    void OnItemUpdated();
    void OnPanning(int delta);
    void OnCursorPosChanged(int index);
    void OnDateUpdated();

protected:
    QDateTime ProfileDateTime() override;
    int NowIndex() override;
    void CursorTexts(int index, QString* date, QString* time) override;
    QString ValueText(int index) override;
    int DirectionStatus(int index) override;
    void RunDateUpdated() override { OnDateUpdated(); }
    void RunItemUpdated() override { OnItemUpdated(); }

private:
    INavTideProfile* m_profile = nullptr;
};
