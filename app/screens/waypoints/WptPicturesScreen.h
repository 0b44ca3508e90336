// The media attached to a waypoint, in the media browser, under the waypoint pages' header.
// Its flow gives the waypoint through QueryInterface(Waypoints::IWaypointPtr*) when the layout
// loads.
#pragma once

#include "MediaAttachmentBrowserBase.h"
#include "WptDataScreen.h"

class WptPicturesScreen : public MediaAttachmentBrowserBase {
    Q_OBJECT
public:
    WptPicturesScreen(QObject* owner, QWidget* parent);
    ~WptPicturesScreen() override;

    // The bars for the mode, the header, and in creation mode Save to the flow.
    void SetWaypointMedia(const Waypoints::IWaypointPtr& waypoint, bool creation);
    const Waypoints::IWaypointPtr& Waypoint() const { return m_waypoint; }

signals:
    void editField(TEditionInformation info);

public slots:
    void onEditName();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    Waypoints::IWaypointPtr m_waypoint;
    bool m_editBound = false;
};
