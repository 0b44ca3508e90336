// The waypoint's position in the primary and the secondary coordinate system with their datums,
// and its elevation: the entry point for editing both. With keypad navigation Up and Down walk
// a fixed ring of its buttons.
#pragma once

#include "WptDataScreen.h"

#include <QList>
#include <QPointer>

class CvnPushButton;

class WptLocationScreen : public WptDataScreen {
    Q_OBJECT
public:
    WptLocationScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint);
    ~WptLocationScreen() override;

    // entryStep: a step of creating a waypoint from typed coordinates (Next, no menu, no bars).
    void SetWaypointLocation(const Waypoints::IWaypointPtr& waypoint, ICommonSettings* settings, bool entryStep,
                             bool creation);
    virtual void FillLocation(const Waypoints::IWaypointPtr& waypoint);

    // The ring's order.
    static constexpr int kRingSize = 7;

signals:
    // true: the primary system.
    void editCoords(bool primary);

public slots:
    void onEditName() override;
    void OnCoordClicked();
    void OnEditCoord();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FillSystem(const QSharedPointer<UserDataObjects::CPositionInfo>& position, bool primary);
    // Up or Down on the ring: true when the key was handled.
    bool MoveOnRing(QKeyEvent* event);
    void FocusButton(QWidget* button);

    ICommonSettings* m_settings = nullptr;
    QList<QPointer<CvnPushButton>> m_ring;
    bool m_editBound = false;
};
