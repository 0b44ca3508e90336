// The remaining maneuvers of the active route from the next one on, a row each with the
// maneuver's text, picture and either the distance or the time to it; the bottom button
// switches between the two. The rows are a cache of the vehicle information's list from the
// first index on: each paint adds at most one row until every remaining maneuver has one, and
// clearing the list (show, mode change, switch, going back to an earlier maneuver) rebuilds it
// that way. The first row shows the live value of the next maneuver. A rebuild that the route
// asks for (a mode change, a recalculation's earlier maneuver) brings the reader back to the
// place they had scrolled to once the rows reach it.
#pragma once

#include "CvnList.h"
#include "CvnPushButton.h"
#include "IVehicleInfo.h"
#include "TescaBaseScreen.h"

#include <QModelIndex>
#include <QPointer>

// One row: the maneuver's picture, its text and an optional second line. Moves over it go on to
// the list, which scrolls under the finger.
class TurnListItem : public AppScreen {
    Q_OBJECT
public:
    explicit TurnListItem(QWidget* parent);

    // An empty additional text hides the second line.
    void SetData(const QString& text, const QString& additional, int icon);

    CvnPushButton* Button() const { return m_button; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointer<CvnPushButton> m_button;
};

class TurnListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    TurnListScreen(QObject* owner, QWidget* parent);
    ~TurnListScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    CvnList* List() const { return m_list; }
    int FirstIndex() const { return m_firstIndex; }
    bool ShowsDistance() const { return m_showDistance; }

signals:
    void selectItem(int row);

public slots:
    void OnItemSelected(const QModelIndex& index);
    void switchListType();
    void OnCurrentManeuverIDX(int index);
    void CurrentManeuver(IVehicleInfo::Maneuver maneuver);
    void CurrentVNMode(IVehicleInfo::VNmode_e mode);
    void OnListScrolled(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ClearList();
    // Clears the list for a rebuild the route asked for, keeping the reader's scroll place.
    void ClearKeepingPlace();
    // Scrolls back to the kept place once the rebuilt rows reach it; until then, while every
    // maneuver known has its row, to the end.
    void RestorePlace(bool allBuilt);
    void ShowPage();

    QPointer<CvnList> m_list;
    int m_firstIndex = 0;
    IVehicleInfo* m_vehicle = nullptr;
    bool m_showDistance = false;
    IVehicleInfo::Maneuver m_current;
    int m_rowsCounted = 0;
    // The scroll value to come back to after a rebuild; -1 when there is none.
    int m_keptScroll = -1;
    bool m_restoring = false;
};
