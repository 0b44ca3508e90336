// The stored routes in a kinetic virtual list, as the route list flow hands them out: one row
// widget paints every row; the count and the filter and sort above the list, the page counter.
// The screen asks the flow for the list and the sort state and forwards the user's choices; the
// flow decides. The list's change notices reload the rows.
#pragma once

#include "RouteInterfaces.h"
#include "RouteListItem.h"
#include "TescaBaseScreen.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>

#include <memory>

class CvnVirtualList;

class RouteListScreen : public TescaBaseScreen,
                        public cvnCListModelDataProvider,
                        public cvnCItemCtrlProviderT<RouteListItem> {
    Q_OBJECT
public:
    // showGo: the rows offer Go (the plain list); false when the flow picks a route with it.
    RouteListScreen(QObject* flow, QWidget* parent, bool showGo);
    ~RouteListScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // Rows: the list's count, 0 while the screen holds no list.
    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, RouteListItem* widget, const QStyleOptionViewItem& option,
                      int flags) override;

    // "All-Nearest" and so on, or the search text; empty when the flow has no sort state.
    QString FilterText();

    RouteListItem* Row() const { return m_pItemCtrl; }
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }
    CvnVirtualList* List() const { return m_list; }
    const Routes::IRouteDataInfoListPtr& RouteList() const { return m_routes; }

signals:
    void ItemSelected(int row);
    void signalPreview(int row);
    void signalGoto(int row);

public slots:
    void OnItemSelected(const QModelIndex& index);
    void OnListScrolled(int value);
    void OnUpdateList();
    void ConnectData();
    void DisconnectData();

public:
    Q_INVOKABLE void Update();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void UpdatePageCounter();
    void ConnectToFlow(const char* child, const char* slot);

    bool m_showGo;
    Routes::IRouteDataInfoListPtr m_routes;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_buttons;
    QPointer<CvnVirtualList> m_list;
};
