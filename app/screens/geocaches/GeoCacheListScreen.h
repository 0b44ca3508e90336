// The geocaches of the current search, one row each, painted on demand by one row template
// through the list model; the number of geocaches, the page counter and the search summary in
// the title area; Back and the options menu (or Save while the flow picks geocaches). Every
// action that leaves the list is a request to the owner flow.
//
// The list may shrink under the open screen (a store change whose notice has not arrived):
// every row is read from the list as it is now, and a row without geocache does nothing.
#pragma once

#include "GeoCacheListItem.h"
#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>

#include <memory>

class CvnVirtualList;

class GeoCacheListScreen : public TescaBaseScreen,
                           public cvnCListModelDataProvider,
                           public cvnCItemCtrlProviderT<GeoCacheListItem> {
    Q_OBJECT
public:
    // listPosition: the flow's store of the list's scroll value (may be null).
    GeoCacheListScreen(Geocaches::IGeocachesDataManagerPtr dataManager, Geocaches::IGeocachesSSProviderPtr searchObject,
                       Geocaches::IGeocacheInfoListPtr list, int* listPosition, QObject* owner, QWidget* parent);
    ~GeoCacheListScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, GeoCacheListItem* widget, const QStyleOptionViewItem& option,
                      int flags) override;

    // Before the layout exists the row waits for it.
    void SetCurrentRow(int row);
    // Save replaces the options menu.
    void EnterSaveMode();

    // The title area's summary of a search: show, sort, status, type and size texts
    // ("All-Nearest-All-All-All"), the sort text alone for model kind 2.
    static QString FilterSummary(Geocaches::IGeocachesSSProvider* searchObject);

    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }
    bool IsMoving() const { return m_moving; }

signals:
    void GoClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void SignalPreview(Geocaches::IGeocacheInfoPtr& geocache);
    void GcListMapClicked(int first, int count);
    void GcListItemSelected(int row);
    void ShowChildWaypoints(int row);
    void GcContextMenu();
    void Back();
    void Done();

public slots:
    void OnPositionInfoChanged();
    void OnItemGoButtonClicked(int row, const QString& button);
    void OnListScrolled(int value);
    void OnItemSelected(const QModelIndex& index);
    void OnUpdateList();
    void OnListScrollingStart();
    void OnListScrollingStop();
    void OnViewOnMapClicked();
    void OnFilterClicked();
    void OnContextMenuClicked();
    void SaveMode_OnContextMenuClicked();
    bool IsUserFilterApplied();
    void OnShowChildWaypointsClicked();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The geocache of the row now; null outside the list.
    Geocaches::IGeocacheInfoPtr GeocacheAt(int row) const;
    int CurrentRow() const;
    int RowCount() const;
    bool CurrentHasChildWaypoints();
    void ReleaseList();
    void ShowCount();

    Geocaches::IGeocachesDataManagerPtr m_dataManager;
    Geocaches::IGeocachesSSProviderPtr m_searchObject;
    Geocaches::IGeocacheInfoListPtr m_list;
    int* m_listPosition;
    int m_ownPosition = 0;
    bool m_moving = false;
    bool m_saveMode = false;
    int m_lastScrollValue = -1;
    int m_pendingRow = -1;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_rowButtons;
    QPointer<CvnVirtualList> m_listView;
};
