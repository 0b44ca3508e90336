// The objects around the map cursor, in the order the nearest-objects provider gives them: a
// row each with icon, name, distance, direction arrow and a Go button, all drawn by one row
// widget. Choosing a row makes its object the map's quick-information object before the flow
// hears of it. The provider's list can shrink under an open screen (a refresh picks again), so
// every row number is checked against the list as it is now.
#pragma once

#include "CScrollInfoDisp.h"
#include "CvnVirtualList.h"
#include "POIListItemData.h"
#include "TescaBaseScreen.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>

#include <memory>

class INearestObject;
class INearestObjectsProvider;

class NearestObjectsListScreen : public TescaBaseScreen,
                                 public cvnCItemCtrlProviderT<QWidget>,
                                 public cvnCListModelDataProvider {
    Q_OBJECT
public:
    // Every category of object: map objects, stored objects, engine objects, all stored kinds.
    static constexpr int kAllCategories = 15;
    static constexpr int kIconSize = 38;

    // Makes the row widget; the place-search screens install theirs at start-up. Without a
    // maker the list has rows but nothing to draw them with.
    using RowMaker = IPOIListItemRow* (*)();
    static void SetRowMaker(RowMaker maker);

    NearestObjectsListScreen(QObject* owner, QWidget* parent);
    ~NearestObjectsListScreen() override;

    // Picks again around the cursor; the new number of rows.
    int Refresh();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, QWidget* widget, const QStyleOptionViewItem& option,
                      int flags) override;

    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }
    IPOIListItemRow* Row() const { return m_row.get(); }

signals:
    void NearestObjectSelected();
    void GoToObject();
    void Back();

public slots:
    void OnItemGoButtonClicked(int row, const QString& button);
    void OnItemSelected(const QModelIndex& index);
    void OnMenuClicked();
    void OnGoOption();

private:
    // The object of the row now, or null.
    INearestObject* ObjectAt(int row) const;
    void ReleaseList();

    INearestObjectsProvider* m_provider = nullptr;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<IPOIListItemRow> m_row;
    cvnCItemCvnPushButtons m_buttons;
    CScrollInfoDisp m_pageInfo;
    QPointer<CvnVirtualList> m_list;
};
