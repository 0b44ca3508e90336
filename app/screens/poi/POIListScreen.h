// The results of one place-search query as a kinetic list: a row each with icon, name,
// distance, elevation and direction, the page counter, the number of results, and a sand clock
// while the worker runs the query. The screen starts the query itself and follows its events;
// every choice goes to the flow through the signals below.
//
// The rows are filled by a formatter the flow owns: the full one computes the position texts,
// the light one (used while the list scrolls kinetically) only the name and icon.
#pragma once

#include "POIListItem.h"
#include "POIListItemData.h"
#include "PlaceSearchObjects.h"
#include "PlaceSearchQuery.h"
#include "TescaBaseScreen.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>
#include <QSharedPointer>

#include <memory>

class CvnVirtualList;

// Fills a list row from one result.
class IPOIListItemFormatter {
public:
    virtual ~IPOIListItemFormatter() = default;
    virtual void Format(const ns_PlaceSearch::ISearchableObject_Ptr& item, POIListItemData& out) = 0;
};
using IPOIListItemFormatter_Ptr = QSharedPointer<IPOIListItemFormatter>;

class POIListScreen : public TescaBaseScreen,
                      public cvnCListModelDataProvider,
                      public cvnCItemCtrlProviderT<POIListItem> {
    Q_OBJECT
public:
    // The flow is the owner: it answers QueryInterface and hears of the query's thread.
    POIListScreen(IPOIListItemFormatter_Ptr fullFormatter, IPOIListItemFormatter_Ptr lightFormatter,
                  ns_PlaceSearch::IQuery_Ptr query, QObject* flow, QWidget* parent);
    ~POIListScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, POIListItem* widget, const QStyleOptionViewItem& option,
                      int flags) override;

    bool IsBusy() const { return m_busy; }
    // The formatter rows are painted with now.
    IPOIListItemFormatter* FormatterInUse() const { return m_inUse.data(); }
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }

signals:
    void sigItemSelected(int row);
    void sigGotoObject(ns_PlaceSearch::ISearchableObject_Ptr item);
    void sigPreviewObject(ns_PlaceSearch::ISearchableObject_Ptr item);
    void sigShowObjectsOnMap(int first, int count);

public slots:
    void OnScrollValueChanged(int value);
    void OnItemSelected(const QModelIndex& index);
    void OnListChanged(double value);
    void OnItemsUpdated();
    void OnSubtitleUpdated();
    void OnItemButtonPressed(int row, const QString& button);
    void OnViewOnMapPressed();
    void OnQueryStarted();
    void OnQueryDone();
    void OnQueryAborted();
    void OnQueryFailed();
    void ShowSandClock();
    void HideSandClock();
    void OnListScrollingStart();
    void OnListScrollingStop();

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The item of the row as the result list holds it now; null outside it.
    ns_PlaceSearch::ISearchableObject_Ptr ItemAt(int row) const;
    int ResultCount() const;
    void UpdatePageTexts();
    void Repaint();
    void ReleaseList();

    ns_PlaceSearch::IQuery_Ptr m_query;
    ns_PlaceSearch::IItemList_Ptr m_items;
    IPOIListItemFormatter_Ptr m_full;
    IPOIListItemFormatter_Ptr m_light;
    IPOIListItemFormatter_Ptr m_inUse;
    bool m_busy = false;
    QPointer<CvnVirtualList> m_list;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_rowButtons;
};
