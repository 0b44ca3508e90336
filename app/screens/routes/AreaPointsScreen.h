// The corner points of an area being built, one row per point and a last row for adding one.
// The screen shows and forwards only: the area points flow adds, deletes and stores the points
// and calls Update() again.
#pragma once

#include "CvnVirtualList.h"
#include "RouteInterfaces.h"
#include "RoutePointsScreen.h"
#include "TescaBaseScreen.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>

#include <memory>

class AreaPointsScreen : public TescaBaseScreen,
                         public cvnCListModelDataProvider,
                         public cvnCItemCtrlProviderT<RoutePointItem> {
    Q_OBJECT
public:
    AreaPointsScreen(QObject* flow, QWidget* parent);
    ~AreaPointsScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // The points and the add row; 1 without a point list.
    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, RoutePointItem* widget, const QStyleOptionViewItem& option,
                      int flags) override;

    // Three points make an area.
    bool IsAreaComplete() const { return PointCount() > 2; }
    int PointCount() const { return m_points ? m_points->Count() : 0; }
    CvnVirtualList* List() const { return m_list; }
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }

signals:
    void AddPoint();
    void PointSelected(int row);
    void EditPoint(int row);
    void MovePoint(int row, int to);
    void DeletePoint(int row);
    void Back();

public slots:
    void ConnectData();
    void DisconnectData();
    void OnContextMenu();
    void OnClicked(const QModelIndex& index);
    void OnDeletePoint();
    void OnSubButtonClicked(int row, const QString& button);

public:
    Q_INVOKABLE void Update();

private:
    // The current row of the list when it is a point row, else -1.
    int CurrentPointRow() const;

    Routes::IRoutePointsPtr m_points;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_buttons;
    QPointer<CvnVirtualList> m_list;
};
