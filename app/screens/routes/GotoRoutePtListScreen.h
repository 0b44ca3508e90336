// The points of the route being followed, one row each: symbol, name and distance, a flag on the
// point the guidance heads for and a Go key on every other. The screen only shows and forwards:
// the flow hands out the point-list provider and makes the chosen point the target.
#pragma once

#include "AppScreen.h"
#include "CScrollInfoDisp.h"
#include "CvnVirtualList.h"
#include "IGotoRoutePtListProvider.h"
#include "TescaBaseScreen.h"
#include "UIFlowMngr.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStyle>

#include <memory>

class QMouseEvent;

// One row of the list.
class GotoRoutePtListItem : public AppScreen {
    Q_OBJECT
public:
    explicit GotoRoutePtListItem(QWidget* parent = nullptr);

    // A null point clears the row.
    void Fill(const GotoRouteLinks::IRoutePointPtr& point, bool current);
    void SetButtonState(QStyle::State state);

protected:
    // Drags go to the kinetic list under the row.
    void mouseMoveEvent(QMouseEvent* event) override;
};

class GotoRoutePtListScreen : public TescaBaseScreen,
                              public cvnCListModelDataProvider,
                              public cvnCItemCtrlProviderT<GotoRoutePtListItem> {
    Q_OBJECT
public:
    static constexpr int kIconSize = 38;

    GotoRoutePtListScreen(UIFlowMngr* flow, QWidget* parent);
    ~GotoRoutePtListScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // The count read when the layout was loaded; 0 without a provider.
    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, GotoRoutePtListItem* widget, const QStyleOptionViewItem& option,
                      int flags) override;

    CvnVirtualList* List() const { return m_list; }
    GotoRoutePtListItem* Row() const { return m_pItemCtrl; }
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }

signals:
    void sigGotoPoint(int row);
    void sigBack();

public slots:
    void OnItemClicked(const QModelIndex& index);
    void OnItemButtonPressed(int row, const QString& button);

public:
    // Asks the flow for its provider again.
    Q_INVOKABLE void ReInit(UIFlowMngr* flow);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    // The row template; a parentless item over the row layout.
    virtual GotoRoutePtListItem* MakeRow();

private:
    void ReleaseList();

    IGotoRoutePtListProvider* m_provider = nullptr;
    int m_rows = 0;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_buttons;
    std::unique_ptr<CScrollInfoDisp> m_pageInfo;
    QPointer<CvnVirtualList> m_list;
};
