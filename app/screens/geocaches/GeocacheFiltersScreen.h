// The filters screen of the geocache list: one row per filter kind with the summary of its
// choice, the sort row, the name search and the context menu's "Set Default Values". It edits the
// flow's sort-and-search object in place; the rows ask the flow (the owner) for their sub-screens.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

class GeocacheFiltersScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The rows the flow names for the keypad focus (-1: none); not the filter kind codes.
    enum FocusRow { FocusNone = -1, FocusStatus, FocusType, FocusSize, FocusTerrain, FocusDifficulty, FocusSort };

    GeocacheFiltersScreen(Geocaches::IGeocachesSSProviderPtr provider, QObject* owner, QWidget* parent,
                          int focusRow);
    ~GeocacheFiltersScreen() override;

    // The flow's filter mode: "Next>" in place of the menu, an accepted name search finishes.
    // Before the screen is first shown.
    void EnterFilterMode();
    bool IsFilterMode() const { return m_filterMode; }
    // Every summary box the layout has, from the object.
    void RefreshSummaries();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

signals:
    void FilterUpdated();
    void Done();
    void Back();
    void NameEntered();

public slots:
    void OnSearchByName();
    void OnContextMenu();
    void OnClearFilter();

private:
    void ShowNextPage();

    Geocaches::IGeocachesSSProviderPtr m_provider;
    int m_focusRow;
    bool m_filterMode = false;
};
