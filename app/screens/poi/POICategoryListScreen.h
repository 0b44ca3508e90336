// The items of a category query (categories and the search front's special entries), each a
// row with an icon and a text. The flow has run the query before; a tapped row goes to it.
#pragma once

#include "PlaceSearchQuery.h"
#include "TescaBaseScreen.h"
#include "cvnCItemDelegate.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>
#include <QStyle>

#include <memory>

class CvnVirtualList;

class POICategoryListItem : public AppScreen {
    Q_OBJECT
public:
    static constexpr int kIconSize = 38;

    explicit POICategoryListItem(QWidget* parent = nullptr);
    void Fill(const QString& text, const QPixmap& icon, QStyle::State state);

protected:
    // A drag over a row belongs to the list's kinetic scrolling.
    void mouseMoveEvent(QMouseEvent* event) override;
};

class POICategoryListScreen : public TescaBaseScreen,
                              public cvnCListModelDataProvider,
                              public cvnCItemCtrlProviderT<POICategoryListItem> {
    Q_OBJECT
public:
    POICategoryListScreen(ns_PlaceSearch::IQuery_Ptr query, QObject* flow, QWidget* parent);
    ~POICategoryListScreen() override;

    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, POICategoryListItem* row, const QStyleOptionViewItem& option,
                      int flags) override;

signals:
    void sigItemSelected(int row);

public slots:
    void OnItemSelected(const QModelIndex& index);
    void OnListScrolled(int value);
    void OnSubtitleUpdated();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    void UpdatePage();
    int Count() const;
    void ReleaseList();

    ns_PlaceSearch::IQuery_Ptr m_query;
    ns_PlaceSearch::IItemList_Ptr m_items;
    std::unique_ptr<POICategoryListItem> m_row;
    std::unique_ptr<cvnCListController> m_model;
    QPointer<CvnVirtualList> m_list;
};
