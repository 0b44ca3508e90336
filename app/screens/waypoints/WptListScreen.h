// The stored waypoints in a kinetic virtual list, as the waypoint flow's list gives them: one
// reused row widget draws every row, a page counter and the row count above the list, the
// sort and filter in the header. The screen shows and forwards; the flow decides. Its rows
// follow the list's change notices; while the list flings, rows show no distances, and the
// visible rows are filled in again when it stops.
#pragma once

#include "TescaBaseScreen.h"
#include "WaypointInterfaces.h"
#include "WptListItem.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>

#include <memory>

#include "CvnVirtualList.h"

// The rows of a waypoint list for the list model: the count and the filling of the row widget.
class WptListItemSource : public cvnCListModelDataProvider, public cvnCItemCtrlProviderT<WptListItem> {
public:
    // The row widget is made here, without parent, and kept hidden.
    explicit WptListItemSource(Waypoints::IWaypointListPtr list);
    ~WptListItemSource() override;
    WptListItemSource(const WptListItemSource&) = delete;
    WptListItemSource& operator=(const WptListItemSource&) = delete;

    int GetRowCount(const QModelIndex& parent) const override;
    // A row whose waypoint cannot be read keeps the previous contents; the state still applies.
    void FillItemCtrl(const QModelIndex& index, WptListItem* widget, const QStyleOptionViewItem& option,
                      int flags) override;

    WptListItem* Row() const { return m_pItemCtrl; }
    void SetScrolling(bool on) { m_scrolling = on; }
    bool IsScrolling() const { return m_scrolling; }

private:
    Waypoints::IWaypointListPtr m_list;
    bool m_scrolling = false;
};

class WptListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // Sort modes of the header.
    enum SortMode { SortNearest = 1, SortDateCreated = 2, SortType = 3, SortName = 4 };
    // Filter flag bit of the header: favourites only.
    static constexpr int kFilterFavorites = 0x1;

    // goButton: every row shows a Go button whose clicks reach the flow's OnItemGoClicked(int).
    WptListScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointListPtr list, bool goButton);
    ~WptListScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // Reads the list again; the current row stays (or the last row when the list shrank
    // below it), or row 0 with goToTop.
    void RefreshList(bool goToTop);
    int GetCount() const;
    // "%1-%2": the filter's name, then the sort mode's.
    void SetSortText(int sortMode, int filterFlags);
    // Repaints the rows (new distances after a position change).
    void UpdateView();
    // The Next button's page of the status bar (the flow's filter mode).
    void ShowNextPage();

    WptListItemSource* Source() const { return m_source.get(); }
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }
    CvnVirtualList* List() const { return m_list; }

signals:
    void WptListItemSelected(int row);
    void WptListMapClicked(int firstRow, int rowCount);
    void WptViewOnMap(int row);
    void WptListItemDelete(int row);
    void WptContextMenu();
    void Back();
    void sigPreviewWpt(int row);
    void sigGotoWpt(int row);

public slots:
    void OnCtxMenuDeleteWaypoint();
    void OnViewOnMapClicked();
    void OnItemSelected(const QModelIndex& index);
    void OnListScrolled(int value);
    void OnUpdateList();
    void OnListScrollingStart();
    void OnListScrollingStop();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void UpdatePageCounter();
    void UpdateCount();
    int CurrentRow() const;
    void ReleaseList();

    Waypoints::IWaypointListPtr m_waypoints;
    bool m_goButton;
    std::unique_ptr<WptListItemSource> m_source;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_buttons;
    QPointer<CvnVirtualList> m_list;
};
