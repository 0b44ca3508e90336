// The flows through which the user browses the places of the loaded maps: category lists that
// end in lists of places, a search by name, a movable search centre, the map selection and the
// regions view. The base holds the search context and the one screen that shows its current
// level; the concrete flows decide what a chosen place does: open its details (or a tide or
// current station's flow), hand its address to the flow that asked, or save the search.
//
// Around a map reload the search goes through its saved-search text: the context and every
// screen over its levels are torn down before the engine frees its databases and rebuilt after.
#pragma once

#include "CSearchContext.h"
#include "POIListScreen.h"
#include "POIRegionInfoScreen.h"
#include "PlaceSearchObjects.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>

#include <memory>

class IMapQuickInfo;
class TescaBaseScreen;
class TescaContextMenu;

class CCPOIListFlowBase : public UIFlowMngr {
    Q_OBJECT
public:
    // Menu kinds of FillContextMenu.
    static constexpr int kCategoryMenu = 0;
    static constexpr int kPlaceListMenu = 1;
    // The abort notice's time on screen.
    static constexpr int kAbortNoticeMs = 1500;

    ~CCPOIListFlowBase() override;

    void Start() override;

    Q_INVOKABLE bool ShowPOIList(QString text);
    Q_INVOKABLE bool ShowPOIList();
    Q_INVOKABLE bool SetSearchLocation(double longitude, double latitude);

    // What the flow shows now (null when nothing): the screen of the current level, the regions
    // screen, the search context.
    TescaBaseScreen* CurrentScreen() const { return m_screen; }
    POIRegionInfoScreen* RegionsScreen() const { return m_regions; }
    ns_PlaceSearch::CSearchContext* SearchContext() const { return m_context.get(); }
    bool IsQueryRunning() const { return m_queryRunning; }

    // The two switches of the menus, read from the ini file at the first menu of the process.
    static bool RegionsSwitch();
    static bool SearchMethodSwitch();
    // Tests: the switches are read again at the next menu.
    static void ForgetMenuSwitches();

    virtual void FillContextMenu(TescaContextMenu* menu, int kind);

public slots:
    void OnBackClicked();
    void OnRegionsBackClicked();
    void OnItemSelected(int index);
    void OnPOIContextMenuClicked();
    void OnCategoryContextMenuClicked();
    void OnFilterRequest();
    void OnSearchByName();
    void OnSortByName();
    void OnSortByDistance();
    void OnChangeLocation();
    void OnSelectMap();
    void ToggleSearchMethod();
    void OnRegionsClicked();
    void QuerySearchThreadStarted();
    void QuerySearchThreadStopped();
    void AbortQuery();
    void OnMapsReloading();
    void OnMapsReloaded();
    void OnGotoObject(ns_PlaceSearch::ISearchableObject_Ptr object);
    void OnPreviewObject(ns_PlaceSearch::ISearchableObject_Ptr object);
    void OnPointOnMapData(IMapQuickInfo* info);
    void OnMultiPointViewOnMapPressed(int first, int count);
    void OnMapCanceled();
    void CloseAll();

protected:
    CCPOIListFlowBase();

    virtual bool CanShowList(const QString& text);
    virtual TescaBaseScreen* CreateCategoryScreen(const ns_PlaceSearch::CListQuery_Ptr& level);
    virtual void OnObjectSelected(const ns_PlaceSearch::CListQuery_Ptr& level, int index) = 0;
    virtual TescaBaseScreen* CreateObjectListScreen(const ns_PlaceSearch::CListQuery_Ptr& level) = 0;

    // The list screen with its buttons to this flow. Its row formatters are made at the first
    // list and kept; a selection flow's hide the direction and Go, and it has no go and preview.
    POIListScreen* MakeListScreen(const ns_PlaceSearch::CListQuery_Ptr& level, bool forSelection);
    ns_PlaceSearch::CListQuery_Ptr CurrentLevel() const;
    // The level's item object of the row (a place's details); null outside the rows or for a
    // row that has none.
    static ns_PlaceSearch::ISearchableObject_Ptr ItemObject(const ns_PlaceSearch::CListQuery_Ptr& level, int index);
    // Shows the level's screen, or nothing for a null level.
    void ShowLevel(const ns_PlaceSearch::CListQuery_Ptr& level);
    void GoBack();
    void ShowCurrentScreen();
    // The flow's child list screen, if it shows one.
    POIListScreen* ListScreen() const;

private:
    // The modal name entry over the flow; true with the text when accepted.
    bool RunTextInput(QString& text);
    static bool OpensLevels(const ns_PlaceSearch::CListQuery_Ptr& level, int index);
    void DeleteScreens();
    static std::unique_ptr<ns_PlaceSearch::CSearchContext> NewSearchContext(const QString& text);
    static ns_PlaceSearch::ISearchableMapObject* MapObjectOf(const ns_PlaceSearch::ISearchableObject_Ptr& object);
    static ns_PlaceSearch::IRoute_Ptr RouteOf(const ns_PlaceSearch::ISearchableObject_Ptr& object);

    QPointer<TescaBaseScreen> m_screen;
    QPointer<POIRegionInfoScreen> m_regions;
    IPOIListItemFormatter_Ptr m_fullFormatter;
    IPOIListItemFormatter_Ptr m_fastFormatter;
    std::unique_ptr<ns_PlaceSearch::CSearchContext> m_context;
    QString m_lastName;
    QString m_savedSearch;
    bool m_entryCancelled = false;
    bool m_queryRunning = false;
};

// Browse the places and open one: its details, or a tide or current station's own flow.
class POIListFlowMngr : public CCPOIListFlowBase {
    Q_OBJECT
public:
    POIListFlowMngr();

protected:
    void OnObjectSelected(const ns_PlaceSearch::CListQuery_Ptr& level, int index) override;
    TescaBaseScreen* CreateObjectListScreen(const ns_PlaceSearch::CListQuery_Ptr& level) override;
};

// Pick a place for another flow: its address data goes back by sigSelected.
class POIListFlowMngr_Select : public CCPOIListFlowBase {
    Q_OBJECT
public:
    POIListFlowMngr_Select();

    void setVisible(bool visible) override;

signals:
    void sigSelected(ns_PlaceSearch::IPOIAddressData_Ptr data);

public slots:
    void AcceptSelection();

protected:
    void OnObjectSelected(const ns_PlaceSearch::CListQuery_Ptr& level, int index) override;
    TescaBaseScreen* CreateObjectListScreen(const ns_PlaceSearch::CListQuery_Ptr& level) override;
};

// Browse, then save the current search under a name.
class POISetupFilterFlow : public POIListFlowMngr {
    Q_OBJECT
public:
    POISetupFilterFlow();

    void FillContextMenu(TescaContextMenu* menu, int kind) override;

signals:
    void FilterSelected(QString savedSearchText, QString name);

public slots:
    void OnSaveFilter();
};

// The row formatters of the place lists. Full: name, icon, distance, elevation and the
// direction (arrow while moving, else the compass point); fast: name and icon alone. The
// selection flow's hide the direction, the arrow and the Go button.
IPOIListItemFormatter_Ptr MakePOIListFormatter(bool full, bool forSelection);

// The factories of the flow rows "POIListFlow", "POIListFlow_Select" and "POISetupFilterFlow".
UIFlowMngr* CreatePOIListFlow();
UIFlowMngr* CreatePOIListFlowSelect();
UIFlowMngr* CreatePOISetupFilterFlow();

// The form every opener of a flow uses for Start(), which returns nothing: true when the flow
// still exists and did not leave (emit its back event) while starting.
bool StartFlowAndStays(UIFlowMngr* flow);
