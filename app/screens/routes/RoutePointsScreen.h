// The points of one route in order, one row per point and a last row for adding one. A tap
// selects a point, or in edit mode renames it; in edit mode the rows offer keys that move a
// point up or down. Every change but the renaming is asked of the route details flow, which
// changes the route and calls Update() again. The route header, the point count and the route's
// length above the list.
#pragma once

#include "AppScreen.h"
#include "CvnVirtualList.h"
#include "HeaderItems.h"
#include "RouteInterfaces.h"
#include "TescaBaseScreen.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"

#include <QModelIndex>
#include <QPointer>
#include <QStyle>

#include <memory>

class QMouseEvent;

// One row of the points list: the point's page, its edit page with the move keys, or the add row.
class RoutePointItem : public AppScreen {
    Q_OBJECT
public:
    enum Page { PageNormal = 0, PageEdit = 1, PageAdd = 2 };

    explicit RoutePointItem(QWidget* parent = nullptr);
    ~RoutePointItem() override;

    void ShowPage(Page page);
    // Name, leg distance and the direction, on both point pages.
    void Fill(const Routes::IRoutePointPtr& point);
    void SetButtonState(QStyle::State state);

protected:
    // Drags go to the kinetic list under the row.
    void mouseMoveEvent(QMouseEvent* event) override;
};

class RoutePointsScreen : public TescaBaseScreen,
                          public cvnCListModelDataProvider,
                          public cvnCItemCtrlProviderT<RoutePointItem> {
    Q_OBJECT
public:
    RoutePointsScreen(QObject* flow, QWidget* parent);
    ~RoutePointsScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // The points and the add row; 1 while the screen holds no points.
    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, RoutePointItem* widget, const QStyleOptionViewItem& option,
                      int flags) override;

    bool IsEditMode() const { return m_edit; }
    RoutePointItem* Row() const { return m_pItemCtrl; }
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }
    CvnVirtualList* List() const { return m_list; }
    RouteHeaderItem* Header() const { return m_header; }
    // The part of the focused row the keypad is on: "ITEM", "btnPageUp" or "btnPageDown".
    const QString& FocusedPart() const { return m_focusPart; }
    int FocusedRow() const { return m_focusRow; }

signals:
    void AddPoint();
    void PointSelected(int row);
    void EditPoint(int row);
    void DeletePoint(int row);
    void MovePoint(int row, int to);
    void Back();

public slots:
    void OnEditPoints();
    void OnEditCompleted();
    void ScrollToBottom(bool bottom);
    void OnDeletePoint();
    void OnClicked(const QModelIndex& index);
    void OnMovePointUp(int row);
    void OnMovePointDown(int row);
    void OnBackClicked();
    void OnEditPoint(int row);
    void OnSubButtonClicked(int row, const QString& button);

public:
    Q_INVOKABLE void Update();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private slots:
    // The flow's icon change, for the header (which reads routes through its own view).
    void OnRouteIconChanged(const Routes::IRouteDataInfo* route);

private:
    void Refresh();
    void RestoreCurrentRow();
    int PointCount() const;
    int CurrentRow() const;
    bool ListFocused() const;
    void SetCurrentRow(int row);
    // Up and Down among the header, the title button and the list.
    void MoveFocusVertically(int key);
    // The list's foot above what lies over it (the touch bar, the keypad's corner hints).
    void FitListAboveBottom();

    bool m_edit = false;
    Routes::IRoutePointsPtr m_points;
    int m_focusRow = -1;
    QString m_focusPart = QStringLiteral("ITEM");
    bool m_returnPressed = false;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<cvnCItemCvnPushButtons> m_buttons;
    QPointer<CvnVirtualList> m_list;
    // The list's bottom edge as the layout places it.
    int m_listBottom = -1;
    QPointer<RouteHeaderItem> m_header;
};
