// How the waypoint list is sorted (nearest, date created, type, name), the favourites filter
// and the search by name, as the waypoints' sort-and-search provider holds them. Every choice
// goes to the waypoint flow, which changes the provider and refreshes this screen; the screen
// changes nothing itself. In the flow's filter mode it is a step with a Next button.
#pragma once

#include "TescaBaseScreen.h"
#include "WaypointInterfaces.h"

class WptSortByScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The label's distance from the end of the filter title, in pixels.
    static constexpr int kFilterLabelGap = 5;

    WptSortByScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointsSSProviderPtr provider);
    ~WptSortByScreen() override;

    void OnLayoutLoaded() override;

    // The filter label, then the sort buttons.
    void Refresh();
    void UpdateFilterLabel();
    void UpdateSortButtons();
    // Next shown; Back goes to the flow's filter-mode slot instead.
    void EnterFilterMode();

private:
    bool IsChildList() const;

    Waypoints::IWaypointsSSProviderPtr m_provider;
};
