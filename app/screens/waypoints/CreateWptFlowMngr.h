// The flow that creates a waypoint (type "WptCreationFlow"): a new waypoint, not stored yet, on
// the waypoint pages in creation mode (a Save bar in place of Map and Go). The user edits it as
// in the details flow and stores it with Save; leaving asks "Save Waypoint?". A declined or
// abandoned waypoint leaves nothing in the store.
#pragma once

#include "WptDetailsFlowMngr.h"

class QCloseEvent;

// Set by the waypoint flow when the user chose "Current Location", cleared for the other ways;
// the creation menu then offers "Average Position". One flag for the process.
inline bool WptCreationAtCurrentPosition = false;

class CreateWptFlowMngr : public WptDetailsFlowMngr {
    Q_OBJECT
public:
    explicit CreateWptFlowMngr(QWidget* parent = nullptr, WptDetailsFlowServices services = {});
    ~CreateWptFlowMngr() override;

    void Start() override;
    bool RoutePreviewOpen() const { return m_routePreview; }

    // The confirmation's time on screen.
    static constexpr int kSavedPopupMs = 1500;

signals:
    void save();

public slots:
    void OnWptDetailBackClicked() override;
    void OnCtxMenuSave();
    void OnCtxMenuCancel();
    void OnPreviewOnMapForCreation();
    void OnContextMenuClick() override;
    void onRoutePreviewCancelled();
    void onSaveFinished();
    void OnSaveMboxConfirm(int answer);
    // Stores the waypoint; an empty name asks for one (with promptForName) and stores nothing.
    bool saveWaypointInternal(bool promptForName, QWidget* popupParent);

public:
    Q_INVOKABLE void createNewWaypoint(double dLatitude, double dLongitude, double dElevation);
    // Stores without asking for a name; save() when stored, exit(false) when not; the flow ends.
    Q_INVOKABLE bool saveWaypoint(QWidget* popupParent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_routePreview = false;
};

// The factory of the flow type's row.
UIFlowMngr* CreateWptCreationFlow();
